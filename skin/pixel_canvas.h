#pragma once
// GDI+ drawing straight into the bits of a DIB: the window's composed background, or a surface a
// look is drawn on. A graphics object on the bitmap's DC would copy the whole area of every
// drawing out of the bitmap and back again.
#include <cstdint>

#include "draw/graphics.h"
#include "draw/image.h"
#include "skin/gdi_handles.h"
#include "skin/skinned_window.h"

namespace skin {

class PixelCanvas {
 public:
  explicit PixelCanvas(const SkinnedWindow& window);
  // The surface's pixels count as opaque, as they do for a graphics object on its DC.
  explicit PixelCanvas(const OffscreenSurface& surface);
  // Pixels with an alpha of their own, colours premultiplied by it: a layer drawn over
  // transparency to be laid over other pixels later.
  PixelCanvas(std::uint32_t* premultiplied, int width, int height);
  draw::Graphics& Graphics() { return graphics_; }

 private:
  void Create(std::uint32_t* bits, int width, int height, int format);
  draw::Bitmap pixels_;      // over the DIB's own bits
  draw::Graphics graphics_;  // goes first, before the bitmap it draws on
};

}  // namespace skin
