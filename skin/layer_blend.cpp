#include "skin/layer_blend.h"

namespace skin {
namespace {

// One channel of `below` under a premultiplied one of `above` with alpha `alpha`, rounded.
std::uint32_t Over(std::uint32_t above, std::uint32_t below, std::uint32_t alpha) {
  const std::uint32_t kept = below * (255 - alpha) + 128;
  return above + ((kept + (kept >> 8)) >> 8);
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

}  // namespace skin
