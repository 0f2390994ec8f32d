/*
 * Skins push buttons, check boxes and radio buttons for the engine. ButtonKinds gives the two
 * child kinds the engine attaches, and Attached makes each accepted button owner-drawn after
 * copying its type, check state, text and font into a ButtonRecord. InstallButtons routes the
 * frame's owner-draw requests to DrawItem, which sends push buttons to DrawButton and the others
 * to DrawCheckOrRadio. DrawButton keeps one finished look per state in the record and throws them
 * all away when the background stamp, place, size, colours or text change. ButtonProcedure tracks
 * focus, text and hover through the owning window's hotButton and lastButton fields, repaints
 * through RedrawButton, and passes on the messages it does not answer itself.
 */
#include "skin/skinned_button.h"

#include <cmath>
#include <memory>

#include "draw/graphics.h"
#include "runtime/time_marks_win.h"
#include "runtime/wide_text_win.h"
#include "skin/colour.h"
#include "skin/layer_blend.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/window_properties.h"

namespace skin {
namespace {

SkinEngine* Engine() { return SkinEngine::Current(); }

// Called after every button paint that reaches the screen, when set through
// SetButtonPaintObserver.
void (*paintObserver)(HWND) = nullptr;

// Sizes the buffer one past the reported length for the terminator, then trims it to the count
// actually copied, so a failed read gives an empty string.
std::string WindowText(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Turns the button's font into the name, point size and style bits (1 bold, 2 italic, 4 underline,
// 8 strike-out) that window.fonts looks fonts up by; with no font, or one that cannot be read, the
// zeroed LOGFONT falls back to the default face and 12 points.
void ReadFont(HWND hwnd, ButtonRecord& record) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  LOGFONTA logfont{};
  if (!font || !GetObjectA(font, sizeof logfont, &logfont)) logfont = LOGFONTA{};  // the defaults below
  // The screen's resolution, asked once: every button of a window asks here while it is skinned.
  static const int dpi = [] {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
  }();
  // The sign of lfHeight is dropped: -16 at 96 dpi gives 16 * 72 / 96 = 12 points, and -20 at 120
  // dpi also gives 12. An unreadable resolution counts as 96.
  const int points = logfont.lfHeight ? static_cast<int>(std::lround(std::abs(logfont.lfHeight) * 72.0 / (dpi > 0 ? dpi : 96))) : 0;
  record.fontName = logfont.lfFaceName[0] ? logfont.lfFaceName : "宋体";
  record.fontSize = points > 0 ? points : 12;
  record.fontStyle = (logfont.lfWeight >= FW_BOLD ? 1 : 0) | (logfont.lfItalic ? 2 : 0) | (logfont.lfUnderline ? 4 : 0) |
                     (logfont.lfStrikeOut ? 8 : 0);
}

std::unique_ptr<ControlRecord> MakeButtonRecord() { return std::make_unique<ButtonRecord>(); }

// Runs once for each child after it has been subclassed.
void Attached(HWND hwnd, ControlRecord& base) {
  auto& record = static_cast<ButtonRecord&>(base);
  const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  record.kind = IsSkinnableRadio(style) ? ButtonType::kRadio : IsSkinnableCheckBox(style) ? ButtonType::kCheckBox : ButtonType::kPush;
  if (record.kind != ButtonType::kPush) {
    // From the old procedure: the record answers BM_GETCHECK from now on.
    record.checked = CallWindowProcW(record.oldProc, hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const LONG_PTR type = style & BS_TYPEMASK;
    // Only the auto check-box and auto radio-button types set autoToggle; the plain types leave it
    // false.
    record.autoToggle = type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
  }
  record.text = WindowText(hwnd);
  ReadFont(hwnd, record);
  // ORs the owner-draw bits onto the style read above and keeps the rest of it.
  SetWindowLongPtrA(hwnd, GWL_STYLE, style | kOwnerDrawnBits);
  // A button already on screen takes its look at the next paint (one not on screen paints it
  // when it shows).
  if (IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

// Push buttons and check or radio buttons are accepted as separate kinds, and Attached tells them
// apart again by style.
bool AcceptsPush(HWND, LONG_PTR style) { return IsSkinnablePushButton(style); }
bool AcceptsCheckOrRadio(HWND, LONG_PTR style) { return IsSkinnableRadio(style) || IsSkinnableCheckBox(style); }

// Declines non-button items, controls without a positive index property and controls without a
// button record, so the engine passes those requests on.
bool DrawItem(HWND, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || props::Get(item.hwndItem, props::kIndex) < 1) return false;
  ButtonRecord* record = RecordFor<ButtonRecord>(item.hwndItem);
  if (!record) return false;
  if (record->kind == ButtonType::kPush) {
    DrawButton(item.hwndItem, item.hDC, item.itemState, item.rcItem);
  } else {
    // They paint themselves in WM_PAINT; a press repaints them through here as well.
    DrawCheckOrRadio(item.hwndItem, item.hDC, item.itemState & ~ODS_SELECTED);
  }
  return true;
}

// Blends from `from` at top to `to` at bottom, and only inside the path.
void FillVertical(draw::Graphics& graphics, const draw::GraphicsPath& path, float x, float top, float bottom,
                  std::uint32_t from, std::uint32_t to) {
  draw::LinearGradientBrush brush({x, top}, {x, bottom}, from, to);
  graphics.FillPath(brush, path);
}

}  // namespace

std::vector<ChildKind> ButtonKinds() {
  return {ChildKind{ControlKind::kButtons, "Button", &AcceptsPush, &ButtonProcedure, &MakeButtonRecord, &Attached},
          ChildKind{ControlKind::kButtons, "Button", &AcceptsCheckOrRadio, &ButtonProcedure, &MakeButtonRecord, &Attached}};
}

// Replaces every kind set earlier with the two button kinds, and replaces any earlier owner-draw
// handler.
void InstallButtons(SkinEngine& engine) {
  engine.SetChildKinds(ButtonKinds());
  engine.SetDrawItemHandler(&DrawItem);
}

// Strokes the path at widths 1 to steps in the same translucent colour, so the strokes pile up
// near the line: with 3 steps the centre is covered three times and the outer edge once.
void DrawGlow(draw::Graphics& graphics, const draw::GraphicsPath& path, int steps, std::uint32_t argb) {
  draw::Pen pen(argb, 1);
  for (int i = 1; i <= steps; ++i) {
    pen.SetWidth(static_cast<float>(i));
    graphics.DrawPath(pen, path);
  }
}

// A white wash at alpha 120 fills the shape. A disabled button also gets a silver fill over the
// whole rectangle, corners included, then a white-dark-white band whose preset blend overrides the
// brush's two end colours, and a dark outline.
void DrawButtonBase(draw::Graphics& graphics, const draw::GraphicsPath& shape, const draw::RectF& r, bool disabled) {
  draw::SolidBrush base(ToArgb(0xFFFFFF, 120));
  graphics.FillPath(base, shape);
  if (!disabled) return;
  draw::SolidBrush silver(ToArgb(0xC0C0C0, 255));
  graphics.FillRectangle(silver, r);
  draw::LinearGradientBrush blend({r.x, r.y}, {r.x, r.y + r.height}, ToArgb(0xFFFFFF, 50), ToArgb(0xFFFFFF, 50));
  const std::uint32_t colours[] = {ToArgb(0xFFFFFF, 50), ToArgb(0, 10), ToArgb(0xFFFFFF, 50)};
  const float positions[] = {0.0f, 0.5f, 1.0f};
  blend.SetPresetBlend(colours, positions);
  graphics.FillPath(blend, shape);
  draw::Pen outline(ToArgb(0, 80), 1);
  graphics.DrawPath(outline, shape);
}

namespace {

// Other itemState bits are masked off in both cache keys, so states that differ only in those bits
// share one look.
constexpr UINT kLookBits = ODS_SELECTED | ODS_DISABLED | ODS_FOCUS | ODS_HOTLIGHT;

// A push button's shapes in a look's state, at (0, 0) in the button's size.
void DrawButtonShapes(draw::Graphics& graphics, int wi, int hi, UINT state, COLORREF accent) {
  const float w = static_cast<float>(wi), h = static_cast<float>(hi);
  const draw::GraphicsPath shape = RoundedRectanglePath(0, 0, w - 1, h - 1, 5);
  DrawButtonBase(graphics, shape, {0, 0, w, h}, (state & ODS_DISABLED) != 0);
  if (state & ODS_DISABLED) return;
  FillVertical(graphics, shape, 0, 0, h - 1, ToArgb(0xFFFFFF, 0), ToArgb(0x808080, 60));
  draw::GraphicsPath gloss(draw::kFillAlternate);
  // hi / 2 is integer division: at height 25 the gloss covers rows 0 to 12.
  AddTopRounded(gloss, 0, 0, w - 1, static_cast<float>(hi / 2), 5);
  FillVertical(graphics, gloss, 0, 0, static_cast<float>(hi / 2), ToArgb(0xFFFFFF, 50), ToArgb(0xFFFFFF, 10));
  // Hot wins over focus: a focused button under the mouse gets the accent outline, not the glow.
  if (state & ODS_HOTLIGHT) {
    FillVertical(graphics, shape, 0, 0, h - 1, ToArgb(accent, 60), ToArgb(accent, 10));
    draw::Pen outline(ToArgb(accent, 255), 1);
    graphics.DrawPath(outline, shape);
  } else if (state & ODS_FOCUS) {
    draw::Pen outline(ToArgb(0, 70), 1);
    DrawGlow(graphics, shape, 3, ToArgb(kAccentColour, 120));
    graphics.DrawPath(outline, shape);
  } else {
    draw::Pen outline(ToArgb(0, 120), 1);
    graphics.DrawPath(outline, shape);
  }
  if (state & ODS_SELECTED) {
    const draw::GraphicsPath inset = RoundedRectanglePath(2, 2, w - 3, h - 3, 5);
    draw::LinearGradientBrush press({2, 2}, {2, h - 2}, ToArgb(accent, 60), ToArgb(0xFFFFFF, 100));
    graphics.FillPath(press, inset);
  }
}

// The background behind the button, the window's kept shapes of that size and state laid over
// it, and the text on top.
std::unique_ptr<OffscreenSurface> DrawButtonLook(SkinEngine& engine, const SkinnedWindow& window, HWND hwnd,
                                                 const ButtonRecord& record, UINT state, const RECT& rect,
                                                 COLORREF textColour) {
  const int wi = rect.right - rect.left, hi = rect.bottom - rect.top;
  // A null background means the button has no skinned owner, and then no look is made.
  auto surface = engine.BackgroundBehind(hwnd);
  if (!surface) return nullptr;
  const COLORREF accent = engine.Settings().accent;
  const KeptButtonShapes::Layer* shapes = window.buttonShapes.Get(
      {wi, hi, state & kLookBits, accent}, [&](draw::Graphics& graphics) { DrawButtonShapes(graphics, wi, hi, state, accent); });
  if (shapes) {
    GdiFlush();  // what GDI copied into the surface lands before the layer goes over it
    BlendLayer({surface->bits, surface->width, surface->width, surface->height}, rect.left, rect.top, shapes->bits, wi, hi);
  }

  if (!record.text.empty()) {
    PixelCanvas canvas(*surface);
    draw::Graphics& graphics = canvas.Graphics();
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    draw::SolidBrush ink(ToArgb(textColour, 255));
    if (const draw::Font* font = window.fonts.Get(record.fontName, record.fontSize, record.fontStyle, draw::kUnitPoint)) {
      // The text box starts 2 pixels down; when no font is found, no text is drawn.
      graphics.DrawString(std::string_view(record.text), *font, {0, 2, static_cast<float>(wi), static_cast<float>(hi)},
                          &window.fonts.Centred(), ink);
    }
  }
  return surface;
}

}  // namespace

// A look is drawn once per state and kept: the next paints of that state are one copy, until the
// background, the button's place or size, its text or a colour changes.
void DrawButton(HWND hwnd, HDC dc, UINT state, const RECT& rect) {
  const runtime::marks::Span span("button-paint");
  SkinEngine* engine = Engine();
  ButtonRecord* record = RecordFor<ButtonRecord>(hwnd);
  const SkinnedWindow* window = engine ? engine->OwnerOf(hwnd) : nullptr;
  if (!record || !window) return;
  const int wi = rect.right - rect.left, hi = rect.bottom - rect.top;
  if (wi <= 0 || hi <= 0) return;
  const auto textColour = static_cast<COLORREF>(props::Get(hwnd, props::kTextColour));
  // The stamp's place is moved by the rectangle's origin and given its size. Moving or resizing
  // the button, a new background version, or a change of text colour, accent or text therefore
  // compares unequal and clears every kept look.
  ButtonRecord::LooksSource source{SkinEngine::StampOf(*window, hwnd), textColour, engine->Settings().accent, record->text};
  source.place.x += rect.left;
  source.place.y += rect.top;
  source.place.width = wi;
  source.place.height = hi;
  if (record->looksSource != source) {
    record->looks.clear();
    record->looksSource = std::move(source);
  }
  // A slot that failed to draw stays null, so the next paint of that state tries again.
  std::unique_ptr<OffscreenSurface>& look = record->looks[state & kLookBits];
  if (!look) look = DrawButtonLook(*engine, *window, hwnd, *record, state, rect, textColour);
  if (!look) return;
  // Copies to the DC's origin, not to rect.left and rect.top.
  BitBlt(dc, 0, 0, wi, hi, look->dc.Get(), 0, 0, SRCCOPY);
  if (paintObserver) paintObserver(hwnd);
}

void SetButtonPaintObserver(void (*observer)(HWND)) { paintObserver = observer; }

// Paints at once through a window DC, outside WM_PAINT: state 0 with hover gives the hot look.
void RedrawButton(HWND hwnd, UINT state, bool hover) {
  ButtonRecord* record = RecordFor<ButtonRecord>(hwnd);
  if (!record) return;
  if (hover) state |= ODS_HOTLIGHT;
  // A disabled button keeps its disabled look under the mouse.
  if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
  RECT client{};
  GetClientRect(hwnd, &client);
  WindowDc dc(hwnd);
  if (!dc.Get()) return;
  if (record->kind == ButtonType::kPush) {
    DrawButton(hwnd, dc.Get(), state, client);
  } else {
    DrawCheckOrRadio(hwnd, dc.Get(), state);
  }
}

LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SkinEngine* engine = Engine();
  // Each property is read once per message; controls that are not attached go straight on to their
  // old procedure.
  const SkinEngine::Attachment at = engine ? engine->AttachmentOf(hwnd, ControlKind::kButtons) : SkinEngine::Attachment{};
  auto* record = static_cast<ButtonRecord*>(at.record);
  SkinnedWindow* window = at.window;
  if (!record || !window) return PassOn(hwnd, message, wParam, lParam);
  const int index = at.index;
  if (record->kind != ButtonType::kPush) {
    // Check boxes and radio buttons get their own handling first; a message it answers skips
    // everything below.
    if (const std::optional<LRESULT> handled = CheckOrRadioMessage(hwnd, *record, *window, message, wParam, lParam)) {
      return *handled;
    }
  }

  switch (message) {
    // The look depends on where the button lies over the background, so a move repaints it.
    case WM_MOVE:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
      record->focused = true;
      break;
    case WM_KILLFOCUS:
      record->focused = false;
      break;
    case WM_SETTEXT:
      // The text is read as wide text, this being a wide procedure; the changed text clears the
      // kept looks at the next paint.
      record->text = lParam ? runtime::Narrow(reinterpret_cast<const wchar_t*>(lParam)) : "";
      break;
    case WM_ERASEBKGND: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      return static_cast<LRESULT>(SetTextColor(dc, static_cast<COLORREF>(props::Get(hwnd, props::kTextColour))));
    }
    // Returning 1 keeps the old procedure from painting the border.
    case WM_NCPAINT:
      return 1;
    // The leave request makes WM_MOUSELEAVE arrive. A repaint happens only when the hot index
    // changes or hoverReset is set: moving from button 2 to button 3 finds hotButton 2 and
    // repaints, while further moves inside button 3 do not.
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&track);
      window->lastButton = index;
      if (window->hotButton != window->lastButton || window->hoverReset) {
        RedrawButton(hwnd, 0, true);
        window->hotButton = window->lastButton;
        window->hoverReset = false;
      }
      break;
    }
    case WM_LBUTTONUP:
      // Clearing it makes the next move paint the hot look again after the press.
      window->hotButton = 0;
      break;
    case WM_LBUTTONDBLCLK:
      // A fast second click does nothing.
      return 0;
    case WM_MOUSELEAVE:
      // The leave of the button the mouse came from arrives after the next one turned hot:
      // that one stays hot, or its next move would paint it again.
      if (window->hotButton == index) window->hotButton = 0;
      // Leaving paints the plain look, or the focus look while the button has focus.
      RedrawButton(hwnd, record->focused ? ODS_FOCUS : 0, false);
      break;
    default:
      break;
  }
  return PassOn(hwnd, message, wParam, lParam);
}

}  // namespace skin
