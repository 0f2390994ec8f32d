/*
 * Returns the kept layer whose key equals `key`; otherwise draws a new one with the caller's
 * callback, anti-aliased over transparency, and keeps it.
 */
#include "skin/kept_button_shapes.h"

#include "skin/pixel_canvas.h"

namespace skin {

const KeptButtonShapes::Layer* KeptButtonShapes::Get(const Key& key, const std::function<void(draw::Graphics&)>& draw) {
  for (const auto& layer : layers_) {
    if (layer->key == key) return layer.get();
  }
  if (key.width <= 0 || key.height <= 0) return nullptr;
  auto layer = std::make_unique<Layer>();
  layer->key = key;
  layer->bitmap = CreateArgbBitmap(key.width, key.height, &layer->bits);  // all transparent
  if (!layer->bits) return nullptr;
  {
    PixelCanvas canvas(layer->bits, key.width, key.height);
    canvas.Graphics().SetSmoothingMode(draw::kSmoothingAntiAlias);
    draw(canvas.Graphics());
  }
  // At 32 layers the oldest, which is first in the vector, is erased before the new one is
  // appended.
  if (layers_.size() == kMostKept) layers_.erase(layers_.begin());
  layers_.push_back(std::move(layer));
  return layers_.back().get();
}

}  // namespace skin
