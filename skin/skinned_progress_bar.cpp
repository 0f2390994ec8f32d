/*
 * Paints progress bars over the background behind the control. It draws a rounded translucent
 * groove and frame, filled in the accent colour for the done share read from the control.
 * ProgressBarProcedure paints in WM_PAINT and skips erasing. After any message that moves the
 * position or changes the range, it invalidates the control so the next WM_PAINT shows the new
 * share. No record is made for a progress bar, so whether it is handled rests on the engine's
 * lookup by kind.
 */
#include "skin/skinned_progress_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "draw/graphics.h"
#include "skin/colour.h"
#include "skin/rounded_shapes.h"

namespace skin {
namespace {

bool AcceptsAny(HWND, LONG_PTR) { return true; }

void Attached(HWND hwnd, ControlRecord&) { InvalidateRect(hwnd, nullptr, FALSE); }

// The done share, 0 to 1.
float Done(HWND hwnd) {
  PBRANGE range{};
  SendMessageA(hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const auto position = static_cast<int>(SendMessageA(hwnd, PBM_GETPOS, 0, 0));
  // With range 0 to 200 and position 50 the share is 0.25. Positions outside the range are
  // clamped, and an empty or inverted range gives 0.
  if (range.iHigh <= range.iLow) return 0;
  return std::clamp(static_cast<float>(position - range.iLow) / static_cast<float>(range.iHigh - range.iLow), 0.0f, 1.0f);
}

}  // namespace

std::vector<ChildKind> ProgressBarKinds() {
  return {ChildKind{ControlKind::kProgressBars, PROGRESS_CLASSA, &AcceptsAny, &ProgressBarProcedure, nullptr, &Attached}};
}

void DrawProgressBar(HWND hwnd, HDC dc) {
  SkinEngine* engine = SkinEngine::Current();
  if (!engine || !engine->RecordOf(hwnd, ControlKind::kProgressBars)) return;
  auto surface = engine->BackgroundBehind(hwnd);
  if (!surface) return;
  const auto w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
  const bool vertical = (GetWindowLongPtrA(hwnd, GWL_STYLE) & PBS_VERTICAL) != 0;
  const COLORREF accent = engine->Settings().accent;
  {
    // Drawn straight on the surface's DC, without a pixel canvas.
    draw::Graphics graphics(surface->dc.Get());
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    draw::SolidBrush groove(ToArgb(0xFFFFFF, 160));
    graphics.FillPath(groove, RoundedRectanglePath(1, 1, w - 3, h - 3, 5));
    draw::Pen frame(ToArgb(0, 30), 1);
    graphics.DrawPath(frame, RoundedRectanglePath(0, 0, w - 1, h - 1, 5));

    const float done = Done(hwnd);
    // Filled from the left, or from the bottom when vertical.
    const float length = (vertical ? h - 4 : w - 4) * done;
    // A length under one pixel leaves the groove empty.
    if (length >= 1) {
      const draw::RectF bar = vertical ? draw::RectF{2, h - 2 - length, w - 5, length - 1} : draw::RectF{2, 2, length - 1, h - 5};
      draw::LinearGradientBrush fill({bar.x, bar.y}, {bar.x, bar.y + bar.height}, ToArgb(accent, 150), ToArgb(accent, 255),
                                     draw::kWrapTileFlipXY);
      graphics.FillPath(fill, RoundedRectanglePath(bar.x, bar.y, bar.width, bar.height, 5));
      draw::SolidBrush gloss(ToArgb(0xFFFFFF, 90));
      // The gloss covers the upper half of the bar in both orientations.
      graphics.FillPath(gloss, RoundedRectanglePath(bar.x, bar.y, bar.width, bar.height / 2, 5));
    }
  }
  BitBlt(dc, 0, 0, surface->width, surface->height, surface->dc.Get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK ProgressBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SkinEngine* engine = SkinEngine::Current();
  if (!engine || !engine->RecordOf(hwnd, ControlKind::kProgressBars)) return PassOn(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      // Erasing is skipped, because WM_PAINT copies the whole surface over the control.
      return 1;
    case WM_PAINT: {
      {
        PaintScope paint(hwnd);
        DrawProgressBar(hwnd, paint.Get());
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT result = PassOn(hwnd, message, wParam, lParam);
      // Repainted after the control has taken the change, without erasing.
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    default:
      return PassOn(hwnd, message, wParam, lParam);
  }
}

}  // namespace skin
