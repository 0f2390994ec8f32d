// The decoders are built with the stack protector, whose guard value the library seeds when it
// loads. Its own seeding asks the system's crypto provider for the bytes, which costs a crypto
// provider, its libraries and (under Wine) the TLS stack behind them, all loaded and most of it
// left mapped, for eight random bytes. The system's random generator gives them at once; the
// protector leaves a guard alone that is already set, so seeding it first is enough.
#include <windows.h>

extern "C" void* __stack_chk_guard;
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);  // RtlGenRandom

namespace {

// Priority 101 runs before the constructors without one, the protector's among them.
[[gnu::constructor(101)]] void SeedStackGuard() {
  void* guard = nullptr;
  if (SystemFunction036(&guard, sizeof guard) && guard != nullptr) __stack_chk_guard = guard;
}

}  // namespace
