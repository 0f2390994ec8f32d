/*
 * Resolves functions from system-folder libraries on demand. Each library name is loaded at most
 * once, only from the system folder, and kept for the process's life; a failed load is cached too,
 * so later requests answer null.
 */
#include "runtime/system_library.h"

#include <map>
#include <string>

#include "runtime/module_handle.h"

namespace runtime {

FARPROC SystemProcedure(const char* library, const char* name) {
  static std::map<std::string, ModuleHandle> loaded;
  auto found = loaded.find(library);
  if (found == loaded.end()) {
    found = loaded.emplace(library, ModuleHandle(LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))).first;
  }
  return found->second ? GetProcAddress(found->second.Get(), name) : nullptr;
}

}  // namespace runtime
