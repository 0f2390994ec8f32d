#pragma once
// The carried pictures a skinned window draws its controls with (the combo box's arrow, the check
// marks), decoded at the first drawing that needs them and kept with the window: a decode from
// the bytes costs the system a search through its registered decoders every time.
#include <map>
#include <memory>

#include "assets/carried_pictures.h"
#include "draw/image.h"

namespace skin {

class KeptPictures {
 public:
  // Null when the picture cannot be decoded.
  const draw::Image* Get(assets::Picture picture);

 private:
  std::map<assets::Picture, std::unique_ptr<draw::Image>> pictures_;
};

}  // namespace skin
