#include "skin/window_properties.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace skin::props {
namespace {

// The name as its global atom, found once per name: by text the system looks the atom up again
// at every call.
LPCSTR Key(const char* name) {
  static std::unordered_map<const char*, ATOM> atoms;
  ATOM& atom = atoms[name];
  if (atom == 0) atom = GlobalAddAtomA(name);
  return atom != 0 ? MAKEINTATOM(atom) : name;
}

using Values = std::vector<std::pair<const char*, std::intptr_t>>;  // a handful per window

std::unordered_map<HWND, Values>& Copies() {
  static std::unordered_map<HWND, Values> copies;
  return copies;
}

}  // namespace

std::intptr_t Get(HWND window, const char* name) {
  const auto found = Copies().find(window);
  if (found == Copies().end()) return 0;
  for (const auto& [key, value] : found->second) {
    if (key == name) return value;
  }
  return 0;
}

void Set(HWND window, const char* name, std::intptr_t value) {
  if (!SetPropA(window, Key(name), reinterpret_cast<HANDLE>(value))) return;
  Values& values = Copies()[window];
  for (auto& [key, kept] : values) {
    if (key == name) {
      kept = value;
      return;
    }
  }
  values.emplace_back(name, value);
}

void Forget(HWND window) { Copies().erase(window); }

}  // namespace skin::props
