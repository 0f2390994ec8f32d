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
    BlendLayer(&pixel, 1, &c.layer, 1, 1, 1);
    EXPECT_EQ(pixel, c.expected) << std::hex << c.layer << " over " << c.below;
  }
}

TEST(LayerBlend, OnlyTheLayersAreaOfTheTargetChanges) {
  // A 2 x 2 opaque layer laid at the second column of a 4 x 3 target whose rows are 4 apart.
  std::vector<std::uint32_t> target(12, 0xFF000000u);
  const std::vector<std::uint32_t> layer(4, 0xFFFFFFFFu);
  BlendLayer(target.data() + 1, 4, layer.data(), 2, 2, 2);
  const std::vector<std::uint32_t> expected{0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u,
                                            0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u,
                                            0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  EXPECT_EQ(target, expected);
}

TEST(LayerBlend, AColourCoversARectangleByItsAlpha) {
  // White at alpha 100 over a 3 x 2 block of a 4-wide target: each channel c becomes
  // c + (255 - c) * 100 / 255, rounded (0x20 -> 119, 0x40 -> 139, 0x60 -> 158).
  std::vector<std::uint32_t> target(8, 0xFF204060u);
  BlendColour(target.data(), 4, 0x64FFFFFFu, 3, 2);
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
    BlendMask(&target, 1, &mask, 1, c.colour, 1, 1);
    EXPECT_EQ(target, c.expected) << std::hex << c.colour << " at " << c.coverage;
  }
  // A 2 x 2 corner of a mask with rows 3 apart, laid at the second column of a 4-wide target.
  std::vector<std::uint32_t> target(8, 0xFF000000u);
  const std::vector<std::uint32_t> mask{0xFF000000u, 0x00000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  BlendMask(target.data() + 1, 4, mask.data(), 3, 0xFFFFFFFFu, 2, 2);
  const std::vector<std::uint32_t> expected{0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u,
                                            0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace skin
