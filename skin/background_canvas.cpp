#include "skin/background_canvas.h"

namespace skin {

BackgroundCanvas::BackgroundCanvas(const SkinnedWindow& window) {
  GdiFlush();  // what GDI drew into the bits lands before GDI+ reads them
  if (!window.backgroundBits) return;
  pixels_.Create(window.backgroundWidth, window.backgroundHeight, draw::kPixelFormat32bppArgb, window.backgroundWidth * 4,
                 reinterpret_cast<BYTE*>(window.backgroundBits));
  if (pixels_) graphics_.CreateOnImage(pixels_);
}

}  // namespace skin
