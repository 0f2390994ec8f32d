#pragma once
// GDI+ drawing straight into a window's composed background. A graphics object on the
// background's DC would copy the whole area of every drawing out of the bitmap and back again.
#include "draw/graphics.h"
#include "draw/image.h"
#include "skin/skinned_window.h"

namespace skin {

class BackgroundCanvas {
 public:
  explicit BackgroundCanvas(const SkinnedWindow& window);
  draw::Graphics& Graphics() { return graphics_; }

 private:
  draw::Bitmap pixels_;      // over the background's own bits
  draw::Graphics graphics_;  // goes first, before the bitmap it draws on
};

}  // namespace skin
