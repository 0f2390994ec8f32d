#pragma once
// Subclassing of the program's own windows with the chain kept in the process.
//
// The system's subclass helpers look their chain up in a window property on every message, a
// trip to the window server each time; a board of a few hundred controls sends thousands of
// messages at start. This keeps the chain in a table of the GUI thread instead, with the same
// contract: the procedure added last runs first, `CallNextSubclass` passes a message on to the
// one added before it and finally to the window's own procedure, a procedure may be added or
// removed while messages are being handled, and the chain ends with the window (WM_NCDESTROY).
//
// GUI thread only: the chain of a window is used by the thread that owns the window.
#include <windows.h>

namespace runtime {

using SubclassProcedure = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR id, DWORD_PTR data);

// Adds `procedure` under `id`, or gives an existing (procedure, id) pair the new `data`.
bool AddSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data);
// Removes the pair; false when it is not there.
bool RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id);
// Inside a subclass procedure: the rest of the chain's answer to the message.
LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace runtime
