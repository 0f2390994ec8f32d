#pragma once
// Functions of system libraries that most runs never call, bound at their first call instead of
// imported: an imported library is loaded, with everything it imports in turn, at every start.
#include <windows.h>

namespace runtime {

// The function from the library in the system folder, which is loaded at the first request and
// stays; null when either cannot be had.
FARPROC SystemProcedure(const char* library, const char* name);

template <typename Function>
Function SystemFunction(const char* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemProcedure(library, name)));
}

}  // namespace runtime
