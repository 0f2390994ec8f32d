/*
 * Wraps existing DIB bits, with rows width * 4 bytes apart, in a GDI+ bitmap of the format each
 * constructor chooses, and opens a graphics object on it.
 */
#include "skin/pixel_canvas.h"

namespace skin {

PixelCanvas::PixelCanvas(const SkinnedWindow& window) {
  Create(window.backgroundBits, window.backgroundWidth, window.backgroundHeight, draw::kPixelFormat32bppArgb);
}

PixelCanvas::PixelCanvas(const OffscreenSurface& surface) {
  Create(surface.bits, surface.width, surface.height, draw::kPixelFormat32bppRgb);
}

PixelCanvas::PixelCanvas(std::uint32_t* premultiplied, int width, int height) {
  Create(premultiplied, width, height, draw::kPixelFormat32bppPArgb);
}

void PixelCanvas::Create(std::uint32_t* bits, int width, int height, int format) {
  GdiFlush();  // what GDI drew into the bits lands before GDI+ reads them
  // With null bits no bitmap is made, and the graphics object is only made on a valid bitmap.
  if (!bits) return;
  pixels_.Create(width, height, format, width * 4, reinterpret_cast<BYTE*>(bits));
  if (pixels_) graphics_.CreateOnImage(pixels_);
}

}  // namespace skin
