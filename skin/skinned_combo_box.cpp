/*
 * Skins combo boxes by painting the frame, the drop button and, for a drop-down list, the selected
 * item's text over the background behind the control. ComboBoxProcedure sends most messages on to
 * the old procedure. Afterwards it uses ReadSelection to compare the current selection and its
 * text with the record, and repaints when either has moved. The record also holds the hot and
 * focused flags that the painting reads. Mouse movement sets the owner window's hotButton and
 * hoverReset. ComboBoxKinds gives the engine the procedure, the record factory and the attach
 * step.
 */
#include "skin/skinned_combo_box.h"

#include <memory>
#include <string>

#include "assets/carried_pictures.h"
#include "draw/graphics.h"
#include "runtime/wide_text_win.h"
#include "skin/colour.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/window_properties.h"

namespace skin {
namespace {

// Straight to the old procedure: these reads must not come back through our own bookkeeping.
LRESULT Ask(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return PassOn(hwnd, message, wParam, lParam);
}

// Whether the selection moved since the record last looked; the record follows it.
bool ReadSelection(HWND hwnd, ComboBoxRecord& record) {
  // CB_ERR means nothing is selected, and the text then stays empty.
  const int selection = static_cast<int>(Ask(hwnd, CB_GETCURSEL));
  std::string text;
  if (selection != CB_ERR) {
    // The old procedure is asked as the wide procedure it is, and its answer is narrowed.
    const LRESULT length = Ask(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection));
    if (length > 0) {
      // One extra character leaves room for the terminator. The string is then cut to the count
      // actually copied, or emptied if nothing was copied.
      std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
      const LRESULT copied = Ask(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(wide.data()));
      wide.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
      text = runtime::Narrow(wide);
    }
  }
  // Either difference counts, so the same index with new item text also reports true. The record
  // is updated in every case.
  const bool changed = selection != record.selection || text != record.text;
  record.selection = selection;
  record.text = std::move(text);
  return changed;
}

bool AcceptsAny(HWND, LONG_PTR) { return true; }

std::unique_ptr<ControlRecord> MakeRecord() { return std::make_unique<ComboBoxRecord>(); }

void Attached(HWND hwnd, ControlRecord& base) {
  auto& record = static_cast<ComboBoxRecord&>(base);
  // The selection is read here so the first paint already shows its text. The text colour starts
  // at black.
  ReadSelection(hwnd, record);
  props::Set(hwnd, props::kTextColour, 0);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The low two style bits: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3, so bit 2 marks
// the styles with a drop button.
int ComboType(HWND hwnd) { return static_cast<int>(GetWindowLongPtrA(hwnd, GWL_STYLE) & 0x3); }

// The selection's text over the white: drawn on the key colour off screen, then copied without
// it. The font is taken unsmoothed, since edge pixels blended with the key would carry it along.
void DrawSelectionText(HWND hwnd, const ComboBoxRecord& record, HDC target, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (record.text.empty() || width <= 0 || height <= 0) return;
  OffscreenSurface text(width, height);
  if (!text.bits) return;
  GdiObject<HBRUSH> key(CreateSolidBrush(kComboKeyColour));
  RECT all{0, 0, width, height};
  FillRect(text.dc.Get(), &all, key.Get());

  LOGFONTA logfont{};
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  // If the control has no font, or its font cannot be read, a height of 12 is used. The face,
  // character set and quality are overridden either way.
  if (!font || !GetObjectA(font, sizeof logfont, &logfont)) logfont.lfHeight = -12;
  lstrcpynA(logfont.lfFaceName, "宋体", LF_FACESIZE);
  logfont.lfCharSet = DEFAULT_CHARSET;
  logfont.lfQuality = NONANTIALIASED_QUALITY;
  GdiObject<HFONT> face(CreateFontIndirectA(&logfont));
  const HGDIOBJ old = SelectObject(text.dc.Get(), face.Get());
  SetBkMode(text.dc.Get(), TRANSPARENT);
  COLORREF ink = static_cast<COLORREF>(props::Get(hwnd, props::kTextColour));
  // Text in the key colour itself would vanish in the transparent copy, so it is drawn black
  // instead.
  if (ink == kComboKeyColour) ink = 0;
  SetTextColor(text.dc.Get(), ink);
  DrawTextA(text.dc.Get(), record.text.c_str(), static_cast<int>(record.text.size()), &all,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(text.dc.Get(), old);
  TransparentBlt(target, area.left, area.top, width, height, text.dc.Get(), 0, 0, width, height, kComboKeyColour);
}

}  // namespace

std::vector<ChildKind> ComboBoxKinds() {
  return {ChildKind{ControlKind::kComboBoxes, "ComboBox", &AcceptsAny, &ComboBoxProcedure, &MakeRecord, &Attached}};
}

void DrawComboBox(HWND hwnd, HDC dc) {
  SkinEngine* engine = SkinEngine::Current();
  ComboBoxRecord* record = RecordFor<ComboBoxRecord>(hwnd);
  if (!engine || !record) return;
  auto surface = engine->BackgroundBehind(hwnd, true);
  if (!surface) return;
  const int wi = surface->width, hi = surface->height;
  const auto w = static_cast<float>(wi), h = static_cast<float>(hi);
  const SkinSettings& settings = engine->Settings();
  const COLORREF accent = settings.accent;
  const int type = ComboType(hwnd);
  const bool dropButton = (type & 0x2) != 0;
  // Width of the drop button area: 17 for a drop-down list, 18 otherwise.
  const int b = type == CBS_DROPDOWNLIST ? 17 : 18;
  const bool lit = record->hot || record->focused;
  {
    PixelCanvas canvas(*surface);
    draw::Graphics& graphics = canvas.Graphics();
    // With text fields veiled, the white is laid at the settings' alpha over the background.
    draw::SolidBrush white(ToArgb(0xFFFFFF, settings.textFields ? settings.veilAlpha : 255));
    graphics.FillRectangle(white, {0, 0, w, h});
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    draw::Pen border(lit ? ToArgb(accent, 200) : ToArgb(0, 80), 1);
    graphics.DrawRectangle(border, {0, 0, w - 1, h - 1});
    if (dropButton) {
      // The button sits 2 pixels in from the right: with w = 120 and a drop-down list, bx = 101
      // and its outline is 16 wide.
      const float bx = w - static_cast<float>(b) - 2;
      graphics.DrawPath(border, RoundedRectanglePath(bx, 2, static_cast<float>(b - 1), h - 5, 4));
      const draw::GraphicsPath face = RoundedRectanglePath(bx + 1, 3, static_cast<float>(b - 2), h - 6, 1);
      draw::LinearGradientBrush fill({0, 3}, {0, h - 3},
                                     record->hot ? ToArgb(0xFFFFFF, 100) : ToArgb(accent, 30),
                                     record->hot ? ToArgb(accent, 150) : ToArgb(accent, 100), draw::kWrapTileFlipXY);
      graphics.FillPath(fill, face);
      const SkinnedWindow* window = engine->OwnerOf(hwnd);
      if (const draw::Image* arrow = window ? window->pictures.Get(assets::Picture::kArrowDown) : nullptr) {
        const auto aw = static_cast<float>(arrow->Width()), ah = static_cast<float>(arrow->Height());
        // The arrow is centred in the button, rounded to whole pixels and drawn without smoothing.
        // With bx = 101, b = 17 and a 7-pixel arrow, ax = int(101 + 4.5 + 0.5) = 106.
        const float ax = static_cast<float>(static_cast<int>(bx + (static_cast<float>(b - 1) - aw) / 2 + 0.5f));
        const float ay = static_cast<float>(static_cast<int>(2 + (h - 5 - ah) / 2 + 0.5f));
        graphics.SetSmoothingMode(draw::kSmoothingNone);
        graphics.DrawImage(*arrow, {ax, ay, aw, ah});
      }
    }
  }
  // Only a drop-down list gets its text drawn here, with GDI after the canvas has closed. With w =
  // 120 the text area runs from x = 3 to 100.
  if (type == CBS_DROPDOWNLIST) {
    // The text area: the rectangle inset by 3 pixels, left of the drop button.
    const RECT area{3, 3, wi - b - 3, hi - 3};
    DrawSelectionText(hwnd, *record, surface->dc.Get(), area);
  }
  BitBlt(dc, 0, 0, wi, hi, surface->dc.Get(), 0, 0, SRCCOPY);
}

void RedrawComboBox(HWND hwnd) {
  // A whole-window DC, so the drawing covers the non-client border as well.
  WholeWindowDc dc(hwnd);
  if (dc.Get()) DrawComboBox(hwnd, dc.Get());
}

LRESULT CALLBACK ComboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboBoxRecord* record = RecordFor<ComboBoxRecord>(hwnd);
  SkinEngine* engine = SkinEngine::Current();
  SkinnedWindow* window = engine ? engine->OwnerOf(hwnd) : nullptr;
  if (!record || !window) return PassOn(hwnd, message, wParam, lParam);

  switch (message) {
    case WM_MOUSEMOVE: {
      // Leave tracking is requested on every move, but only the first move after entering redraws.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&track);
      window->hotButton = static_cast<int>(props::Get(hwnd, props::kIndex));
      window->hoverReset = true;
      if (!record->hot) {
        record->hot = true;
        RedrawComboBox(hwnd);
      }
      break;
    }
    case WM_MOUSELEAVE:
      record->hot = false;
      RedrawComboBox(hwnd);
      break;
    case WM_MOVE:
      RedrawComboBox(hwnd);
      break;
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_PAINT: {
      // The selection is read before painting so the drawn text is current. The drawing goes
      // through a whole-window DC while the paint scope is open.
      ReadSelection(hwnd, *record);
      {
        PaintScope paint(hwnd);
        WholeWindowDc dc(hwnd);
        if (dc.Get()) DrawComboBox(hwnd, dc.Get());
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_NCPAINT:
      RedrawComboBox(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The focus change is the old procedure's first: it paints its own text part on the way.
      const LRESULT result = PassOn(hwnd, message, wParam, lParam);
      record->focused = message == WM_SETFOCUS;
      RedrawComboBox(hwnd);
      return result;
    }
    case WM_SETTEXT: {
      const LRESULT result = PassOn(hwnd, message, wParam, lParam);
      // Repaints the edit child with its background erased.
      if (HWND edit = FindWindowExA(hwnd, nullptr, "Edit", nullptr)) InvalidateRect(edit, nullptr, TRUE);
      return result;
    }
    case WM_CTLCOLOREDIT:
      if (engine->Settings().textFields) {
        // With text fields skinned, the colour query is handled by the owner frame.
        return engine->FrameMessage(window->hwnd, message, wParam, lParam);
      }
      break;
    case WM_COMMAND:
      if (engine->Settings().skinChildren && engine->Settings().textFields) {
        const UINT code = HIWORD(wParam);
        if (code == EN_CHANGE || code == EN_UPDATE || code == EN_HSCROLL || code == EN_VSCROLL) {
          const LRESULT result = PassOn(hwnd, message, wParam, lParam);
          // lParam is the edit child that sent the notification, and it is repainted after the old
          // procedure has handled it.
          InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, TRUE);
          return result;
        }
      }
      break;
    case CB_GETCURSEL:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
      // These reads return straight from the old procedure and skip the selection check below.
      return PassOn(hwnd, message, wParam, lParam);
    default:
      break;
  }
  const LRESULT result = PassOn(hwnd, message, wParam, lParam);
  // A new selection (by the program, a key or the list) shows at once, however the old
  // procedure meant to paint it.
  if (IsWindow(hwnd) && RecordFor<ComboBoxRecord>(hwnd) == record && ReadSelection(hwnd, *record)) RedrawComboBox(hwnd);
  return result;
}

}  // namespace skin
