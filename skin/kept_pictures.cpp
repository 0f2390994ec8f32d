/*
 * Decodes each picture on its first request; a failed decode stays kept and keeps returning null.
 */
#include "skin/kept_pictures.h"

namespace skin {

const draw::Image* KeptPictures::Get(assets::Picture picture) {
  std::unique_ptr<draw::Image>& image = pictures_[picture];
  if (!image) {
    image = std::make_unique<draw::Image>();
    image->LoadFromBytes(assets::Carried(picture));
  }
  return *image ? image.get() : nullptr;
}

}  // namespace skin
