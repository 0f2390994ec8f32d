/*
 * Tests that the skin engine takes over combo boxes, trackbars, progress bars and edits on a
 * skinned frame. Each test builds real child controls, attaches the frame with the carried
 * background and pumps messages. It then reads back the control's record or its on-screen pixels.
 * Colours are checked as 0xRRGGBB values through Red, Green and Sum, and the accent is recognised
 * by green well over red. Children are made before Attach, and the style decoding test needs no
 * window at all.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "assets/carried_pictures.h"
#include "skin/skin_kinds.h"
#include "skin/skinned_combo_box.h"
#include "skin/skinned_edit.h"
#include "skin/skinned_slider.h"
#include "skin/tests/skin_test_support.h"

namespace skin::testing {
namespace {

// Channels of a pixel packed as 0x00RRGGBB; Sum runs from 0 for black to 765 for white, so a bound
// like 3 * 0xE0 compares against an even grey level.
int Red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int Green(std::uint32_t p) { return (p >> 8) & 0xFF; }
int Sum(std::uint32_t p) { return Red(p) + Green(p) + (p & 0xFF); }

class KindsTest : public SkinTest {
 protected:
  // InitCommonControls registers the trackbar and progress classes before any child is made;
  // InstallSkinKinds runs before any attach.
  KindsTest() {
    InitCommonControls();
    InstallSkinKinds(*engine);
    frame = MakeFrame(60, 60, 400, 240);
  }
  void Attach() {
    // Attaching is followed by an immediate paint of the frame and every child; Pump lets the
    // queued paint messages land before any pixel is read.
    engine->AttachFrame(frame, {}, {}, false, {}, {}, {}, {}, 0, nullptr, assets::Carried(assets::Picture::kBackground), 3);
    SetForegroundWindow(frame);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  HWND frame = nullptr;
};

constexpr int kComboWidth = 200, kComboHeight = 20;

class ComboBoxTest : public KindsTest {
 protected:
  ComboBoxTest() {
    // For a drop-down list the 200 given is the height with the list open; the closed box is
    // kComboHeight tall, which is what Screen captures.
    combo = Child(frame, "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 40, 60, kComboWidth, 200);
    // Item 0 is one narrow glyph and item 1 a wide run of W's, so the right end of the text ink
    // tells which is shown: under 20 pixels versus over 60.
    for (const char* item : {"1", "WWWWWWWWWW"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Attach();
  }
  std::vector<std::uint32_t> Screen() const {
    auto pixels = ScreenPixels(combo, kComboWidth, kComboHeight);
    // Drops the alpha byte so pixels compare with 0xRRGGBB constants.
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  // Right end of the dark text ink in the text part.
  static int InkRight(const std::vector<std::uint32_t>& pixels) {
    // Scans rows 4 to 15 and columns 3 to 177, leaving out the border and the 22 pixels of the
    // drop button; a pixel counts as ink when its channels sum below 200. Returns -1 when nothing
    // is dark.
    int right = -1;
    for (int y = 4; y < kComboHeight - 4; ++y) {
      for (int x = 3; x < kComboWidth - 22; ++x) {
        if (Sum(pixels[y * kComboWidth + x]) < 200) right = std::max(right, x);
      }
    }
    return right;
  }
  HWND combo = nullptr;
};

TEST_F(ComboBoxTest, WhiteBoxWithBorderDropButtonAndTheSelectionText) {
  auto* record = static_cast<ComboBoxRecord*>(engine->RecordOf(combo, ControlKind::kComboBoxes));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text, "1");
  const auto pixels = Screen();
  for (std::uint32_t p : pixels) ASSERT_NE(p, kComboKeyColour) << "the key colour reached the screen";
  EXPECT_EQ(pixels[10 * kComboWidth + 120], 0xFFFFFFu);  // white, opaque, over the sky
  const std::uint32_t border = pixels[10 * kComboWidth];
  EXPECT_LT(Sum(border), 3 * 0xE0);
  EXPECT_GT(Sum(border), 3 * 0x80);
  // The drop button is accent-tinted and carries the black arrow in its middle.
  const int buttonMiddle = kComboWidth - 2 - 17 + 8;
  // Six pixels left of the middle, on the face beside the arrow.
  const std::uint32_t face = pixels[5 * kComboWidth + buttonMiddle - 6];
  EXPECT_GT(Green(face) - Red(face), 10);
  // Starts at white's Sum so any darker pixel lowers it.
  int darkest = 765;
  for (int y = 7; y < 13; ++y) {
    for (int x = buttonMiddle - 4; x <= buttonMiddle + 4; ++x) darkest = std::min(darkest, Sum(pixels[y * kComboWidth + x]));
  }
  EXPECT_LT(darkest, 100);
  EXPECT_GE(InkRight(pixels), 3);
  EXPECT_LT(InkRight(pixels), 20);
}

// The selection's text is the program's: a Chinese item reads back in its own code page.
TEST_F(ComboBoxTest, TheSelectionTextIsReadInTheProgramsCodePage) {
  // The literal goes through the ANSI message as narrow bytes, so the record must hold the same
  // bytes back.
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("声道二"));
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  auto* record = static_cast<ComboBoxRecord*>(engine->RecordOf(combo, ControlKind::kComboBoxes));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text, "声道二");
}

TEST_F(ComboBoxTest, NewSelectionIsRepaintedAndHoverLightsTheBorder) {
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  Pump();
  // Item 1 is the wide text, so its ink reaches past column 60.
  EXPECT_GT(InkRight(Screen()), 60);
  // The same through the keyboard, as a user changes the channel.
  SendMessageA(combo, WM_KEYDOWN, VK_UP, 0);
  Pump();
  EXPECT_LT(InkRight(Screen()), 20);

  // Left border pixel of row 10, taken before any hover.
  const std::uint32_t plain = Screen()[10 * kComboWidth];
  SendMessageA(combo, WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  const std::uint32_t lit = Screen()[10 * kComboWidth];
  EXPECT_GT(Green(lit) - Red(lit), Green(plain) - Red(plain) + 40);
  // The frame's record must show hoverReset once a control is lit.
  EXPECT_TRUE(Record(frame).hoverReset);
  SendMessageA(combo, WM_MOUSELEAVE, 0, 0);
  // Leaving must restore the exact resting pixel.
  EXPECT_EQ(Screen()[10 * kComboWidth], plain);
}

constexpr int kSliderWidth = 200, kSliderHeight = 24;

class SliderTest : public KindsTest {
 protected:
  SliderTest() {
    slider = Child(frame, TRACKBAR_CLASSA, TBS_HORZ | TBS_NOTICKS, 40, 100, kSliderWidth, kSliderHeight);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
    SendMessageA(slider, TBM_SETPOS, TRUE, 50);
    Attach();
  }
  std::vector<std::uint32_t> Screen() const { return ScreenPixels(slider, kSliderWidth, kSliderHeight); }
  POINT ThumbCentre() const {
    RECT thumb{};
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Thumb centre in slider client coordinates, used to index the row-major capture.
    return {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }
  std::uint32_t At(const std::vector<std::uint32_t>& pixels, POINT p, int dx) const {
    // Reads row p.y at column p.x + dx; the column must stay within 0 to 199.
    return pixels[p.y * kSliderWidth + p.x + dx] & 0xFFFFFF;
  }
  HWND slider = nullptr;
};

TEST_F(SliderTest, ThumbIsADotUntilTheMouseIsOverIt) {
  const POINT centre = ThumbCentre();
  const auto rest = Screen();
  // The 4 x 4 dot: white in the middle, the darker channel four pixels beside it.
  EXPECT_GT(Sum(At(rest, centre, 0)), 3 * 0xC0);
  // Four pixels right of centre lies outside the dot, so it must be at least 60 darker.
  EXPECT_LT(Sum(At(rest, centre, 4)), Sum(At(rest, centre, 0)) - 60);

  SendMessageA(slider, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
  const auto hot = Screen();
  // The 11 x 11 knob covers those pixels; outside it the look is unchanged.
  EXPECT_GT(Sum(At(hot, centre, 4)), Sum(At(rest, centre, 4)) + 60);
  // Twenty pixels out is beyond the knob's half-width of 5, so hovering leaves it alone.
  EXPECT_EQ(At(hot, centre, 20), At(rest, centre, 20));

  SendMessageA(slider, WM_MOUSELEAVE, 0, 0);
  // After leaving, the whole capture must match the resting one exactly.
  EXPECT_EQ(Screen(), rest);

  // A new position repaints the dot where the thumb went.
  SendMessageA(slider, TBM_SETPOS, TRUE, 90);
  Pump();
  const POINT moved = ThumbCentre();
  // From 50 to 90 of 100 the thumb moves about 0.4 of the track, well over 40 pixels on a 200-wide
  // slider.
  ASSERT_GT(moved.x, centre.x + 40);
  const auto after = Screen();
  EXPECT_GT(Sum(At(after, moved, 0)), 3 * 0xC0);
  // Compared with the resting pixel eight to the right of the old centre, which lies on plain
  // channel beyond the dot.
  EXPECT_EQ(At(after, centre, 0), At(rest, centre, 8));  // the old place is plain channel again
}

TEST(SliderStyle, DecodedIntoTheRecord) {
  const struct {
    LONG_PTR style;
    bool vertical;
    TickPlacement ticks;
    bool range;
  } cases[] = {
      {TBS_HORZ, false, TickPlacement::kBottomOrRight, false},
      {TBS_VERT | TBS_LEFT, true, TickPlacement::kTopOrLeft, false},
      {TBS_BOTH | TBS_ENABLESELRANGE, false, TickPlacement::kBoth, true},
      {TBS_NOTICKS | TBS_BOTH, false, TickPlacement::kNone, false},  // no ticks wins
  };
  for (const auto& c : cases) {
    // Prints the style value with any failure of this case.
    SCOPED_TRACE(c.style);
    SliderRecord record;
    // Decoding reads only the style bits, so a bare record is enough.
    DecodeSliderStyle(c.style, record);
    EXPECT_EQ(record.vertical, c.vertical);
    EXPECT_EQ(record.ticks, c.ticks);
    EXPECT_EQ(record.selectionRange, c.range);
  }
}

TEST_F(KindsTest, ProgressBarFillsItsDoneShareInTheAccent) {
  constexpr int kWidth = 200, kHeight = 16;
  HWND bar = Child(frame, PROGRESS_CLASSA, 0, 40, 140, kWidth, kHeight);
  // Range 0 to 100 at position 40: the done share covers x below 80, so the sample at x = 50 is
  // done and x = 150 is still groove.
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  SendMessageA(bar, PBM_SETPOS, 40, 0);
  Attach();
  const auto pixels = ScreenPixels(bar, kWidth, kHeight);
  const auto behind = engine->BackgroundBehind(bar);
  ASSERT_NE(behind, nullptr);
  // Finishes pending GDI work before the background's bits are read.
  GdiFlush();
  const int y = kHeight * 3 / 4;
  const std::uint32_t done = pixels[y * kWidth + kWidth / 4] & 0xFFFFFF, rest = pixels[y * kWidth + kWidth * 3 / 4] & 0xFFFFFF;
  EXPECT_GT(Green(done) - Red(done), 120);  // the accent, nearly opaque
  // The undone part must be lighter than the picture behind it by over 60, a white groove laid
  // over it.
  EXPECT_GT(Sum(rest), Sum(behind->bits[y * kWidth + kWidth * 3 / 4] & 0xFFFFFF) + 60);  // the white groove
  // A new position is shown at the next paint.
  SendMessageA(bar, PBM_SETPOS, 90, 0);
  Pump();
  // Position 90 covers x up to 180, so the sample at x = 150 turns accent.
  const std::uint32_t later = ScreenPixels(bar, kWidth, kHeight)[y * kWidth + kWidth * 3 / 4] & 0xFFFFFF;
  EXPECT_GT(Green(later) - Red(later), 120);
}

TEST_F(KindsTest, EditsAreSkinnedOnlyWithTheTextFieldSwitch) {
  // A sunken edge: the edit takes WS_BORDER into its own client painting.
  HWND plain = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 40, 20, 120, 22, frame, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  // The switch is set before Attach so the edit gets a record.
  engine->Settings().textFields = true;
  Attach();
  ASSERT_NE(engine->RecordOf(plain, ControlKind::kEdits), nullptr);
  RECT outer{};
  GetWindowRect(plain, &outer);
  const int width = outer.right - outer.left;
  const auto edge = [&] {
    // Copies through a whole-window DC because the border sits outside the client area; returns
    // the left pixel of row 11.
    OffscreenSurface surface(width, 22);
    WholeWindowDc dc(plain);
    BitBlt(surface.dc.Get(), 0, 0, width, 22, dc.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    return surface.bits[11 * width] & 0xFFFFFF;
  };
  const std::uint32_t rest = edge();
  SendMessageA(plain, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  const std::uint32_t hot = edge();
  // The border takes the accent (0xDDCA22: green well over red) under the mouse.
  EXPECT_GT(Green(hot) - Red(hot), Green(rest) - Red(rest) + 40);
  EXPECT_TRUE(Record(frame).hoverReset);

  // The switch off (as the board has it): an edit keeps its own look.
  engine->Settings().textFields = false;
  HWND other = Child(frame, "Edit", WS_BORDER, 40, 180, 120, 22);
  engine->AttachChildren(1, frame);
  EXPECT_EQ(engine->RecordOf(other, ControlKind::kEdits), nullptr);
}

}  // namespace
}  // namespace skin::testing
