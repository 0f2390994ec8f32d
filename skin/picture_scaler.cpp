/*
 * Precomputes, for each target column and each target row, two neighbouring source indices and the
 * weight of the second. Row then blends horizontally in the upper and lower source rows and blends
 * those two results vertically. A weight of 0 skips its blend, so a picture scaled to its own size
 * copies its pixels.
 */
#include "skin/picture_scaler.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

// Each channel (from * (256 - weight) + to * weight + 128) / 256, two channels at a time: a
// channel's sum stays below 65,536, inside its 16 bits.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  const auto w = static_cast<std::uint32_t>(weight), keep = 256 - w;
  // Red and blue sit in separate 16-bit halves, so one multiply handles both; after the shift the
  // mask keeps each channel's low byte and drops bits carried in from below.
  const std::uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  // Alpha and green are left unshifted, and the 0xFF00FF00 mask takes each sum's high byte, which
  // puts them back in place.
  const std::uint32_t alphaGreen = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u;
  return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

}  // namespace

std::vector<PictureScaler::Sample> PictureScaler::Samples(int source, int target) {
  std::vector<Sample> samples(static_cast<std::size_t>(std::max(target, 0)));
  const double step = target > 0 ? static_cast<double>(source) / target : 0;
  for (int i = 0; i < target; ++i) {
    // The centre of target pixel i lands at (i + 0.5) * step - 0.5 and is clamped to the picture.
    // With source 4, target 8 and i = 3: step 0.5, at 1.25, first 1, second 2, weight 64.
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(source - 1));
    const int first = static_cast<int>(at);
    const int weight = static_cast<int>(std::lround((at - first) * 256));
    // At the last source index both neighbours are the same pixel, so the edge pixel is repeated.
    samples[static_cast<std::size_t>(i)] = {first, std::min(first + 1, source - 1), weight};
  }
  return samples;
}

PictureScaler::PictureScaler(const std::uint32_t* pixels, int width, int height, int targetWidth, int targetHeight)
    : pixels_(pixels), width_(width), columns_(Samples(width, targetWidth)), rows_(Samples(height, targetHeight)) {}

void PictureScaler::Row(int y, int left, int right, std::uint32_t* out) const {
  const Sample& row = rows_[static_cast<std::size_t>(y)];
  const std::uint32_t* upper = pixels_ + static_cast<std::size_t>(row.first) * width_;
  const std::uint32_t* lower = pixels_ + static_cast<std::size_t>(row.second) * width_;
  for (int x = left; x < right; ++x) {
    const Sample& column = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t top = column.weight ? Blend(upper[column.first], upper[column.second], column.weight)
                                            : upper[column.first];
    if (row.weight == 0) {
      *out++ = top;
      continue;
    }
    const std::uint32_t bottom = column.weight ? Blend(lower[column.first], lower[column.second], column.weight)
                                               : lower[column.first];
    *out++ = Blend(top, bottom, row.weight);
  }
}

}  // namespace skin
