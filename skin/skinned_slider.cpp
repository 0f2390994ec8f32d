/*
 * Paints trackbars over the background behind them. It draws an optional rounded frame, the
 * channel, an outline of the selection range and a round knob that grows while hovered. The style
 * is decoded into the record at attach. DrawSlider reads the channel, thumb, range and selection
 * from the control by message. SliderProcedure tracks hover to switch the knob's size, redraws on
 * move, focus, text and non-client paint, and passes on every message except WM_ERASEBKGND and
 * WM_PAINT.
 */
#include "skin/skinned_slider.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "draw/graphics.h"
#include "skin/colour.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"

namespace skin {
namespace {

bool AcceptsAny(HWND, LONG_PTR) { return true; }

std::unique_ptr<ControlRecord> MakeRecord() { return std::make_unique<SliderRecord>(); }

void Attached(HWND hwnd, ControlRecord& base) {
  DecodeSliderStyle(GetWindowLongPtrA(hwnd, GWL_STYLE), static_cast<SliderRecord&>(base));
  InvalidateRect(hwnd, nullptr, FALSE);
}

// A gradient along the slider's cross axis: top to bottom, or left to right when vertical.
draw::LinearGradientBrush Across(bool vertical, const RECT& r, std::uint32_t from, std::uint32_t to) {
  const auto left = static_cast<float>(r.left), top = static_cast<float>(r.top);
  // A horizontal slider's gradient runs from the top edge to the bottom edge, and a vertical one's
  // from the left edge to the right edge.
  const draw::PointF end = vertical ? draw::PointF{static_cast<float>(r.right), top} : draw::PointF{left, static_cast<float>(r.bottom)};
  return draw::LinearGradientBrush({left, top}, end, from, to, draw::kWrapTileFlipXY);
}

// x (or y) of a position along the channel, where the thumb's centre would stand.
float PositionAt(HWND hwnd, const RECT& channel, const RECT& thumb, bool vertical, LRESULT position) {
  const LRESULT low = SendMessageA(hwnd, TBM_GETRANGEMIN, 0, 0), high = SendMessageA(hwnd, TBM_GETRANGEMAX, 0, 0);
  // Half the thumb is kept clear at each end. With a channel from 8 to 108, a 10-pixel thumb and
  // range 0 to 100, position 50 gives 13 + 90 × 50 / 100 = 58. An empty or inverted range gives
  // the start.
  const float half = static_cast<float>(vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left) / 2;
  const float start = static_cast<float>(vertical ? channel.top : channel.left) + half;
  const float length = static_cast<float>(vertical ? channel.bottom - channel.top : channel.right - channel.left) - 2 * half;
  if (high <= low) return start;
  return start + length * static_cast<float>(std::clamp(position, low, high) - low) / static_cast<float>(high - low);
}

}  // namespace

void DecodeSliderStyle(LONG_PTR style, SliderRecord& record) {
  record.vertical = (style & TBS_VERT) != 0;
  // TBS_NOTICKS wins over every placement, and TBS_BOTH wins over TBS_TOP. With none of them set,
  // the ticks sit bottom or right.
  if (style & TBS_NOTICKS) {
    record.ticks = TickPlacement::kNone;
  } else if (style & TBS_BOTH) {
    record.ticks = TickPlacement::kBoth;
  } else if (style & TBS_TOP) {
    record.ticks = TickPlacement::kTopOrLeft;
  } else {
    record.ticks = TickPlacement::kBottomOrRight;
  }
  record.selectionRange = (style & TBS_ENABLESELRANGE) != 0;
}

std::vector<ChildKind> SliderKinds() {
  return {ChildKind{ControlKind::kSliders, TRACKBAR_CLASSA, &AcceptsAny, &SliderProcedure, &MakeRecord, &Attached}};
}

void DrawSlider(HWND hwnd, HDC dc) {
  SkinEngine* engine = SkinEngine::Current();
  SliderRecord* record = RecordFor<SliderRecord>(hwnd);
  if (!engine || !record) return;
  auto surface = engine->BackgroundBehind(hwnd);
  if (!surface) return;
  const auto w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
  const bool vertical = record->vertical;
  {
    PixelCanvas canvas(*surface);
    draw::Graphics& graphics = canvas.Graphics();
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    // The frame and its gradient fill are drawn only with the accent switch on.
    if (engine->Settings().accentSwitch) {
      draw::Pen frame(ToArgb(0, 30), 1);
      graphics.DrawPath(frame, RoundedRectanglePath(0, 0, w - 1, h - 1, 5));
      const RECT inner{1, 1, surface->width - 2, surface->height - 2};
      graphics.FillPath(Across(vertical, inner, ToArgb(0xFFFFFF, 160), ToArgb(0, 30)),
                        RoundedRectanglePath(1, 1, w - 3, h - 3, 3));
    }

    RECT channel{};
    SendMessageA(hwnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The control reports a vertical channel as if it lay horizontally.
    if (vertical) channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    graphics.FillPath(Across(vertical, channel, ToArgb(0, 50), ToArgb(0, 30)),
                      RoundedRectanglePath(static_cast<float>(channel.left), static_cast<float>(channel.top),
                                           static_cast<float>(channel.right - channel.left),
                                           static_cast<float>(channel.bottom - channel.top), 1));

    RECT thumb{};
    SendMessageA(hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    if (record->selectionRange) {
      const LRESULT start = SendMessageA(hwnd, TBM_GETSELSTART, 0, 0), end = SendMessageA(hwnd, TBM_GETSELEND, 0, 0);
      // A selection is outlined only when its end lies past its start.
      if (end > start) {
        const float from = PositionAt(hwnd, channel, thumb, vertical, start), to = PositionAt(hwnd, channel, thumb, vertical, end);
        const draw::RectF range = vertical ? draw::RectF{static_cast<float>(channel.left), from,
                                                         static_cast<float>(channel.right - channel.left - 1), to - from}
                                           : draw::RectF{from, static_cast<float>(channel.top), to - from,
                                                         static_cast<float>(channel.bottom - channel.top - 1)};
        draw::Pen pen(ToArgb(0xFFFFFF, 160), 1);
        graphics.DrawRectangle(pen, range);
      }
    }

    // The knob is 11 across while hovered and 4 otherwise. It is moved down, or right when
    // vertical, by 1 for ticks on both sides, by 2 for ticks on top or left, and not at all
    // otherwise.
    const float size = record->hot ? 11.0f : 4.0f;
    const float lean = record->ticks == TickPlacement::kBoth ? 1.0f : record->ticks == TickPlacement::kTopOrLeft ? 2.0f : 0.0f;
    float cx = static_cast<float>(thumb.left + thumb.right) / 2, cy = static_cast<float>(thumb.top + thumb.bottom) / 2;
    (vertical ? cx : cy) += lean;
    const draw::RectF knob{cx - size / 2, cy - size / 2, size, size};
    draw::GraphicsPath ellipse(draw::kFillAlternate);
    ellipse.AddEllipse(knob);
    draw::SolidBrush white(ToArgb(0xFFFFFF, 255));
    graphics.FillPath(white, ellipse);
    draw::LinearGradientBrush shade({knob.x, knob.y}, {knob.x, knob.y + size}, ToArgb(0xFFFFFF, 0), ToArgb(0, 90),
                                    draw::kWrapTileFlipXY);
    graphics.FillPath(shade, ellipse);
    draw::Pen outline(ToArgb(0, 50), 1);
    graphics.DrawPath(outline, ellipse);
  }
  BitBlt(dc, 0, 0, surface->width, surface->height, surface->dc.Get(), 0, 0, SRCCOPY);
}

void RedrawSlider(HWND hwnd) {
  // A client-area DC, unlike the combo box's whole-window one.
  WindowDc dc(hwnd);
  if (dc.Get()) DrawSlider(hwnd, dc.Get());
}

LRESULT CALLBACK SliderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SliderRecord* record = RecordFor<SliderRecord>(hwnd);
  if (!record) return PassOn(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&track);
      // Only the change of look is drawn here; a drag repaints through WM_PAINT.
      if (!record->hot) {
        record->hot = true;
        RedrawSlider(hwnd);
      }
      break;
    }
    case WM_MOUSELEAVE:
      record->hot = false;
      RedrawSlider(hwnd);
      break;
    case WM_MOVE:
      RedrawSlider(hwnd);
      break;
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_PAINT: {
      {
        PaintScope paint(hwnd);
        DrawSlider(hwnd, paint.Get());
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_NCPAINT:
      // Redrawn before the old procedure runs, and the message is then passed on below.
      RedrawSlider(hwnd);
      break;
    default:
      break;
  }
  return PassOn(hwnd, message, wParam, lParam);
}

}  // namespace skin
