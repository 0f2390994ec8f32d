#include "skin/layer_blend.h"

#include <algorithm>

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

// Calls `row(to, from, count)` for each row of a width x height drawing at (x, y) that lies
// inside the target's area: `to` its first pixel there, `from` the index of the drawing's pixel
// that lands on it, `count` how many of the row's pixels lie inside.
template <typename Row>
void EachRowInside(const PixelArea& target, int x, int y, int width, int height, Row row) {
  const int left = std::max(x, 0), right = std::min(x + width, target.width);
  const int top = std::max(y, 0), bottom = std::min(y + height, target.height);
  if (right <= left) return;
  for (int line = top; line < bottom; ++line) {
    row(target.bits + static_cast<std::size_t>(line) * target.stride + left,
        static_cast<std::size_t>(line - y) * width + (left - x), right - left);
  }
}

}  // namespace

void BlendLayer(const PixelArea& target, int x, int y, const std::uint32_t* layer, int width, int height) {
  EachRowInside(target, x, y, width, height, [&](std::uint32_t* to, std::size_t from, int count) {
    for (int i = 0; i < count; ++i) to[i] = Over(layer[from + i], to[i]);
  });
}

void BlendColour(const PixelArea& target, int x, int y, int width, int height, std::uint32_t argb) {
  const std::uint32_t premultiplied = Premultiplied(argb, 255);
  EachRowInside(target, x, y, width, height, [&](std::uint32_t* to, std::size_t, int count) {
    for (int i = 0; i < count; ++i) to[i] = Over(premultiplied, to[i]);
  });
}

void BlendMask(const PixelArea& target, int x, int y, const std::uint32_t* mask, int width, int height,
               std::uint32_t argb) {
  EachRowInside(target, x, y, width, height, [&](std::uint32_t* to, std::size_t from, int count) {
    for (int i = 0; i < count; ++i) {
      if (const std::uint32_t coverage = mask[from + i] >> 24) to[i] = Over(Premultiplied(argb, coverage), to[i]);
    }
  });
}

}  // namespace skin
