#include "skin/layer_blend.h"

#include <vector>

namespace skin {
namespace {

// `value` * `alpha` / 255, rounded.
std::uint32_t Scaled(std::uint32_t value, std::uint32_t alpha) {
  const std::uint32_t product = value * alpha + 128;
  return (product + (product >> 8)) >> 8;
}

// One channel of `below` under a premultiplied one of `above` with alpha `alpha`, rounded.
std::uint32_t Over(std::uint32_t above, std::uint32_t below, std::uint32_t alpha) {
  return above + Scaled(below, 255 - alpha);
}

}  // namespace

void BlendLayer(std::uint32_t* target, std::size_t targetStride, const std::uint32_t* layer, std::size_t layerStride,
                int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* to = target + static_cast<std::size_t>(y) * targetStride;
    const std::uint32_t* from = layer + static_cast<std::size_t>(y) * layerStride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t above = from[x];
      const std::uint32_t alpha = above >> 24;
      if (alpha == 0) continue;
      if (alpha == 255) {
        to[x] = above;
        continue;
      }
      const std::uint32_t below = to[x];
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        out |= Over((above >> shift) & 0xFF, (below >> shift) & 0xFF, alpha) << shift;
      }
      to[x] = out;
    }
  }
}

void BlendColour(std::uint32_t* target, std::size_t targetStride, std::uint32_t argb, int width, int height) {
  const std::uint32_t alpha = argb >> 24;
  std::uint32_t premultiplied = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) premultiplied |= Scaled((argb >> shift) & 0xFF, alpha) << shift;
  // One row of the colour serves every line.
  const std::vector<std::uint32_t> row(static_cast<std::size_t>(width > 0 ? width : 0), premultiplied);
  BlendLayer(target, targetStride, row.data(), 0, width, height);
}

}  // namespace skin
