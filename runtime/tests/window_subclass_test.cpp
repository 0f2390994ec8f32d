// The in-process subclass chain on real windows.
#include "runtime/window_subclass_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runtime {
namespace {

constexpr UINT kProbe = WM_APP + 7;

std::vector<std::string> heard;

LRESULT CALLBACK Own(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    heard.push_back("own");
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Each link notes its id, passes the message on and adds 10 × its id to the answer.
LRESULT CALLBACK Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (message != kProbe) return CallNextSubclass(window, message, wParam, lParam);
  heard.push_back(std::to_string(id));
  return CallNextSubclass(window, message, wParam, lParam) + 10 * static_cast<LRESULT>(id);
}

// Link 5 removes link 1 and then itself while handling, and asks the window again meanwhile.
LRESULT CALLBACK Removing(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  if (message != kProbe) return CallNextSubclass(window, message, wParam, lParam);
  heard.push_back(std::to_string(id));
  if (data == 1) {
    RemoveSubclass(window, &Counting, 1);
    RemoveSubclass(window, &Removing, id);
    heard.push_back("(nested " + std::to_string(SendMessageW(window, kProbe, 0, 0)) + ")");
  }
  return CallNextSubclass(window, message, wParam, lParam);
}

// A procedure put over the chain from outside, as another subclasser would.
WNDPROC below_outside = nullptr;
LRESULT CALLBACK Outside(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) heard.push_back("outside");
  return CallWindowProcW(below_outside, window, message, wParam, lParam);
}

int destroyed_seen = 0;
LRESULT CALLBACK SeesDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NCDESTROY) ++destroyed_seen;
  return CallNextSubclass(window, message, wParam, lParam);
}

class SubclassTest : public ::testing::Test {
 protected:
  SubclassTest() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Own;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SubclassTestWindow";
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(L"SubclassTestWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    heard.clear();
  }
  ~SubclassTest() override {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  LRESULT Probe() { return SendMessageW(window_, kProbe, 0, 0); }
  WNDPROC Procedure() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC)); }

  HWND window_ = nullptr;
};

TEST_F(SubclassTest, TheLastAddedRunsFirstAndTheWindowsOwnProcedureLast) {
  ASSERT_TRUE(AddSubclass(window_, &Counting, 1, 0));
  ASSERT_TRUE(AddSubclass(window_, &Counting, 2, 0));
  ASSERT_TRUE(AddSubclass(window_, &Counting, 2, 9));  // the same pair again: not a second link
  EXPECT_EQ(Probe(), 1 + 20 + 10);
  EXPECT_EQ(heard, (std::vector<std::string>{"2", "1", "own"}));
}

TEST_F(SubclassTest, RemovingWhileHandlingTakesEffectForTheNextMessageOnly) {
  AddSubclass(window_, &Counting, 1, 0);
  AddSubclass(window_, &Removing, 5, 1);
  // Neither the running message (past link 5) nor the nested one reaches a removed link.
  EXPECT_EQ(Probe(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"5", "own", "(nested 1)", "own"}));
  heard.clear();
  EXPECT_EQ(Probe(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"own"}));
  // With the chain empty the window has its own procedure back.
  EXPECT_EQ(Procedure(), &Own);
  EXPECT_FALSE(RemoveSubclass(window_, &Counting, 1));
}

TEST_F(SubclassTest, AProcedurePutOverTheChainFromOutsideKeepsWorking) {
  AddSubclass(window_, &Counting, 1, 0);
  below_outside = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Outside)));
  AddSubclass(window_, &Counting, 2, 0);
  EXPECT_EQ(Probe(), 1 + 20 + 10);
  EXPECT_EQ(heard, (std::vector<std::string>{"outside", "2", "1", "own"}));
  // Emptied under an outside procedure, the chain stays in place and passes messages through.
  RemoveSubclass(window_, &Counting, 1);
  RemoveSubclass(window_, &Counting, 2);
  EXPECT_EQ(Procedure(), &Outside);
  heard.clear();
  EXPECT_EQ(Probe(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"outside", "own"}));
}

TEST_F(SubclassTest, TheChainEndsWithTheWindow) {
  AddSubclass(window_, &SeesDestroy, 1, 0);
  destroyed_seen = 0;
  DestroyWindow(window_);
  EXPECT_EQ(destroyed_seen, 1);
  EXPECT_FALSE(RemoveSubclass(window_, &SeesDestroy, 1));
  EXPECT_FALSE(AddSubclass(window_, &SeesDestroy, 1, 0));
}

}  // namespace
}  // namespace runtime
