#include "runtime/window_subclass_win.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace runtime {
namespace {

struct Link {
  SubclassProcedure procedure;
  UINT_PTR id;
  DWORD_PTR data;
  bool removed = false;
};

struct Chain {
  WNDPROC original = nullptr;
  std::vector<Link> links;  // oldest first; the last runs first
  std::size_t next = 0;     // links below this index are the rest of the chain of the running call
  int calls = 0;            // messages of the window being handled now
  bool ended = false;       // WM_NCDESTROY seen: dropped when the last call returns
};

std::unordered_map<HWND, std::unique_ptr<Chain>>& Chains() {
  static std::unordered_map<HWND, std::unique_ptr<Chain>> chains;
  return chains;
}

Chain* ChainOf(HWND window) {
  const auto found = Chains().find(window);
  return found == Chains().end() ? nullptr : found->second.get();
}

LRESULT CALLBACK ChainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops removed links and, with none left and the chain's procedure still the window's own,
// gives the window its procedure back. Only between messages: indices must not move under a call.
void Tidy(HWND window, Chain& chain) {
  if (chain.calls > 0) return;
  std::erase_if(chain.links, [](const Link& link) { return link.removed; });
  if (chain.ended) {
    Chains().erase(window);
    return;
  }
  if (chain.links.empty() &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &ChainProcedure) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.original));
    Chains().erase(window);
  }
}

// Calls the first live link below `chain.next`, or the window's own procedure.
LRESULT PassDown(HWND window, Chain& chain, UINT message, WPARAM wParam, LPARAM lParam) {
  while (chain.next > 0) {
    const Link link = chain.links[--chain.next];
    if (!link.removed) return link.procedure(window, message, wParam, lParam, link.id, link.data);
  }
  return CallWindowProcW(chain.original, window, message, wParam, lParam);
}

LRESULT CALLBACK ChainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (!chain) return DefWindowProcW(window, message, wParam, lParam);
  const std::size_t saved = chain->next;
  chain->next = chain->links.size();
  ++chain->calls;
  const LRESULT result = PassDown(window, *chain, message, wParam, lParam);
  chain->next = saved;
  --chain->calls;
  if (message == WM_NCDESTROY) chain->ended = true;
  Tidy(window, *chain);
  return result;
}

}  // namespace

bool AddSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data) {
  if (!IsWindow(window) || !procedure) return false;
  Chain* chain = ChainOf(window);
  if (!chain) {
    auto made = std::make_unique<Chain>();
    // Unicode, as the system's helpers do: every procedure of the chain sees the wide messages.
    made->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProcedure)));
    if (!made->original) return false;
    chain = made.get();
    Chains().emplace(window, std::move(made));
  }
  for (Link& link : chain->links) {
    if (!link.removed && link.procedure == procedure && link.id == id) {
      link.data = data;
      return true;
    }
  }
  chain->links.push_back({procedure, id, data});
  return true;
}

bool RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id) {
  Chain* chain = ChainOf(window);
  if (!chain) return false;
  for (Link& link : chain->links) {
    if (!link.removed && link.procedure == procedure && link.id == id) {
      link.removed = true;
      Tidy(window, *chain);
      return true;
    }
  }
  return false;
}

LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (!chain) return DefWindowProcW(window, message, wParam, lParam);
  const std::size_t saved = chain->next;
  const LRESULT result = PassDown(window, *chain, message, wParam, lParam);
  chain->next = saved;
  return result;
}

}  // namespace runtime
