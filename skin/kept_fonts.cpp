/*
 * Fonts are kept in a map keyed by face, size, style and unit, made on the first request and
 * handed out as pointers. The two string formats are made on first use and returned by reference.
 */
#include "skin/kept_fonts.h"

#include "skin/skin_engine.h"

namespace skin {
namespace {

std::unique_ptr<draw::StringFormat> Format(draw::StringAlignment alignment) {
  auto format = std::make_unique<draw::StringFormat>(0);
  format->SetAlignment(alignment);
  format->SetLineAlignment(draw::kAlignCenter);
  return format;
}

}  // namespace

const draw::Font* KeptFonts::Get(const std::string& face, int size, int style, draw::Unit unit) {
  std::unique_ptr<draw::Font>& font = fonts_[Key{face, size, style, unit}];
  if (!font) {
    const draw::FontFamily family = FamilyFor(face);
    font = std::make_unique<draw::Font>(family, static_cast<float>(size), style, unit);
  }
  // A font that failed to build stays in the map, so later calls with the same key return null
  // again without trying to make it.
  return *font ? font.get() : nullptr;
}

const draw::StringFormat& KeptFonts::Centred() {
  if (!centred_) centred_ = Format(draw::kAlignCenter);
  return *centred_;
}

const draw::StringFormat& KeptFonts::LeftCentred() {
  if (!leftCentred_) leftCentred_ = Format(draw::kAlignNear);
  return *leftCentred_;
}

}  // namespace skin
