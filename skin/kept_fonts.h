#pragma once
// The GDI+ fonts and string formats a skinned window draws its texts with, made at the first
// drawing that needs them and kept with the window: a font and its family cost the system a
// search through the installed faces every time they are made.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "draw/font.h"

namespace skin {

class KeptFonts {
 public:
  // Null when no font of that face can be made.
  const draw::Font* Get(const std::string& face, int size, int style, draw::Unit unit);
  // Centred both ways, and near-left centred vertically.
  const draw::StringFormat& Centred();
  const draw::StringFormat& LeftCentred();

 private:
  using Key = std::tuple<std::string, int, int, int>;
  std::map<Key, std::unique_ptr<draw::Font>> fonts_;
  std::unique_ptr<draw::StringFormat> centred_, leftCentred_;
};

}  // namespace skin
