// The program's own operator new: a text command, a container or any other C++ object that
// cannot get its memory ends in the fatal "分配 %d 字节内存失败!" report, as a failed block of
// the memory service does, instead of an uncaught std::bad_alloc aborting the process.
//
// Every program linking the value library gets it: the linker takes it from the library to
// satisfy the first operator new it meets. The nothrow forms keep their contract: null, no
// report.
#include <cstdlib>
#include <new>

#include "runtime/values/memory.h"

namespace {

// Set while the report runs: the report builds its text with the heap itself, and a second
// failure there must not loop back into the report.
thread_local bool reporting = false;

void* AllocateOrNull(std::size_t bytes) noexcept { return std::malloc(bytes ? bytes : 1); }

void* AllocateOrReport(std::size_t bytes) {
  for (;;) {
    if (void* block = AllocateOrNull(bytes)) return block;
    if (std::new_handler handler = std::get_new_handler()) {
      handler();
      continue;
    }
    if (reporting) std::_Exit(-1);
    reporting = true;
    struct Reset {
      ~Reset() { reporting = false; }
    } reset;
    runtime::ReportAllocationFailure(bytes);
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return AllocateOrReport(bytes); }
void* operator new[](std::size_t bytes) { return AllocateOrReport(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
