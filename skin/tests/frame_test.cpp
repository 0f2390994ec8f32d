/*
 * Checks the skinned frame by sending window messages straight to it with SendMessageA, so each
 * handler runs at once and the test reads the result on return, without the system's input queue.
 * The SkinTest fixture supplies the frame (AttachedFrame, MakeFrame), the engine's record for it
 * (Record), reads of its composed background (BackgroundPixel), the message log (Log, WasReceived)
 * and Pump. The tests cover the composed background, window region and outline, title and caption
 * icon, picture placement modes, caption button fades stepped by hand-sent WM_TIMER, press and
 * release commands, maximizing, resizing, tracking limits and the trim on deactivation. The
 * caption icon test changes engine->Settings() and sets the icon back to null before each module
 * is freed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skin/skin_engine.h"
#include "skin/tests/skin_test_support.h"
#include "skin/window_properties.h"

namespace skin::testing {
namespace {

int Red(std::uint32_t rgb) { return (rgb >> 16) & 0xFF; }
int Green(std::uint32_t rgb) { return (rgb >> 8) & 0xFF; }
int Blue(std::uint32_t rgb) { return rgb & 0xFF; }
// A plain sum of the three channels, from 0 to 765, not a weighted brightness; a gap of 150 in
// Luma is about 50 per channel.
int Luma(std::uint32_t rgb) { return Red(rgb) + Green(rgb) + Blue(rgb); }

// MAKELPARAM puts x in the low word and y in the high word, the way mouse messages carry client
// coordinates.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

using FrameTest = SkinTest;

// A module loaded for its resources, freed again at the end.
class LoadedModule {
 public:
  // LoadLibraryA returns null on failure; callers check Get() before using the module.
  explicit LoadedModule(const std::string& path) : module_(LoadLibraryA(path.c_str())) {}
  ~LoadedModule() {
    // Only a module that actually loaded is freed.
    if (module_) FreeLibrary(module_);
  }
  // Copying is deleted so that two owners can never free the same handle.
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

// Builds the path of a file in the running program's folder, for the resource DLLs the tests load.
std::string BesideTheProgram(const char* name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // The folder keeps its trailing separator. If the path has no separator, find_last_of gives
  // npos, npos + 1 wraps to 0, and the result is the bare name.
  return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

TEST_F(FrameTest, ComposedBackgroundIsRoundedSkyWithOutlineAndTitle) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  ASSERT_TRUE(window.backgroundBits);
  ASSERT_EQ(window.backgroundWidth, 320);

  // The average of the carried sky is a blue.
  EXPECT_EQ(window.averageColour >> 24, 0xFFu);
  // The top byte of averageColour is its alpha. The sky counts as blue when its blue exceeds its
  // red by more than 40.
  EXPECT_GT(Blue(window.averageColour), Red(window.averageColour) + 40);

  // CreateRectRgn(0, 0, 0, 0) makes an empty region for GetWindowRgn to copy the window's region
  // into; ERROR means the window has none.
  Region region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(hwnd, region.Get()), ERROR);
  // The four extreme corner pixels fall outside the rounded region. Points two pixels in from a
  // corner, the middle of the top edge and the centre fall inside.
  const struct {
    int x, y;
    bool inside;
  } corners[] = {{0, 0, false}, {319, 0, false}, {0, 239, false}, {319, 239, false},
                 {2, 2, true},  {160, 0, true},  {160, 120, true},  {317, 237, true}};
  for (const auto& c : corners) EXPECT_EQ(PtInRegion(region.Get(), c.x, c.y) != 0, c.inside) << c.x << "," << c.y;

  // Magenta is left only where the region hides it.
  int magenta = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      // BackgroundPixel is compared with a bare 0xRRGGBB value, so its alpha is not part of the
      // comparison.
      if (BackgroundPixel(window, x, y) != 0xFF00FF) continue;
      ++magenta;
      EXPECT_FALSE(PtInRegion(region.Get(), x, y)) << x << "," << y;
    }
  }
  // Makes sure the rounding really left magenta behind, so the loop above checked something.
  EXPECT_GT(magenta, 0);

  // Dark outer line, light inner line, then the picture.
  const std::uint32_t outer = BackgroundPixel(window, 0, 120), inner = BackgroundPixel(window, 1, 120),
                      sky = BackgroundPixel(window, 6, 120);
  EXPECT_GT(Blue(sky), Red(sky) + 40);
  EXPECT_LT(Luma(outer), Luma(sky) - 150);
  EXPECT_GT(Luma(inner), Luma(sky) + 100);
  // The bottom row and the right column carry the same dark outer line as the left edge.
  const std::uint32_t bottom = BackgroundPixel(window, 160, 239), right = BackgroundPixel(window, 319, 120);
  EXPECT_LT(Luma(bottom), Luma(sky) - 150);
  EXPECT_LT(Luma(right), Luma(sky) - 150);

  // The title: white strokes with a grey halo beside them, in the caption band only.
  int white = 0, halo = 0;
  // The search box covers the caption band (y 6 to 25) from just right of the icon box to x = 119.
  for (int y = 6; y < 26; ++y) {
    for (int x = 28; x < 120; ++x) {
      const std::uint32_t p = BackgroundPixel(window, x, y);
      if (Red(p) > 235 && Green(p) > 235 && Blue(p) > 235) ++white;
      // A halo pixel has a middling red and a blue not far above that red: grey rather than the
      // blue sky.
      if (Red(p) > 90 && Red(p) < 170 && Blue(p) - Red(p) < 60) ++halo;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(halo, 20);

  // The screen shows the composed background.
  const auto screen = ScreenPixels(hwnd, 320, 240);
  // ScreenPixels is row-major with a width of 320, so pixel (x, y) sits at y * 320 + x. The top
  // byte is masked off before comparing.
  EXPECT_EQ(screen[120 * 320 + 160] & 0xFFFFFF, BackgroundPixel(window, 160, 120));
  EXPECT_EQ(screen[10 * 320 + 40] & 0xFFFFFF, BackgroundPixel(window, 40, 10));
  SavePng(screen, 320, 240, "skinned_frame_at_rest.png");
}

// A 24-bit BMP file of the given size: its left half red, its right half blue.
std::vector<std::uint8_t> RedBlueBmp(int width, int height) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 40 gives 120 bytes, a width of 5
  // gives 15, rounded up to 16.
  const int stride = (width * 3 + 3) & ~3;
  // The 54 bytes of header are the 14-byte file header followed by the 40-byte BITMAPINFOHEADER.
  std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(stride) * height);
  // Writes `value` little-endian, low byte first, as BMP fields are stored.
  const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  // The file size goes at offset 2 and the pixel data offset (54) at offset 10. Then come the info
  // header size, width, a positive height (rows stored bottom-up), one plane and 24 bits per
  // pixel.
  put(2, static_cast<std::uint32_t>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    // Written low byte first, 0xFF0000 becomes the bytes 00 00 FF. In the BMP's blue-green-red
    // order that is pure red, and 0x0000FF likewise becomes pure blue.
    for (int x = 0; x < width; ++x) put(54 + static_cast<std::size_t>(y) * stride + x * 3, x < width / 2 ? 0xFF0000 : 0x0000FF, 3);
  }
  return file;
}

// A picture smaller than the window lies where its mode puts it, in its own size, over a fill of
// its average colour.
TEST_F(FrameTest, APictureInItsOwnSizeLiesWhereItsModePutsItOverItsAverageColour) {
  const std::vector<std::uint8_t> picture = RedBlueBmp(40, 30);
  const struct {
    int mode;
    int left, top;  // where the picture's top left corner lands in a 320 x 240 window
  } cases[] = {{0, 0, 0}, {1, 280, 0}, {2, 140, 105}};
  for (const auto& c : cases) {
    HWND hwnd = MakeFrame(60, 60, 320, 240);
    engine->AttachFrame(hwnd, {}, false, false, {}, {}, {}, {}, 0, nullptr, runtime::ByteSetRef(picture), c.mode);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const SkinnedWindow& window = Record(hwnd);
    ASSERT_TRUE(window.backgroundBits) << "mode " << c.mode;
    // An x offset of 12 lies in the picture's red left half (below 20); an offset of 28 lies in
    // its blue right half.
    EXPECT_EQ(BackgroundPixel(window, c.left + 12, c.top + 20), 0xFF0000u) << "mode " << c.mode;
    EXPECT_EQ(BackgroundPixel(window, c.left + 28, c.top + 20), 0x0000FFu) << "mode " << c.mode;
    // The sample point lies outside the picture in every mode: (300, 200) for mode 0, (100, 200)
    // for mode 1, (300, 20) for mode 2.
    const std::uint32_t fill = BackgroundPixel(window, c.mode == 1 ? 100 : 300, c.mode == 2 ? 20 : 200);
    EXPECT_EQ(fill, window.averageColour & 0xFFFFFF) << "mode " << c.mode;
    // Half red and half blue average to a colour with both red and blue well above zero, so the
    // fill is the average rather than either half.
    EXPECT_GT(Red(fill), 80) << "mode " << c.mode;
    EXPECT_GT(Blue(fill), 80) << "mode " << c.mode;
    DestroyWindow(hwnd);
  }
}

TEST_F(FrameTest, CaptionIconIsIcon129ElseDefaultIconInItsBoxBeforeTheTitle) {
  const struct {
    const char* module;  // null: the test program, which carries no icon
    std::uint32_t colour;  // 0: no icon
  } cases[] = {
      {"icon_129.dll", 0x00C000},  // it carries an amber "DEFAULT_ICON" too, which must lose
      {"default_icon_only.dll", 0xFFB000},
      {nullptr, 0},
  };
  // Allows a difference of 2 per channel, to absorb rounding in how the icon is drawn.
  auto alike = [](std::uint32_t a, std::uint32_t b) {
    return std::abs(Red(a) - Red(b)) <= 2 && std::abs(Green(a) - Green(b)) <= 2 && std::abs(Blue(a) - Blue(b)) <= 2;
  };
  std::optional<int> titleLeft;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module ? c.module : "no icon");
    // The optional frees the module at the end of each iteration, after the icon taken from it has
    // been cleared.
    std::optional<LoadedModule> module;
    if (c.module) {
      module.emplace(BesideTheProgram(c.module));
      ASSERT_NE(module->Get(), nullptr);
    }
    // With no module given, the test program's own handle is used; it carries no icon, so
    // captionIcon must come back null.
    engine->Settings().captionIcon = LoadCaptionIcon(module ? module->Get() : GetModuleHandleA(nullptr));
    EXPECT_EQ(engine->Settings().captionIcon != nullptr, c.colour != 0);
    HWND hwnd = AttachedFrame(320, 240);
    SkinnedWindow& window = Record(hwnd);
    ASSERT_TRUE(window.backgroundBits);

    // The 17 x 17 box at (9, 5) is the icon's; the ring around it is the clean caption band.
    int iconPixels = 0, bandPixels = 0, ringDrawnOn = 0;
    // Scans a 19 x 19 square: the 17 x 17 box from (9, 5) to (25, 21), plus a one-pixel ring at x
    // 8 and 26 and at y 4 and 22.
    for (int y = 4; y <= 22; ++y) {
      for (int x = 8; x <= 26; ++x) {
        const std::uint32_t p = BackgroundPixel(window, x, y);
        // captionDc holds the bare caption band. A background pixel equal to it means nothing was
        // drawn there.
        const COLORREF band = GetPixel(window.captionDc.Get(), x, y);
        // COLORREF stores 0x00BBGGRR, so the channels are repacked as 0xRRGGBB before comparing.
        const bool clean = p == (std::uint32_t{GetRValue(band)} << 16 | std::uint32_t{GetGValue(band)} << 8 | GetBValue(band));
        const bool inBox = x >= 9 && x < 26 && y >= 5 && y < 22;
        if (!inBox) {
          ringDrawnOn += !clean;
        } else if (c.colour && alike(p, c.colour)) {
          ++iconPixels;
        } else if (clean) {
          ++bandPixels;
        }
      }
    }
    EXPECT_EQ(ringDrawnOn, 0);
    EXPECT_EQ(iconPixels, c.colour ? 17 * 17 : 0);
    EXPECT_EQ(bandPixels, c.colour ? 0 : 17 * 17);

    // The title's white begins at x = 29 whether or not there is an icon.
    int left = 320;
    for (int y = 5; y < 26; ++y) {
      for (int x = 0; x < 160; ++x) {
        const std::uint32_t p = BackgroundPixel(window, x, y);
        if (Red(p) > 235 && Green(p) > 235 && Blue(p) > 235) left = std::min(left, x);
      }
    }
    EXPECT_GE(left, 29);
    EXPECT_LE(left, 32);
    // The first case records where the title starts; every later case must match it.
    if (titleLeft) {
      EXPECT_EQ(left, *titleLeft);
    }
    titleLeft = left;

    DestroyWindow(hwnd);
    engine->Settings().captionIcon = nullptr;  // the module's icons go with it
  }
}

TEST_F(FrameTest, NewTitleIsDrawnAtOnce) {
  HWND hwnd = AttachedFrame(320, 240, "短");
  SkinnedWindow& window = Record(hwnd);
  auto whiteIn = [&](int x0, int x1) {
    int white = 0;
    for (int y = 6; y < 26; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = BackgroundPixel(window, x, y);
        white += Red(p) > 235 && Green(p) > 235 && Blue(p) > 235;
      }
    return white;
  };
  // The short title's white ends before x = 60, so any white at x 60 to 199 belongs to a longer
  // title.
  EXPECT_EQ(whiteIn(60, 200), 0);
  SetWindowTextA(hwnd, "岚铎声板的一个更长的标题");
  EXPECT_GT(whiteIn(60, 200), 40);
  SetWindowTextA(hwnd, "短");
  // Going back to the short title must remove the long one's white, which shows the band is
  // redrawn from the clean background.
  EXPECT_EQ(whiteIn(60, 200), 0);  // the old title is gone, not drawn over

  // A title long enough to run into the caption buttons stops short of them: the strip keeps
  // exactly the pixels it had.
  std::vector<std::uint32_t> strip;
  // Takes a snapshot of the strip's pixels over the caption height before the over-long title is
  // set.
  for (int y = 0; y < window.captionHeight; ++y)
    for (int x = window.strip.x; x < window.strip.x + window.strip.width; ++x) strip.push_back(BackgroundPixel(window, x, y));
  SetWindowTextA(hwnd, "岚铎声板的一个非常非常非常非常非常非常长的标题");
  SetWindowTextA(hwnd, "短");
  std::size_t i = 0, changed = 0;
  for (int y = 0; y < window.captionHeight; ++y)
    for (int x = window.strip.x; x < window.strip.x + window.strip.width; ++x) changed += BackgroundPixel(window, x, y) != strip[i++];
  EXPECT_EQ(changed, 0u);
}

TEST_F(FrameTest, CaptionButtonsFadeInAccentAndRed) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  ASSERT_EQ(window.captionButtons.size(), 2u);  // minimize and close
  // With a width of 68 the strip starts at width - 68 + 1, for example at 253 in a 320-pixel
  // window.
  EXPECT_EQ(window.strip.width, 68);
  // The fade timer's id is the window handle itself.
  const auto timer = reinterpret_cast<WPARAM>(hwnd);

  // A point of each look away from its glyph.
  auto sample = [&](int button) {
    // Buttons are numbered from 1 and strip.buttons from 0.
    const CaptionButtonPlace& p = window.strip.buttons[button - 1];
    return BackgroundPixel(window, p.lookX + 4, p.lookY + 4);
  };
  const struct {
    int button;
    bool red;
  } cases[] = {{1, false}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const CaptionButtonPlace& place = window.strip.buttons[c.button - 1];
    const std::uint32_t plain = sample(c.button);
    // SendMessageA runs the handler before it returns, so fade.hot and timerRunning can be read
    // straight away.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, Point(place.hitX + 5, place.hitY + 5));
    EXPECT_EQ(window.fade.hot, c.button);
    EXPECT_TRUE(window.fade.timerRunning);
    // Four hand-sent ticks give a partly faded look, and four more give the full one.
    for (int i = 0; i < 4; ++i) SendMessageA(hwnd, WM_TIMER, timer, 0);
    const std::uint32_t half = sample(c.button);
    for (int i = 0; i < 4; ++i) SendMessageA(hwnd, WM_TIMER, timer, 0);
    const std::uint32_t full = sample(c.button);
    if (c.red) {
      EXPECT_GT(Red(half), Red(plain) + 30);
      EXPECT_GT(Red(full), Red(half) + 30);
      EXPECT_GT(Red(full), Blue(full));
    } else {
      // The accent (red 0x22, green 0xCA, blue 0xDD) draws the sky's red down, never up.
      EXPECT_LT(Red(half), Red(plain) - 10);
      EXPECT_LT(Red(full), Red(half) - 10);
      EXPECT_LT(Red(full), Green(full) - 60);
    }
    if (c.button == 2) {
      SavePng(ScreenPixels(hwnd, 320, 240), 320, 240, "skinned_frame_close_hot.png");
    }
    // Away from the strip: it fades back to the plain look and the timer goes.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, Point(100, 120));
    // Eight ticks fade the button back out to its plain look, after which the timer is expected to
    // stop.
    for (int i = 0; i < 8; ++i) SendMessageA(hwnd, WM_TIMER, timer, 0);
    EXPECT_EQ(sample(c.button), plain);
    EXPECT_FALSE(window.fade.timerRunning);
    // KillTimer returns FALSE when no timer with this id exists for the window.
    EXPECT_FALSE(KillTimer(hwnd, timer));  // already killed
  }
}

TEST_F(FrameTest, TheFadeTimerReallyRuns) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  const CaptionButtonPlace& close = window.strip.buttons[1];
  SendMessageA(hwnd, WM_MOUSEMOVE, 0, Point(close.hitX + 5, 8));
  // The WM_TIMER can only be queued within these 60 ms if the fade timer's interval is shorter
  // than that.
  Sleep(60);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(hwnd));
}

TEST_F(FrameTest, CaptionPressMovesButStripPressDoesNot) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(100, 10));
  EXPECT_TRUE(WasReceived(WM_NCLBUTTONDOWN, HTCAPTION));

  Log().clear();
  const CaptionButtonPlace& minimize = window.strip.buttons[0];
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(minimize.hitX + 3, 2));
  EXPECT_FALSE(WasReceived(WM_NCLBUTTONDOWN, HTCAPTION));
  // Button 1 is minimize; pressing it records the press instead of starting a move.
  EXPECT_EQ(engine->PressedCaptionButton(), 1);

  // Below the caption a press on the edge sizes, elsewhere it does nothing.
  Log().clear();
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(319, 120));
  // SC_SIZE + 2 is SC_SIZE with WMSZ_RIGHT, a size from the right edge, since x = 319 is the last
  // column.
  EXPECT_TRUE(WasReceived(WM_SYSCOMMAND, SC_SIZE + 2));
  Log().clear();
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(160, 120));
  EXPECT_FALSE(WasReceived(WM_NCLBUTTONDOWN, HTCAPTION));
  EXPECT_FALSE(WasReceived(WM_SYSCOMMAND, SC_SIZE + 2));
}

TEST_F(FrameTest, ReleaseOffThePressedButtonRunsNothing) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  const CaptionButtonPlace& close = window.strip.buttons[1];
  const std::uint32_t plain = BackgroundPixel(window, close.lookX + 4, close.lookY + 4);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(close.hitX + 5, 8));
  const std::uint32_t pressed = BackgroundPixel(window, close.lookX + 4, close.lookY + 4);
  // The pressed close button shows red right away, without waiting for a fade.
  EXPECT_GT(Red(pressed), Red(plain) + 60);  // the red pressed look

  // Releasing away from the button clears the press and restores the plain look without running
  // close.
  SendMessageA(hwnd, WM_LBUTTONUP, 0, Point(100, 120));
  EXPECT_FALSE(WasReceived(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(BackgroundPixel(window, close.lookX + 4, close.lookY + 4), plain);

  // Pressed on close, released over minimize: still nothing.
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(close.hitX + 5, 8));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, Point(window.strip.buttons[0].hitX + 5, 8));
  EXPECT_FALSE(WasReceived(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_FALSE(WasReceived(WM_SYSCOMMAND, SC_MINIMIZE));
}

TEST_F(FrameTest, MinimizeAndCloseRunTheirCommands) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  const CaptionButtonPlace minimize = window.strip.buttons[0];
  const CaptionButtonPlace close = window.strip.buttons[1];

  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(minimize.hitX + 5, 8));
  // The release lands at a slightly different point, but still within minimize, and still counts
  // as a click.
  SendMessageA(hwnd, WM_LBUTTONUP, 0, Point(minimize.hitX + 6, 9));
  EXPECT_TRUE(WasReceived(WM_SYSCOMMAND, SC_MINIMIZE));
  Pump();
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_TRUE(window.minimized);
  ShowWindow(hwnd, SW_RESTORE);
  Pump();

  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(close.hitX + 5, 8));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, Point(close.hitX + 5, 8));
  EXPECT_TRUE(WasReceived(WM_SYSCOMMAND, SC_CLOSE));
  // Close destroys the window before SendMessageA returns and removes it from the engine's
  // registry.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(engine->Registry().Count(), 0u);
}

TEST_F(FrameTest, DoubleClickOnTheCaptionDoesNothingForTheBoard) {
  HWND hwnd = AttachedFrame(320, 240);
  SendMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 10));
  EXPECT_FALSE(WasReceived(WM_SYSCOMMAND, SC_MAXIMIZE));
  EXPECT_FALSE(IsZoomed(hwnd));
}

TEST_F(FrameTest, MaximizingKeepsTheTaskBarVisible) {
  HWND hwnd = MakeFrame(60, 60, 320, 240, "max", WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  engine->AttachFrame(hwnd);
  SkinnedWindow& window = Record(hwnd);
  // WS_MAXIMIZEBOX adds a third caption button, so index 2 exists.
  ASSERT_EQ(window.captionButtons.size(), 3u);
  engine->RunCaptionCommand(hwnd, 2);
  Pump();
  EXPECT_TRUE(window.maximizedToWorkArea);
  RECT bar{};
  // Without a taskbar window, bar stays all zero and the expected height is the full screen
  // height.
  if (HWND tray = FindWindowA("Shell_TrayWnd", nullptr)) GetWindowRect(tray, &bar);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYSCREEN) - (bar.bottom - bar.top));
  // The strip follows the new width.
  EXPECT_EQ(window.strip.x, GetSystemMetrics(SM_CXSCREEN) - window.strip.width + 1);

  engine->RunCaptionCommand(hwnd, 2);
  Pump();
  EXPECT_FALSE(window.maximizedToWorkArea);
  EXPECT_TRUE(WasReceived(WM_SYSCOMMAND, SC_RESTORE));
}

TEST_F(FrameTest, ResizingRebuildsBackgroundRegionAndStrip) {
  HWND hwnd = AttachedFrame(320, 240);
  SkinnedWindow& window = Record(hwnd);
  for (const auto& [width, height] : {std::pair{400, 300}, std::pair{260, 180}}) {
    SCOPED_TRACE(width);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    // RDW_UPDATENOW paints at once, so the frame rebuilds its background, region and strip for the
    // new size.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(window.backgroundWidth, width);
    EXPECT_EQ(window.backgroundHeight, height);
    EXPECT_FALSE(window.backgroundDirty);
    EXPECT_EQ(window.strip.x, width - 68 + 1);
    Region region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(hwnd, region.Get()), ERROR);
    EXPECT_TRUE(PtInRegion(region.Get(), width - 3, height - 3));
    // The bottom-right corner pixel is cut off by the rounding, while a point 3 pixels in stays
    // inside.
    EXPECT_FALSE(PtInRegion(region.Get(), width - 1, height - 1));
    // The outline runs along the new bottom edge.
    EXPECT_LT(Luma(BackgroundPixel(window, width / 2, height - 1)), Luma(BackgroundPixel(window, width / 2, height - 6)) - 150);
  }
}

TEST_F(FrameTest, TrackingSizesAreBounded) {
  HWND hwnd = AttachedFrame(320, 240);
  MINMAXINFO info{};
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The frame reports a minimum tracking size of 200 x 150 and a maximum equal to the screen size.
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
  EXPECT_EQ(info.ptMaxTrackSize.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.ptMaxTrackSize.y, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(FrameTest, DeactivationTrimsInProcessAndWritesNothing) {
  HWND hwnd = AttachedFrame(320, 240);
  char windir[MAX_PATH] = {};
  GetEnvironmentVariableA("windir", windir, MAX_PATH);
  const std::string tool = std::string(windir) + "\\empty.exe";
  // Any stray empty.exe is deleted first, so finding it afterwards would show that the trim wrote
  // it.
  DeleteFileA(tool.c_str());

  SendMessageA(hwnd, WM_ACTIVATEAPP, FALSE, 0);
  // Wait blocks until the trim started by deactivation has finished, so the counts can be read.
  engine->Trim().Wait();
  EXPECT_EQ(engine->Trim().Completed(), 1);
  EXPECT_EQ(engine->Trim().Succeeded(), 1);
  EXPECT_EQ(GetFileAttributesA(tool.c_str()), INVALID_FILE_ATTRIBUTES);

  SendMessageA(hwnd, WM_ACTIVATEAPP, TRUE, 0);  // activation trims nothing
  engine->Trim().Wait();
  // The count stays at 1: activation did not start another trim.
  EXPECT_EQ(engine->Trim().Completed(), 1);
}

}  // namespace
}  // namespace skin::testing
