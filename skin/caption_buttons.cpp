// Caption buttons: their records, looks, hover fade, press and commands.
#include "skin/caption_buttons.h"

#include <utility>

#include "assets/carried_pictures.h"
#include "draw/graphics.h"
#include "skin/colour.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/skin_engine.h"

namespace skin {
namespace {

// Builds one caption button of the fixed height from a carried picture, its command and its
// tooltip text.
CaptionButton Button(int width, assets::Picture glyph, CaptionCommand command, const char* tooltip) {
  CaptionButton button;
  button.width = width;
  button.height = kButtonHeight;
  button.picture = assets::Carried(glyph);
  // Decoded once, with the button: every look of it draws from the kept glyph.
  button.glyph.LoadFromBytes(button.picture.span());
  button.command = command;
  button.tooltip = tooltip;
  return button;
}

// A vertical ramp from `top` to `bottom`. With the tile-flip wrap, pixels outside that span mirror
// the ramp instead of repeating it.
draw::LinearGradientBrush Vertical(float top, float bottom, draw::Argb from, draw::Argb to) {
  return draw::LinearGradientBrush({0, top}, {0, bottom}, from, to, draw::kWrapTileFlipXY);
}

// The close button's outline is a rounded rectangle of radius 5. Every other button goes through
// AddTopRounded with radius 1.
void AddShape(draw::GraphicsPath& path, bool close, float x, float y, float w, float h) {
  if (close) {
    AddRoundedRectangle(path, x, y, w, h, 5);
  } else {
    AddTopRounded(path, x, y, w, h, 1);
  }
}

}  // namespace

// The order here fixes the 1-based index used everywhere else (index = position + 1). Close is
// always pushed last, so a window with no optional buttons still has one button.
std::vector<CaptionButton> MakeCaptionButtons(const SkinnedWindow& window) {
  std::vector<CaptionButton> buttons;
  if (window.showHelp) buttons.push_back(Button(kButtonWidth, assets::Picture::kHelp, CaptionCommand::kHelp, "帮助"));
  if (window.showMenu) buttons.push_back(Button(kButtonWidth, assets::Picture::kMenu, CaptionCommand::kMainMenu, "主菜单"));
  if (window.hasMinimize) {
    buttons.push_back(Button(kButtonWidth, assets::Picture::kMinimize, CaptionCommand::kMinimize, "最小化"));
  }
  if (window.hasMaximize) {
    CaptionButton maximize = Button(kButtonWidth, assets::Picture::kMaximize, CaptionCommand::kMaximizeRestore, "最大化");
    // Only the maximize button gets a second picture. Its glyph2 is decoded on first draw.
    maximize.picture2 = assets::Carried(assets::Picture::kRestore);
    buttons.push_back(std::move(maximize));
  }
  buttons.push_back(Button(kCloseButtonWidth, assets::Picture::kClose, CaptionCommand::kClose, "关闭"));
  return buttons;
}

// Widths in button order, for laying out the caption strip.
std::vector<int> CaptionButtonWidths(const SkinnedWindow& window) {
  std::vector<int> widths;
  for (const CaptionButton& button : window.captionButtons) widths.push_back(button.width);
  return widths;
}

// Redraws button `index` (1-based) into the composed background, then copies only its look
// rectangle to the screen. Nothing is drawn when the index falls outside the buttons or the
// strip's places, or when either DC is missing.
void SkinEngine::DrawCaptionButton(SkinnedWindow& window, int index, int alpha, bool pressed) {
  if (index < 1 || static_cast<std::size_t>(index) > window.captionButtons.size() || !window.backgroundDc ||
      !window.captionDc || static_cast<std::size_t>(index) > window.strip.buttons.size()) {
    return;
  }
  ++window.backgroundVersion;
  CaptionButton& button = window.captionButtons[index - 1];
  const CaptionButtonPlace& place = window.strip.buttons[index - 1];
  const bool close = button.command == CaptionCommand::kClose;
  const auto x = static_cast<float>(place.lookX), y = static_cast<float>(place.lookY);
  const auto w = static_cast<float>(place.lookWidth), h = static_cast<float>(place.lookHeight);

  // Always from the clean caption band, so the looks never pile up.
  BitBlt(window.backgroundDc.Get(), place.lookX, place.lookY, place.lookWidth, place.lookHeight, window.captionDc.Get(),
         place.lookX, place.lookY, SRCCOPY);
  {
    // The canvas lives only in this block, so it is gone before the copy to the screen below.
    PixelCanvas canvas(window);
    draw::Graphics& graphics = canvas.Graphics();
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    // The clip keeps antialiased edges inside the button's look rectangle.
    graphics.SetClip(draw::RectF{x, y, w, h});
    // A pressed button gets a darkening fill and no sheen. The close button's fill is rounded and
    // opaque at its top.
    if (pressed) {
      draw::GraphicsPath shape(draw::kFillAlternate);
      if (close) {
        AddRoundedRectangle(shape, x, y, w, h, 5);
      } else {
        shape.AddRectangle({x, y, w, h});
      }
      auto fill = close ? Vertical(y, y + h, ToArgb(0x0000FF, 255), ToArgb(0xFFFFFF, 30))
                        : Vertical(y, y + h, ToArgb(0x000000, 80), ToArgb(0xFFFFFF, 5));
      graphics.FillPath(fill, shape);
    } else {
      // At alpha 0 the button is unlit and gets only the sheen. With alpha a, the shade is a/5,
      // the colour a and the rim a*0.8. For example, a=100 gives 20, 100 and 80.
      if (alpha > 0) {
        draw::GraphicsPath shape(draw::kFillAlternate);
        AddShape(shape, close, x, y, w, h);
        auto shade = Vertical(y, y + h, ToArgb(0x000000, alpha / 5), ToArgb(0xFFFFFF, 0));
        graphics.FillPath(shade, shape);
        auto colour = Vertical(y, y + h, ToArgb(close ? 0x0000FF : settings_.accent, alpha), ToArgb(0xFFFFFF, 0));
        graphics.FillPath(colour, shape);
        draw::GraphicsPath upper(draw::kFillAlternate);
        // The rim spans the top 80% of the height and is one pixel narrower, so its right edge
        // lies on the last column inside the clip.
        AddShape(upper, close, x, y, w - 1, h * 0.8f);
        auto edge = Vertical(y, y + h * 0.8f, ToArgb(0xFFFFFF, static_cast<int>(alpha * 0.8)), ToArgb(0xFFFFFF, 0));
        draw::Pen pen(edge, 1);
        graphics.DrawPath(pen, upper);
      }
      auto sheen = Vertical(y, y + h, ToArgb(0xFFFFFF, 50), ToArgb(0x000000, 0));
      graphics.FillRectangle(sheen, {x, y, w, h});
    }
    // The restore glyph is used only while the window counts as maximized to the work area and the
    // button has a second picture.
    const bool restoreGlyph = button.command == CaptionCommand::kMaximizeRestore && window.maximizedToWorkArea &&
                              !button.picture2.empty();
    draw::Image& glyph = restoreGlyph ? button.glyph2 : button.glyph;
    // An empty glyph is decoded here. If the decode fails, the button draws without a glyph and
    // tries again on its next draw.
    if (!glyph) glyph.LoadFromBytes((restoreGlyph ? button.picture2 : button.picture).span());
    if (glyph) {
      // Nearest-neighbour keeps the glyph's pixels hard-edged when it is stretched to the look
      // rectangle.
      graphics.SetInterpolationMode(draw::kInterpolationNearest);
      graphics.DrawImage(glyph, {x, y, w, h});
    }
  }
  WindowDc screen(window.hwnd);
  BitBlt(screen.Get(), place.lookX, place.lookY, place.lookWidth, place.lookHeight, window.backgroundDc.Get(), place.lookX,
         place.lookY, SRCCOPY);
}

void SkinEngine::DrawLooks(SkinnedWindow& window, const std::vector<ButtonLook>& looks) {
  for (const ButtonLook& look : looks) DrawCaptionButton(window, look.button, look.alpha, false);
}

// `button` is 0 over no button. The fade returns the looks that changed and may ask for its 20 ms
// timer. The timer id is the window handle, which the frame's WM_TIMER checks.
void SkinEngine::OnMouseMove(SkinnedWindow& window, int x, int y) {
  const int button = CaptionButtonAt(window.strip, x, y);
  bool startTimer = false;
  DrawLooks(window, window.fade.MouseMoved(button, InsideStripZone(window.strip, x, y), startTimer));
  if (startTimer) SetTimer(window.hwnd, reinterpret_cast<UINT_PTR>(window.hwnd), 20, nullptr);
  // Off the pressed button, a release runs nothing.
  if (pressedCaptionButton_ != button) pressedCaptionButton_ = 0;
}

// Each tick advances the fade and redraws the looks it changed. The fade sets `killTimer` once it
// has settled.
void SkinEngine::OnTimer(SkinnedWindow& window) {
  bool killTimer = false;
  DrawLooks(window, window.fade.Tick(killTimer));
  if (killTimer) KillTimer(window.hwnd, reinterpret_cast<UINT_PTR>(window.hwnd));
}

void SkinEngine::OnMouseLeave(SkinnedWindow& window) {
  DrawLooks(window, window.fade.MouseLeft());
  pressedCaptionButton_ = 0;
}

void SkinEngine::OnRelease(SkinnedWindow& window, int x, int y) {
  // The press is cleared before the command runs, since closing may destroy the window.
  const int pressed = pressedCaptionButton_;
  pressedCaptionButton_ = 0;
  if (pressed < 1 || static_cast<std::size_t>(pressed) > window.captionButtons.size()) return;
  // The pressed look goes back to what the fade says the button is.
  const bool lit = window.fade.hot == pressed;
  // A lit button returns to the full fade alpha, kFadeSteps * kFadeAlphaStep. The command runs
  // only if the release lands on the same button.
  DrawCaptionButton(window, pressed, lit ? kFadeSteps * kFadeAlphaStep : 0, false);
  if (window.captionButtonsActive && CaptionButtonAt(window.strip, x, y) == pressed) RunCaptionCommand(window.hwnd, pressed);
}

// Looks the record up by handle and does nothing for an unknown window or an index outside the
// buttons.
void SkinEngine::RunCaptionCommand(HWND hwnd, int index) {
  SkinnedWindow* window = WindowOf(hwnd);
  if (!window || index < 1 || static_cast<std::size_t>(index) > window->captionButtons.size()) return;
  switch (window->captionButtons[index - 1].command) {
    case CaptionCommand::kClose:
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case CaptionCommand::kMaximizeRestore:
      // The flag flips before the message is sent, so WM_GETMINMAXINFO during the change already
      // reads the new state.
      if (window->maximizedToWorkArea) {
        window->maximizedToWorkArea = false;
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      } else {
        window->maximizedToWorkArea = true;
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      break;
    case CaptionCommand::kMinimize:
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case CaptionCommand::kMainMenu:
      // The menu and help handlers are optional. With none set, the button does nothing.
      if (menuHandler_) menuHandler_(hwnd);
      break;
    case CaptionCommand::kHelp:
      if (helpHandler_) helpHandler_(hwnd);
      break;
  }
}

}  // namespace skin
