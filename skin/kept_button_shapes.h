#pragma once
// The shapes of the push-button looks (base, gloss, outline, glow, press) drawn over
// transparency once per size, state and accent colour and kept with the window: a button's look
// is then its own background with the kept shapes laid over it and its text on top.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "draw/graphics.h"
#include "skin/gdi_handles.h"

namespace skin {

class KeptButtonShapes {
 public:
  struct Key {
    int width = 0, height = 0;
    UINT state = 0;  // the ODS_* bits a look depends on
    COLORREF accent = 0;
    bool operator==(const Key&) const = default;
  };
  // The layer's pixels: colours premultiplied by their alpha, rows `key.width` pixels apart.
  struct Layer {
    Key key;
    Bitmap bitmap;
    std::uint32_t* bits = nullptr;
  };

  // The kept layer of `key`, drawn by `draw` (at 0, 0) the first time; null when no bitmap of
  // that size can be made.
  const Layer* Get(const Key& key, const std::function<void(draw::Graphics&)>& draw);

 private:
  // Enough for every size and state a window's buttons show; the oldest goes first beyond it.
  static constexpr std::size_t kMostKept = 32;
  std::vector<std::unique_ptr<Layer>> layers_;
};

}  // namespace skin
