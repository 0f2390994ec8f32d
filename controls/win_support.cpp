/*
 * Shared Win32 helpers for the unit controls: fonts built from stored logical-font fields, shown
 * colours, and conversions between runtime value cells and stored data (text, byte sets and a
 * 60-byte font block in LOGFONTA's field order). It also creates child windows and rewrites their
 * border styles. A painted window class hands WM_PAINT and WM_PRINTCLIENT to a Painter kept in the
 * window's user data. SetPainter installs that Painter, and RegisterPaintedClass must have
 * succeeded before such a window is made.
 */
#include "controls/win_support.h"

#include <cstring>

#include "controls/frame_rules.h"
#include "runtime/wide_text_win.h"

namespace controls {

// An empty font value leaves no font, so Get returns DEFAULT_GUI_FONT. lstrcpynA cuts the face to
// LF_FACESIZE - 1 characters plus a terminator, and a failed CreateFontIndirectA also falls back
// to the default font.
UnitFont::UnitFont(const forms::FontValue& font) {
  if (!font) return;
  LOGFONTA log{};
  log.lfHeight = font->height;
  log.lfWidth = font->width;
  log.lfEscapement = font->escapement;
  log.lfOrientation = font->orientation;
  log.lfWeight = font->weight;
  log.lfItalic = font->italic;
  log.lfUnderline = font->underline;
  log.lfStrikeOut = font->strikeOut;
  log.lfCharSet = font->charset;
  log.lfOutPrecision = font->outPrecision;
  log.lfClipPrecision = font->clipPrecision;
  log.lfQuality = font->quality;
  log.lfPitchAndFamily = font->pitchAndFamily;
  lstrcpynA(log.lfFaceName, font->FaceName().c_str(), LF_FACESIZE);
  font_.Reset(CreateFontIndirectA(&log));
}

HFONT UnitFont::Get() const {
  return font_.Get() ? font_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The default colour shows as the button face; any other value keeps its low 24 bits, so
// 0x02FF8000 shows as 0xFF8000.
COLORREF ShownColour(std::uint32_t colour) {
  return colour == forms::kDefaultColour ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour & 0xFFFFFF);
}

// The executable's own instance, which the window classes here are registered under and the
// windows are created with.
HINSTANCE ModuleInstance() { return GetModuleHandleA(nullptr); }

runtime::Value IntegerValue(std::int32_t value) { return runtime::Value::Adopt(runtime::ValueCell::Integer(value)); }
runtime::Value BoolValue(bool value) { return runtime::Value::Adopt(runtime::ValueCell::Bool(value)); }
runtime::Value TextResult(std::string_view text) { return runtime::Value(runtime::TextValue(text)); }
// An empty span becomes a byte-set cell with a null block rather than a zero-length set.
runtime::Value BytesResult(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return runtime::Value::Adopt(runtime::ValueCell::ByteSet(nullptr));
  return runtime::Value(runtime::ByteSet(bytes));
}

// A null pointer reads as empty text; otherwise the text runs to its first NUL.
std::string TextOf(const runtime::ValueCell& value) {
  const auto* text = static_cast<const char*>(value.Pointer());
  return text ? std::string(text) : std::string();
}

forms::ByteValue BytesOf(const runtime::ValueCell& value) {
  const runtime::ByteSetRef bytes = runtime::ByteSetRef::FromBlock(value.Pointer());
  return forms::ByteValue(bytes.data(), bytes.data() + bytes.size());
}

namespace {
// Five 32-bit numbers fill bytes 0 to 19 and eight byte fields fill 20 to 27. The face starts at
// byte 28, leaving 60 - 28 = 32 bytes for it.
constexpr std::size_t kLogFontSize = 60;
}

// The block starts zeroed, so any face bytes past the stored face stay zero; the numbers are
// copied in the machine's byte order.
runtime::Value FontResult(const forms::FontValue& font) {
  if (!font) return BytesResult({});
  std::uint8_t bytes[kLogFontSize]{};
  const std::int32_t numbers[5] = {font->height, font->width, font->escapement, font->orientation, font->weight};
  std::memcpy(bytes, numbers, sizeof numbers);
  const std::uint8_t small[8] = {font->italic, font->underline, font->strikeOut, font->charset,
                                 font->outPrecision, font->clipPrecision, font->quality, font->pitchAndFamily};
  std::memcpy(bytes + 20, small, sizeof small);
  std::memcpy(bytes + 28, font->face.data(), font->face.size());
  return BytesResult(bytes);
}

// Any block that is not exactly 60 bytes, an empty one included, gives no font, which UnitFont
// then turns into the default GUI font.
forms::FontValue FontOf(const runtime::ValueCell& value) {
  const forms::ByteValue bytes = BytesOf(value);
  if (bytes.size() != kLogFontSize) return std::nullopt;
  forms::LogFont font;
  std::int32_t numbers[5];
  std::memcpy(numbers, bytes.data(), sizeof numbers);
  font.height = numbers[0];
  font.width = numbers[1];
  font.escapement = numbers[2];
  font.orientation = numbers[3];
  font.weight = numbers[4];
  font.italic = bytes[20];
  font.underline = bytes[21];
  font.strikeOut = bytes[22];
  font.charset = bytes[23];
  font.outPrecision = bytes[24];
  font.clipPrecision = bytes[25];
  font.quality = bytes[26];
  font.pitchAndFamily = bytes[27];
  std::memcpy(font.face.data(), bytes.data() + 28, font.face.size());
  return font;
}

// The buffer has room for the terminator, and the string is cut to the count actually copied,
// which can be less than the length first reported.
std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// Position and width come from the stored geometry, but the height comes from the caller. The
// control id is passed as the child's HMENU, so the control's notifications carry it.
HWND CreateChild(const char* className, const char* text, DWORD style, const UnitCreateContext& context,
                 int height) {
  const forms::Geometry& g = context.record.geometry;
  // Made wide, as the unit's procedure chain is: a system control made narrow would be switched
  // over when the chain is added, a window-server request for each of the board's 250 buttons.
  // The text is converted from the ANSI code page, as the narrow call would convert it.
  return CreateWindowExW(0, runtime::Widen(className).c_str(), runtime::Widen(text).c_str(),
                         WS_CHILD | WS_CLIPSIBLINGS | context.commonStyle | style, g.left, g.top, g.width, height,
                         context.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(context.controlId)),
                         ModuleInstance(), nullptr);
}

// Every edge ex-style and WS_BORDER is cleared before ComputeBorder's choice is set, so switching
// styles leaves no old edge behind. SWP_FRAMECHANGED makes the system recompute and redraw the
// frame while keeping size and place.
void ApplyBorderStyle(HWND window, std::uint32_t style) {
  const BorderBits bits = ComputeBorder(style);
  LONG_PTR ex = GetWindowLongPtrA(window, GWL_EXSTYLE) & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME);
  if (bits.clientEdge) ex |= WS_EX_CLIENTEDGE;
  if (bits.staticEdge) ex |= WS_EX_STATICEDGE;
  if (bits.dialogModalFrame) ex |= WS_EX_DLGMODALFRAME;
  LONG_PTR plain = GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER);
  if (bits.border) plain |= WS_BORDER;
  SetWindowLongPtrA(window, GWL_EXSTYLE, ex);
  SetWindowLongPtrA(window, GWL_STYLE, plain);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// font_ is replaced only after WM_SETFONT, so the font the control still holds stays owned here
// until the control has switched to the new one.
void ChildControl::SetFont(const forms::FontValue& font) {
  UnitFont next(font);
  // A window not on screen is painted whole when it shows: no redraw to ask for now.
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(next.Get()), IsWindowVisible(window_));
  font_ = std::move(next);
}

namespace {

// The Painter is read from the window's user data on each message. With none set, paint requests
// are still validated through BeginPaint and EndPaint, and the window stays blank.
LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* painter = reinterpret_cast<Painter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (painter) painter->Paint(dc, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(window, &client);
      // Printing paints the whole client area into the DC the message supplies.
      if (painter) painter->Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the painter covers the whole area
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

// The static's initialiser registers the class once per process, and a class already registered
// counts as success. CS_HREDRAW and CS_VREDRAW make the whole window repaint on resize.
bool RegisterPaintedClass() {
  static const bool registered = [] {
    WNDCLASSA paintedClass{};
    paintedClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    paintedClass.lpfnWndProc = PaintedProc;
    paintedClass.hInstance = ModuleInstance();
    paintedClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    paintedClass.lpszClassName = kPaintedClass;
    return RegisterClassA(&paintedClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Only the pointer is stored, so the painter must stay alive while the window can paint, or be
// cleared with null first. No erase is requested, since WM_ERASEBKGND does nothing here.
void SetPainter(HWND window, Painter* painter) {
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(painter));
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace controls
