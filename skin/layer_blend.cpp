#include "skin/layer_blend.h"

namespace skin {
namespace {

// `value` * `alpha` / 255, rounded.
std::uint32_t Scaled(std::uint32_t value, std::uint32_t alpha) {
  const std::uint32_t product = value * alpha + 128;
  return (product + (product >> 8)) >> 8;
}

// The pixel `below` under the premultiplied pixel `above`, each channel rounded.
std::uint32_t Over(std::uint32_t above, std::uint32_t below) {
  const std::uint32_t alpha = above >> 24;
  if (alpha == 0) return below;
  if (alpha == 255) return above;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= (((above >> shift) & 0xFF) + Scaled((below >> shift) & 0xFF, 255 - alpha)) << shift;
  }
  return out;
}

// `argb` (not premultiplied) at `alpha` of its own alpha, premultiplied.
std::uint32_t Premultiplied(std::uint32_t argb, std::uint32_t alpha) {
  alpha = Scaled(argb >> 24, alpha);
  std::uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) out |= Scaled((argb >> shift) & 0xFF, alpha) << shift;
  return out;
}

}  // namespace

void BlendLayer(std::uint32_t* target, std::size_t targetStride, const std::uint32_t* layer, std::size_t layerStride,
                int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* to = target + static_cast<std::size_t>(y) * targetStride;
    const std::uint32_t* from = layer + static_cast<std::size_t>(y) * layerStride;
    for (int x = 0; x < width; ++x) to[x] = Over(from[x], to[x]);
  }
}

void BlendColour(std::uint32_t* target, std::size_t targetStride, std::uint32_t argb, int width, int height) {
  const std::uint32_t premultiplied = Premultiplied(argb, 255);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* to = target + static_cast<std::size_t>(y) * targetStride;
    for (int x = 0; x < width; ++x) to[x] = Over(premultiplied, to[x]);
  }
}

void BlendMask(std::uint32_t* target, std::size_t targetStride, const std::uint32_t* mask, std::size_t maskStride,
               std::uint32_t argb, int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* to = target + static_cast<std::size_t>(y) * targetStride;
    const std::uint32_t* from = mask + static_cast<std::size_t>(y) * maskStride;
    for (int x = 0; x < width; ++x) {
      if (const std::uint32_t coverage = from[x] >> 24) to[x] = Over(Premultiplied(argb, coverage), to[x]);
    }
  }
}

}  // namespace skin
