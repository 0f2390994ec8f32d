/*
 * Wraps GDI+ font families, fonts and string formats: each method forwards its arguments to one
 * flat-API command through NativeObject's Create or Call and returns success as a bool. A
 * FontFamily is created first, and its native handle is then passed into Font::Create.
 */
#include "draw/font.h"

#include "runtime/wide_text_win.h"

namespace draw {

bool FontFamily::Create(runtime::TextRef name) {
  const std::wstring wide = runtime::Widen(name);
  // The name is widened to UTF-16 first. The null collection asks GDI+ to look among the installed
  // fonts.
  return NativeObject::Create(commands::kCreateFontFamilyFromName, wide.c_str(), static_cast<GpFontCollection*>(nullptr));
}

bool Font::Create(const FontFamily& family, Real size, int style, Unit unit) {
  return NativeObject::Create(commands::kCreateFont, family.Native(), size, style, static_cast<int>(unit));
}

bool Font::CreateFromDc(HDC dc) { return NativeObject::Create(commands::kCreateFontFromDc, dc); }

bool Font::CreateFromLogfont(HDC dc, const LOGFONTA& logfont) {
  return NativeObject::Create(commands::kCreateFontFromLogfontA, dc, &logfont);
}

bool Font::GetFamily(FontFamily& family) const {
  GpFontFamily* native = nullptr;
  if (!Call(commands::kGetFamily, &native)) return false;
  // The family handle GDI+ returns is handed to `family`, replacing whatever it held.
  family.Reset(native);
  return true;
}

bool Font::GetStyle(int& style) const {
  INT value = 0;
  const bool ok = Call(commands::kGetFontStyle, &value);
  // On failure `style` keeps its old value.
  if (ok) style = value;
  return ok;
}

bool Font::GetSize(Real& size) const { return Call(commands::kGetFontSize, &size); }

bool StringFormat::Create(int flags, LANGID language) {
  return NativeObject::Create(commands::kCreateStringFormat, flags, language);
}

bool StringFormat::SetAlignment(StringAlignment a) { return Call(commands::kSetStringFormatAlign, static_cast<int>(a)); }
bool StringFormat::SetLineAlignment(StringAlignment a) { return Call(commands::kSetStringFormatLineAlign, static_cast<int>(a)); }
bool StringFormat::SetTrimming(StringTrimming t) { return Call(commands::kSetStringFormatTrimming, static_cast<int>(t)); }

}  // namespace draw
