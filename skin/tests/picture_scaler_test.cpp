#include "skin/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace skin {
namespace {

std::vector<std::uint32_t> Scaled(const std::vector<std::uint32_t>& pixels, int width, int height, int targetWidth,
                                  int targetHeight) {
  const PictureScaler scaler(pixels.data(), width, height, targetWidth, targetHeight);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(targetWidth) * targetHeight);
  for (int y = 0; y < targetHeight; ++y) scaler.Row(y, 0, targetWidth, out.data() + static_cast<std::size_t>(y) * targetWidth);
  return out;
}

TEST(PictureScaler, TheSameSizeCopiesEveryPixel) {
  std::vector<std::uint32_t> pixels(7 * 5);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507);
  EXPECT_EQ(Scaled(pixels, 7, 5, 7, 5), pixels);
}

TEST(PictureScaler, StretchingBlendsNeighboursChannelByChannel) {
  // Two pixels stretched to four: the outer ones keep their colour, the inner ones lie a quarter
  // of the way from their nearer neighbour, each channel (alpha too) on its own.
  const std::vector<std::uint32_t> pair{0xFF000000u, 0x7FFF8040u};
  const std::vector<std::uint32_t> row = Scaled(pair, 2, 1, 4, 1);
  EXPECT_EQ(row[0], 0xFF000000u);
  EXPECT_EQ(row[1], 0xDF402010u);  // 3/4 of the first, 1/4 of the second
  EXPECT_EQ(row[2], 0x9FBF6030u);
  EXPECT_EQ(row[3], 0x7FFF8040u);
  // The same along the rows.
  const std::vector<std::uint32_t> column = Scaled(pair, 1, 2, 1, 4);
  EXPECT_EQ(column, row);
}

TEST(PictureScaler, APartOfARowMatchesTheWholeRow) {
  std::vector<std::uint32_t> pixels(6 * 6);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0B0C);
  const std::vector<std::uint32_t> whole = Scaled(pixels, 6, 6, 9, 10);
  const PictureScaler scaler(pixels.data(), 6, 6, 9, 10);
  std::uint32_t part[4] = {};
  scaler.Row(7, 3, 7, part);
  for (int x = 3; x < 7; ++x) EXPECT_EQ(part[x - 3], whole[7 * 9 + x]) << x;
}

}  // namespace
}  // namespace skin
