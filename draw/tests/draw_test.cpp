/*
 * Tests the drawing wrappers against real GDI+ by drawing into a 32-bit DIB and reading back its
 * pixels. One GdiplusSession is started for the whole suite. Each test builds a Surface and a
 * Graphics on its DC, draws, deletes the Graphics, then checks colours. The tests also cover
 * failure status, object replacement, PNG round trips and UTF-16 text.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/brushes.h"
#include "draw/font.h"
#include "draw/gdiplus_session.h"
#include "draw/graphics.h"
#include "draw/image.h"
#include "draw/memory_stream.h"
#include "draw/pen.h"
#include "draw/status.h"
#include "runtime/wide_text_win.h"

namespace draw {
namespace {

// A 32-bit top-down DIB selected into a memory DC, its pixels readable directly.
class Surface {
 public:
  // The DIB's pixels are reached directly through `bits_`, so tests need no GDI readback calls.
  Surface(int width, int height) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y starts at bits_[y * width_].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The previous bitmap is kept so the destructor can select it back before deleting the DIB.
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // 0xAARRGGBB as stored.
  std::uint32_t At(int x, int y) const {
    // Flushes any GDI drawing still in the batch so the read sees it.
    GdiFlush();
    return bits_[y * width_ + x];
  }
  // Masking off alpha leaves 0xRRGGBB: `>> 16` gives red and `& 0xFF` gives blue.
  std::uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

class DrawTest : public ::testing::Test {
 protected:
  // GDI+ is started once for the suite and shut down after the last test.
  static void SetUpTestSuite() { session = new GdiplusSession; }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
  }
  static GdiplusSession* session;
};
GdiplusSession* DrawTest::session = nullptr;

TEST_F(DrawTest, FillsAndClearsLandOnTheDeviceContext) {
  ASSERT_TRUE(session->Started());
  Surface surface(40, 30);
  Graphics graphics(surface.dc());
  ASSERT_TRUE(graphics);
  EXPECT_TRUE(graphics.Clear(0xFFFF00FF));
  SolidBrush green(0xFF00FF00);
  EXPECT_TRUE(graphics.FillRectangle(green, {10, 10, 10, 10}));
  Pen blue(0xFF0000FF, 1);
  EXPECT_TRUE(graphics.DrawLine(blue, 0, 25, 40, 25));
  // The Graphics is deleted before any pixel is read, so all its drawing has been issued.
  graphics.Delete();

  EXPECT_EQ(surface.Rgb(0, 0), 0xFF00FFu);
  EXPECT_EQ(surface.Rgb(15, 15), 0x00FF00u);
  // The rectangle {10, 10, 10, 10} covers columns 10 through 19, so 9 and 20 keep the cleared
  // colour.
  EXPECT_EQ(surface.Rgb(9, 15), 0xFF00FFu);
  EXPECT_EQ(surface.Rgb(20, 15), 0xFF00FFu);
  // A one-pixel line at y = 25 can land on row 25 or 26 depending on pixel offset, so either row
  // is accepted.
  EXPECT_TRUE(surface.Rgb(5, 25) == 0x0000FFu || surface.Rgb(5, 26) == 0x0000FFu);
  EXPECT_EQ(surface.Rgb(5, 22), 0xFF00FFu);
}

TEST_F(DrawTest, ClipAndPathLimitWhatIsFilled) {
  Surface surface(40, 40);
  Graphics graphics(surface.dc());
  graphics.Clear(0xFF000000);
  GraphicsPath circle(kFillAlternate);
  ASSERT_TRUE(circle.AddEllipse({0, 0, 40, 40}));
  // With the circle as clip, the rectangle fill below paints only inside the ellipse.
  ASSERT_TRUE(graphics.SetClip(circle));
  SolidBrush white(0xFFFFFFFF);
  graphics.FillRectangle(white, {0, 0, 40, 40});
  ASSERT_TRUE(graphics.ResetClip());
  graphics.Delete();

  EXPECT_EQ(surface.Rgb(20, 20), 0xFFFFFFu);
  // Corners of a 40x40 square lie outside its inscribed circle.
  EXPECT_EQ(surface.Rgb(1, 1), 0x000000u);  // outside the circle
  EXPECT_EQ(surface.Rgb(38, 38), 0x000000u);
}

TEST_F(DrawTest, LinearGradientRunsFromFirstToSecondColour) {
  Surface surface(100, 10);
  Graphics graphics(surface.dc());
  LinearGradientBrush brush({0, 0}, {100, 0}, 0xFFFF0000, 0xFF0000FF);
  ASSERT_TRUE(brush);
  graphics.FillRectangle(brush, {0, 0, 100, 10});
  graphics.Delete();

  const std::uint32_t left = surface.Rgb(0, 5), right = surface.Rgb(99, 5), middle = surface.Rgb(50, 5);
  EXPECT_GT(left >> 16, 0xF0u);
  EXPECT_LT(left & 0xFF, 0x10u);
  EXPECT_GT(right & 0xFF, 0xF0u);
  EXPECT_LT(right >> 16, 0x10u);
  // Halfway along, red and blue should each be near 0x80, within 12 of it.
  EXPECT_NEAR(static_cast<int>(middle >> 16), 0x80, 12);
  EXPECT_NEAR(static_cast<int>(middle & 0xFF), 0x80, 12);
}

TEST_F(DrawTest, FailuresAreFalseWithTheStatusKept) {
  Pen empty;
  // Deleting an object that holds nothing returns false.
  EXPECT_FALSE(empty.Delete());  // nothing to delete

  FontFamily missing;
  EXPECT_FALSE(missing.Create("No Such Family 0815"));
  EXPECT_EQ(LastStatus(), 14);  // FontFamilyNotFound
  EXPECT_FALSE(missing);

  Image image;
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(image.LoadFromBytes(junk));
  EXPECT_NE(LastStatus(), kOk);
  EXPECT_EQ(image.Width(), 0u);

  SolidBrush brush(0xFF112233);
  EXPECT_TRUE(brush.Delete());
  EXPECT_EQ(LastStatus(), kOk);
  // The brush is already gone, so a second delete fails.
  EXPECT_FALSE(brush.Delete());
}

TEST_F(DrawTest, RecreatingReplacesTheHeldObject) {
  SolidBrush brush(0xFF000000);
  GpBrush* first = brush.Native();
  ASSERT_NE(first, nullptr);
  // Creating again on a live brush swaps in the white one; the fill below proves the new handle is
  // used.
  ASSERT_TRUE(brush.Create(0xFFFFFFFF));
  Surface surface(4, 4);
  Graphics graphics(surface.dc());
  graphics.FillRectangle(brush, {0, 0, 4, 4});
  graphics.Delete();
  EXPECT_EQ(surface.Rgb(2, 2), 0xFFFFFFu);
}

TEST_F(DrawTest, BitmapRoundTripsThroughPngBytes) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(7, 5));
  {
    Graphics graphics;
    ASSERT_TRUE(graphics.CreateOnImage(bitmap));
    // The bitmap starts fully transparent.
    graphics.Clear(0x00000000);
    SolidBrush red(0x80FF0000);
    // Fills columns 2 through 4 and rows 1 through 3 with half-alpha red.
    graphics.FillRectangle(red, {2, 1, 3, 3});
  }
  MemoryStream out(std::span<const std::uint8_t>{});
  ASSERT_TRUE(bitmap.SaveToStream(out.Get(), PngEncoder()));
  const std::vector<std::uint8_t> png = out.Bytes();
  ASSERT_GT(png.size(), 8u);
  // A PNG stream starts with a signature whose second byte is 'P'.
  EXPECT_EQ(png[1], 'P');

  Bitmap decoded;
  ASSERT_TRUE(decoded.CreateFromBytes(png));
  EXPECT_EQ(decoded.Width(), 7u);
  EXPECT_EQ(decoded.Height(), 5u);
  Argb inside = 0, outside = 1;
  ASSERT_TRUE(decoded.GetPixel(3, 2, inside));
  ASSERT_TRUE(decoded.GetPixel(0, 0, outside));
  // Drawn over a fully transparent pixel, the half-alpha red is stored unchanged.
  EXPECT_EQ(inside, 0x80FF0000u);
  EXPECT_EQ(outside >> 24, 0u);

  Image image;
  ASSERT_TRUE(image.LoadFromBytes(png));
  Surface surface(14, 10);
  Graphics graphics(surface.dc());
  graphics.Clear(0xFF000000);
  ASSERT_TRUE(graphics.DrawImage(image, {0, 0, 14, 10}));  // stretched twice
  graphics.Delete();
  // Destination (7, 5) maps to source (3.5, 2.5), which is inside the red square. Half-alpha red
  // over black gives red near 0x80.
  EXPECT_NEAR(static_cast<int>(surface.Rgb(7, 5) >> 16), 0x80, 3);
  // Destination (1, 1) maps to the transparent source corner, so the black background shows.
  EXPECT_EQ(surface.Rgb(1, 1), 0u);
}

TEST_F(DrawTest, TextsReachGdiplusAsUtf16AndDraw) {
  EXPECT_EQ(runtime::Widen("宋体"), std::wstring(L"\u5B8B\u4F53"));
  EXPECT_EQ(runtime::Widen(""), std::wstring());

  FontFamily family;
  // The CJK font the test prefix maps the Chinese faces to.
  ASSERT_TRUE(family.Create("WenQuanYi Zen Hei"));
  Font byFamily(family, 12, kFontBold, kUnitPixel);
  ASSERT_TRUE(byFamily);

  // From a GDI description, as controls' fonts come.
  HDC screen = GetDC(nullptr);
  LOGFONTA logfont{};
  // A negative height asks GDI for a character height of 12.
  logfont.lfHeight = -12;
  logfont.lfWeight = FW_BOLD;
  logfont.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(logfont.lfFaceName, "WenQuanYi Zen Hei");
  Font font;
  const bool made = font.CreateFromLogfont(screen, logfont);
  // The screen DC is only needed while the font is made, so it is released before the checks.
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(made);
  int style = -1;
  Real size = 0;
  EXPECT_TRUE(font.GetStyle(style));
  // FW_BOLD in the LOGFONT comes back as the bold style bit.
  EXPECT_EQ(style, kFontBold);
  EXPECT_TRUE(font.GetSize(size));
  EXPECT_GT(size, 8.0f);
  FontFamily back;
  EXPECT_TRUE(font.GetFamily(back));
  EXPECT_TRUE(back);

  StringFormat format(0);
  EXPECT_TRUE(format.SetAlignment(kAlignNear));
  EXPECT_TRUE(format.SetTrimming(kTrimCharacter));

  Surface surface(60, 20);
  Graphics graphics(surface.dc());
  graphics.Clear(0xFF000000);
  SolidBrush white(0xFFFFFFFF);
  RectF bounds{};
  EXPECT_TRUE(graphics.MeasureString("声板", font, {0, 0, 60, 20}, &format, bounds));
  EXPECT_GT(bounds.width, 12.0f);
  ASSERT_TRUE(graphics.DrawString("声板", font, {0, 0, 60, 20}, &format, white));
  graphics.Delete();
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) lit += surface.Rgb(x, y) != 0;
  EXPECT_GT(lit, 20);
}

}  // namespace
}  // namespace draw
