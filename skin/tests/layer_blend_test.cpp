#include "skin/layer_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace skin {
namespace {

TEST(LayerBlend, EachPixelCoversTheOneBelowByItsAlpha) {
  const struct {
    std::uint32_t layer, below, expected;
  } cases[] = {
      {0x00000000u, 0xFF123456u, 0xFF123456u},  // transparent: the pixel below stays
      {0xFF102030u, 0xFF123456u, 0xFF102030u},  // opaque: the layer's pixel
      {0x80800000u, 0xFF0000FFu, 0xFF80007Fu},  // half-covering red over blue: each channel mixed
      {0x40404040u, 0xFFFFFFFFu, 0xFFFFFFFFu},  // a quarter of white over white stays white
      {0x80000000u, 0xFFC8C8C8u, 0xFF646464u},  // half-covering black halves the light below
  };
  for (const auto& c : cases) {
    std::uint32_t pixel = c.below;
    BlendLayer({&pixel, 1, 1, 1}, 0, 0, &c.layer, 1, 1);
    EXPECT_EQ(pixel, c.expected) << std::hex << c.layer << " over " << c.below;
  }
}

TEST(LayerBlend, OnlyTheLayersAreaOfTheTargetChanges) {
  // A 2 x 2 opaque layer laid at the second column of a 4 x 3 target whose rows are 4 apart.
  std::vector<std::uint32_t> target(12, 0xFF000000u);
  const std::vector<std::uint32_t> layer(4, 0xFFFFFFFFu);
  BlendLayer({target.data(), 4, 4, 3}, 1, 0, layer.data(), 2, 2);
  const std::vector<std::uint32_t> expected{0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u,
                                            0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u,
                                            0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  EXPECT_EQ(target, expected);
}

TEST(LayerBlend, WhatFallsOutsideTheTargetsAreaIsLeftOut) {
  // A 3 x 3 opaque layer of the pixel values 1 to 9 placed at (-1, -1) of a 3 x 3 target whose
  // area is its top left 2 x 2: the layer's pixels 5, 6, 8 and 9 land at (0, 0) to (1, 1).
  std::vector<std::uint32_t> target(9, 0u);
  std::vector<std::uint32_t> layer;
  for (std::uint32_t i = 1; i <= 9; ++i) layer.push_back(0xFF000000u | i);
  BlendLayer({target.data(), 3, 2, 2}, -1, -1, layer.data(), 3, 3);
  const std::vector<std::uint32_t> expected{0xFF000005u, 0xFF000006u, 0u, 0xFF000008u, 0xFF000009u, 0u, 0u, 0u, 0u};
  EXPECT_EQ(target, expected);
  // Wholly outside: nothing changes.
  BlendColour({target.data(), 3, 2, 2}, 2, 0, 3, 3, 0xFFFFFFFFu);
  BlendColour({target.data(), 3, 2, 2}, -3, 0, 3, 3, 0xFFFFFFFFu);
  EXPECT_EQ(target, expected);
}

TEST(LayerBlend, AColourCoversARectangleByItsAlpha) {
  // White at alpha 100 over a 3 x 2 block of a 4-wide target: each channel c becomes
  // c + (255 - c) * 100 / 255, rounded (0x20 -> 119, 0x40 -> 139, 0x60 -> 158).
  std::vector<std::uint32_t> target(8, 0xFF204060u);
  BlendColour({target.data(), 4, 4, 2}, 0, 0, 3, 2, 0x64FFFFFFu);
  const std::uint32_t mixed = 0xFF778B9Eu;
  const std::vector<std::uint32_t> expected{mixed, mixed, mixed, 0xFF204060u, mixed, mixed, mixed, 0xFF204060u};
  EXPECT_EQ(target, expected);
}

TEST(LayerBlend, AMaskLaysItsColourByEachPixelsCoverage) {
  // The colour's alpha scaled by the coverage, rounded: 150 at coverage 128 is 75.
  const struct {
    std::uint32_t colour, coverage, below, expected;
  } cases[] = {
      {0xFF102030u, 0x00, 0xFFABCDEFu, 0xFFABCDEFu},
      {0xFF102030u, 0xFF, 0xFFABCDEFu, 0xFF102030u},
      {0x96FFFFFFu, 0x80, 0xFF000000u, 0xFF4B4B4Bu},
      {0x96000000u, 0xFF, 0xFFFFFFFFu, 0xFF696969u},
  };
  for (const auto& c : cases) {
    std::uint32_t target = c.below;
    const std::uint32_t mask = c.coverage * 0x01010101u;
    BlendMask({&target, 1, 1, 1}, 0, 0, &mask, 1, 1, c.colour);
    EXPECT_EQ(target, c.expected) << std::hex << c.colour << " at " << c.coverage;
  }
  // A 3 x 2 mask laid at the second column of a 4-wide target whose area is 3 wide: the mask's
  // last column falls outside it.
  std::vector<std::uint32_t> target(8, 0xFF000000u);
  const std::vector<std::uint32_t> mask{0xFF000000u, 0x00000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  BlendMask({target.data(), 4, 3, 2}, 1, 0, mask.data(), 3, 2, 0xFFFFFFFFu);
  const std::vector<std::uint32_t> expected{0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u,
                                            0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace skin
