#pragma once
// Stretches a picture of 0xAARRGGBB pixels to another size, row by row, with bilinear weights
// (pixel centres mapped onto pixel centres). A picture of the target's own size comes out
// unchanged.
#include <cstdint>
#include <vector>

namespace skin {

class PictureScaler {
 public:
  PictureScaler(const std::uint32_t* pixels, int width, int height, int targetWidth, int targetHeight);

  // Writes target row `y`, columns [left, right), to `out` (which points at column `left`).
  void Row(int y, int left, int right, std::uint32_t* out) const;

 private:
  struct Sample {
    int first, second;  // neighbouring source columns (or rows)
    int weight;         // of the second, out of 256
  };
  static std::vector<Sample> Samples(int source, int target);

  const std::uint32_t* pixels_;
  int width_;
  std::vector<Sample> columns_, rows_;
};

}  // namespace skin
