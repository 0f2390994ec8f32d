#pragma once
// The small integers the skin keeps on windows: the only way from a window handle to its record.
// A property that was never set reads 0.
#include <windows.h>

#include <cstdint>

namespace skin::props {

inline constexpr char kIndex[] = "Hw_lbID";          // registry index (window) / kind-array index (control)
inline constexpr char kOwner[] = "Hw_FuID";          // registry index of the owning window
inline constexpr char kOldProc[] = "Hw_hProc";       // the window procedure before subclassing
inline constexpr char kLabelIndex[] = "Kj_lbID";
inline constexpr char kLabelOwner[] = "Kj_FuID";
inline constexpr char kLabelOldProc[] = "Kj_hProc";
inline constexpr char kTextColour[] = "Kj_Ztys";
inline constexpr char kBackgroundBrush[] = "Kj_dxjb";
inline constexpr char kBackgroundBitmap[] = "Kj_wtjb";
inline constexpr char kOriginalBitmap[] = "Ck_Ycjdx";
inline constexpr char kComposedBitmap[] = "Ck_wtjbdx";
inline constexpr char kContainer[] = "Mb_zpf";
inline constexpr char kIsContainer[] = "Wxk_Zpf";
inline constexpr char kContainerLayer[] = "Wxk_Cj";

// Reads come from the process's own copy of what Set wrote: the skin is the only writer of
// these properties, and asking the system is a trip to the window server on every message of
// every control. Set writes both. `name` must be one of the constants above (compared by
// address).
std::intptr_t Get(HWND window, const char* name);
void Set(HWND window, const char* name, std::intptr_t value);
// Drops the copy of a window that is going away (its system properties go with it).
void Forget(HWND window);

}  // namespace skin::props
