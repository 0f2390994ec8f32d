#pragma once
// Laying a drawing made over transparency (pixels 0xAARRGGBB, colours premultiplied by their
// alpha), one colour, or one colour through a mask over other pixels: each source pixel covers
// the one below by its alpha. What falls outside the target's area is left out.
#include <cstddef>
#include <cstdint>

namespace skin {

// Pixels 0xAARRGGBB with rows `stride` pixels apart; a blend touches only the `width` x `height`
// rectangle at their top left corner.
struct PixelArea {
  std::uint32_t* bits = nullptr;
  int stride = 0, width = 0, height = 0;
};

// A width x height layer (rows `width` apart) with its top left corner at (x, y) of the target.
void BlendLayer(const PixelArea& target, int x, int y, const std::uint32_t* layer, int width, int height);

// A width x height rectangle at (x, y) of one colour 0xAARRGGBB (not premultiplied), as a
// rectangle filled with it would cover the pixels.
void BlendColour(const PixelArea& target, int x, int y, int width, int height, std::uint32_t argb);

// One colour 0xAARRGGBB (not premultiplied) through a width x height mask (rows `width` apart) at
// (x, y): the alpha of each mask pixel is how much of the colour covers the pixel below, as a
// drawing in that colour with that coverage would.
void BlendMask(const PixelArea& target, int x, int y, const std::uint32_t* mask, int width, int height,
               std::uint32_t argb);

}  // namespace skin
