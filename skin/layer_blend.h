#pragma once
// Laying a drawing made over transparency (pixels 0xAARRGGBB, colours premultiplied by their
// alpha), or one colour, over other pixels: each source pixel covers the one below by its alpha.
#include <cstddef>
#include <cstdint>

namespace skin {

// width x height pixels of `layer` (rows `layerStride` pixels apart) over `target` (rows
// `targetStride` apart).
void BlendLayer(std::uint32_t* target, std::size_t targetStride, const std::uint32_t* layer, std::size_t layerStride,
                int width, int height);

// width x height pixels of `target` (rows `targetStride` apart) under one colour 0xAARRGGBB (not
// premultiplied), as a rectangle filled with it would cover them.
void BlendColour(std::uint32_t* target, std::size_t targetStride, std::uint32_t argb, int width, int height);

// width x height pixels of `target` under one colour 0xAARRGGBB (not premultiplied) through a
// mask: the alpha of each `mask` pixel (rows `maskStride` apart) is how much of the colour covers
// the pixel below, as a drawing in that colour with that coverage would.
void BlendMask(std::uint32_t* target, std::size_t targetStride, const std::uint32_t* mask, std::size_t maskStride,
               std::uint32_t argb, int width, int height);

}  // namespace skin
