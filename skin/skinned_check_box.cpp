// Check boxes and radio buttons: they paint themselves in WM_PAINT over the button base, and keep
// their check state in the record (an owner-drawn button holds none).
#include <string_view>

#include "assets/carried_pictures.h"
#include "draw/graphics.h"
#include "skin/colour.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/skinned_button.h"
#include "skin/window_properties.h"

namespace skin {
namespace {

// Paints a check box or radio button onto the background behind it and keeps it working under the
// owner-drawn style. CheckOrRadioMessage handles paint, check and click messages. It answers
// BM_GETCHECK from the record and lets BM_SETCHECK, clicks and the space key reach the old
// procedure. On a click it flips the record through Toggle before passing the click on.
// DrawCheckOrRadio reads the record's check state, text and font, plus the owner window's pictures
// and fonts, while ClearGroup and the redraw step repaint through RedrawButton.
constexpr int kBoxSize = 13;
constexpr int kCircleSize = 12;
constexpr float kMarkLeft = 2;

// Fills the mark with the accent, fading from alpha 100 at the top to transparent at the bottom.
// It then adds a faint glow in the fixed accent colour and outlines the mark in the opaque accent.
void HoverMark(draw::Graphics& graphics, const draw::GraphicsPath& mark, const draw::RectF& r, COLORREF accent) {
  draw::LinearGradientBrush tint({r.x, r.y}, {r.x, r.y + r.height}, ToArgb(accent, 100), ToArgb(accent, 0),
                                 draw::kWrapTileFlipXY);
  graphics.FillPath(tint, mark);
  DrawGlow(graphics, mark, 2, ToArgb(kAccentColour, 30));
  draw::Pen outline(ToArgb(accent, 255), 1);
  graphics.DrawPath(outline, mark);
}

draw::GraphicsPath Circle(float x, float y, float size) {
  draw::GraphicsPath path(draw::kFillAlternate);
  path.AddEllipse({x, y, size, size});
  return path;
}

// Clicking an auto radio button clears the other radio buttons of its group.
void ClearGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  // Walks the group forward from hwnd, and the walk wraps around, so it stops on getting back to
  // hwnd or on a null handle. Controls without a ButtonRecord, and check boxes, are left alone.
  for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
       other = GetNextDlgGroupItem(parent, other, FALSE)) {
    ButtonRecord* record = RecordFor<ButtonRecord>(other);
    if (record && record->kind == ButtonType::kRadio && record->checked) {
      record->checked = 0;
      RedrawButton(other, 0, false);
    }
  }
}

// What the system does for an auto check box or radio button on a click, which the owner-drawn
// style would otherwise take away.
void Toggle(HWND hwnd, ButtonRecord& record) {
  // Only auto styles toggle here. A radio button is only ever set by a click, never cleared by a
  // second one.
  if (!record.autoToggle) return;
  if (record.kind == ButtonType::kRadio) {
    record.checked = 1;
    ClearGroup(hwnd);
  } else {
    record.checked = record.checked ? 0 : 1;
  }
}

}  // namespace

// Builds the whole control off screen and copies it to dc at its origin. Nothing is drawn without
// a record, an owner or a background surface. A disabled window is drawn disabled whatever state
// says, and it never gets the hover mark.
void DrawCheckOrRadio(HWND hwnd, HDC dc, UINT state) {
  SkinEngine* engine = SkinEngine::Current();
  ButtonRecord* record = RecordFor<ButtonRecord>(hwnd);
  const SkinnedWindow* window = engine ? engine->OwnerOf(hwnd) : nullptr;
  if (!record || !window) return;
  auto surface = engine->BackgroundBehind(hwnd);
  if (!surface) return;
  if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
  const auto w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
  const COLORREF accent = engine->Settings().accent;
  const bool hot = (state & ODS_HOTLIGHT) && !(state & ODS_DISABLED);
  const bool radio = record->kind == ButtonType::kRadio;
  {
    PixelCanvas canvas(*surface);
    draw::Graphics& graphics = canvas.Graphics();
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    DrawButtonBase(graphics, RoundedRectanglePath(0, 0, w - 1, h - 1, 5), {0, 0, w, h}, (state & ODS_DISABLED) != 0);

    const float size = static_cast<float>(radio ? kCircleSize : kBoxSize);
    // Centred vertically and truncated to a whole pixel: with h = 20 a box gives (20 - 13) / 2 =
    // 3.5, so top = 3.
    const float top = static_cast<float>(static_cast<int>((h - size) / 2));
    const draw::RectF mark{kMarkLeft, top, size, size};
    if (radio) {
      draw::Pen ring(ToArgb(0, 200), 1);
      graphics.DrawPath(ring, Circle(mark.x, mark.y, size));
      draw::SolidBrush white(ToArgb(0xFFFFFF, 255));
      // The insets give all three circles one centre, 6 from the mark's corner: 12/2 = 1.5 + 9/2 =
      // 3.5 + 5/2.
      graphics.FillPath(white, Circle(mark.x + 1.5f, mark.y + 1.5f, 9));
      if (record->checked) {
        draw::SolidBrush dot(ToArgb(0, 200));
        graphics.FillPath(dot, Circle(mark.x + 3.5f, mark.y + 3.5f, 5));
      }
      if (hot) HoverMark(graphics, Circle(mark.x, mark.y, size), mark, accent);
    } else {
      const auto picture = record->checked ? assets::Picture::kCheckOn : assets::Picture::kCheckOff;
      if (const draw::Image* box = window->pictures.Get(picture)) graphics.DrawImage(*box, mark);
      if (hot) HoverMark(graphics, RoundedRectanglePath(mark.x, mark.y, size - 1, size - 1, 3), mark, accent);
    }

    if (!record->text.empty()) {
      draw::SolidBrush ink(ToArgb(static_cast<COLORREF>(props::Get(hwnd, props::kTextColour)), 255));
      // Text starts 4 pixels past the mark: 19 for a box, 18 for a radio button. It is
      // left-aligned and vertically centred in the rest of the control, and it is skipped when no
      // font matches.
      const float textLeft = kMarkLeft + size + 4;
      KeptFonts& fonts = window->fonts;
      if (const draw::Font* font = fonts.Get(record->fontName, record->fontSize, record->fontStyle, draw::kUnitPoint)) {
        graphics.DrawString(std::string_view(record->text), *font, {textLeft, 0, w - textLeft, h}, &fonts.LeftCentred(), ink);
      }
    }
  }
  BitBlt(dc, 0, 0, surface->width, surface->height, surface->dc.Get(), 0, 0, SRCCOPY);
}

std::optional<LRESULT> CheckOrRadioMessage(HWND hwnd, ButtonRecord& record, SkinnedWindow& window, UINT message,
                                           WPARAM wParam, LPARAM lParam) {
  const auto passOn = [&] { return PassOn(hwnd, message, wParam, lParam); };
  // Passing a click on runs the owner's handler, which may destroy the control or its whole
  // window and the records with them: after passOn everything is looked up again.
  const auto redraw = [hwnd] {
    SkinEngine* engine = SkinEngine::Current();
    if (!engine || !IsWindow(hwnd)) return;
    const auto* still = static_cast<const ButtonRecord*>(engine->RecordOf(hwnd, ControlKind::kButtons));
    const SkinnedWindow* owner = engine->OwnerOf(hwnd);
    if (!still || !owner) return;
    const bool hover = owner->hotButton == static_cast<int>(props::Get(hwnd, props::kIndex));
    RedrawButton(hwnd, still->focused ? ODS_FOCUS : 0, hover);
  };
  switch (message) {
    case WM_PAINT: {
      {
        PaintScope paint(hwnd);
        DrawCheckOrRadio(hwnd, paint.Get(), record.focused ? ODS_FOCUS : 0);
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case BM_GETCHECK:
      return record.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
      const LRESULT result = passOn();
      // Only BST_CHECKED counts as checked, so BST_INDETERMINATE reads back as BST_UNCHECKED.
      record.checked = wParam == BST_CHECKED ? 1 : 0;
      redraw();
      return result;
    }
    case WM_LBUTTONUP: {
      // A release over the pressed control is its click: toggled before the owner hears of it.
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      RECT client{};
      GetClientRect(hwnd, &client);
      // The coordinates are sign-extended through short, so a release left of or above the control
      // counts as outside. Holding the capture shows the press began on this control.
      if (GetCapture() == hwnd && PtInRect(&client, at)) Toggle(hwnd, record);
      window.hotButton = 0;
      const LRESULT result = passOn();
      redraw();
      return result;
    }
    case WM_KEYUP: {
      if (wParam != VK_SPACE) return std::nullopt;
      // A space release toggles only while the control still reports itself pushed.
      if (SendMessageA(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) Toggle(hwnd, record);
      const LRESULT result = passOn();
      redraw();
      return result;
    }
    case WM_KEYDOWN:
      if (wParam != VK_SPACE) return std::nullopt;
      // A space press is passed on and redrawn the same way as a mouse press.
      [[fallthrough]];
    case WM_LBUTTONDOWN: {
      const LRESULT result = passOn();
      redraw();
      return result;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace skin
