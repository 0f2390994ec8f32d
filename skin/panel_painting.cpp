/*
 * Paints a panel into an offscreen copy of the background behind it, then copies that to the
 * panel's DC. Over the background it draws a darker outer and a lighter inner rounded outline, and
 * a group box also gets its caption; a group box's outlines start 5 pixels down.
 */
#include "skin/panel_painting.h"

#include <string_view>

#include "draw/graphics.h"
#include "skin/colour.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/skin_engine.h"
#include "skin/window_properties.h"

namespace skin {
namespace {

void Outline(draw::Graphics& graphics, float x, float y, float w, float h, float r, std::uint32_t argb) {
  draw::GraphicsPath path(draw::kFillAlternate);
  AddRoundedRectangle(path, x, y, w, h, r);
  draw::Pen pen(argb, 1);
  graphics.DrawPath(pen, path);
}

void DrawCaption(draw::Graphics& graphics, HWND panel, const PanelRecord& record, float width, KeptFonts& fonts) {
  if (record.caption.empty()) return;
  const std::string face = record.fontFace.empty() ? std::string("宋体") : record.fontFace;
  const draw::Font* kept = fonts.Get(face, record.fontSize, record.fontStyle, draw::kUnitPoint);
  if (!kept) return;
  const draw::Font& font = *kept;
  const std::string_view text(record.caption);
  draw::RectF measured{};
  // Measured in a very large box so the text is not wrapped; only the measured width is used.
  graphics.MeasureString(text, font, {0, 0, 10000, 1000}, nullptr, measured);
  const LONG_PTR style = GetWindowLongPtrA(panel, GWL_STYLE);
  const float textWidth = measured.width;
  // Placement follows the style: right-aligned 10 pixels in by default, centred when both
  // BS_CENTER bits are set, 10 from the left for BS_LEFT alone. Width 200 and text 60 give x =
  // 130, 70 or 10.
  float x = width - textWidth - 10;
  if ((style & BS_CENTER) == BS_CENTER) {
    x = (width - textWidth) / 2;
  } else if (style & BS_LEFT) {
    x = 10;
  }
  draw::SolidBrush ink(ToArgb(static_cast<COLORREF>(props::Get(panel, props::kTextColour)), 255));
  graphics.DrawString(text, font, {x, 1, textWidth, static_cast<float>(record.fontSize + 3)}, nullptr, ink);
}

}  // namespace

bool PaintPanel(const SkinEngine& engine, HWND panel, HDC dc) {
  auto surface = engine.BackgroundBehind(panel);
  // Without a composed background this returns false, so PanelProcedure passes the paint on to the
  // panel's old procedure.
  if (!surface) return false;
  const auto* record = static_cast<const PanelRecord*>(engine.RecordOf(panel, ControlKind::kPanels));
  if (record) {
    PixelCanvas canvas(*surface);
    draw::Graphics& graphics = canvas.Graphics();
    graphics.SetSmoothingMode(draw::kSmoothingAntiAlias);
    const auto w = static_cast<float>(surface->width), h = static_cast<float>(surface->height);
    if (record->isGroupBox) {
      Outline(graphics, 0, 5, w - 1, h - 6, 5, ToArgb(0, 40));
      Outline(graphics, 1, 6, w - 3, h - 8, 3, ToArgb(0xFFFFFF, 90));
      if (const SkinnedWindow* window = engine.OwnerOf(panel)) DrawCaption(graphics, panel, *record, w, window->fonts);
    } else if (record->cornerFlag) {
      Outline(graphics, 0, 0, w - 1, h - 1, 5, ToArgb(0, 40));
      Outline(graphics, 1, 1, w - 3, h - 3, 3, ToArgb(0xFFFFFF, 100));
    }
  }
  // The copy happens even without a record, so an unrecorded panel still shows the background
  // behind it.
  BitBlt(dc, 0, 0, surface->width, surface->height, surface->dc.Get(), 0, 0, SRCCOPY);
  return true;
}

}  // namespace skin
