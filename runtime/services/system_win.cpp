/*
 * Wraps Win32 calls for environment text, whole-file writes, starting programs, screen size and
 * the local clock. Each function makes its own system calls and keeps no state between calls.
 * OwnedHandle closes file and process handles on every return path, so early failures leave
 * nothing open.
 */
#include "runtime/services/system_win.h"

#include <windows.h>

#include <vector>

#include "runtime/services/service_rules.h"
#include "runtime/values/date_time.h"
#include "runtime/wide_text_win.h"

namespace services {
namespace {

// Owns one handle and closes it on scope exit. Both null and INVALID_HANDLE_VALUE count as "no
// handle", because CreateFile fails with the latter and process handles use the former. Copying is
// deleted so the handle is closed exactly once.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

constexpr DWORD kIdleWaitMilliseconds = 1000;

}  // namespace

// Read wide and converted: the ANSI call reports sizes in characters, too small for GBK bytes.
std::string GetEnvironmentText(const std::string& name) {
  const std::wstring wideName = runtime::Widen(std::string_view(name));
  // With a zero-length buffer the call returns the size needed, terminator included; 0 means the
  // variable does not exist.
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> value(size);
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  // A length at or above the buffer size means the value grew between the two calls, and that case
  // reads as empty.
  if (length == 0 || length >= size) return {};
  return runtime::Narrow(std::wstring_view(value.data(), length));
}

bool WriteFile(const std::string& path, std::initializer_list<runtime::ByteSetRef> parts) {
  if (path.empty()) return false;
  // CREATE_ALWAYS truncates an existing file, so the parts replace its contents rather than extend
  // them.
  const OwnedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  for (const runtime::ByteSetRef& part : parts) {
    if (part.empty()) continue;
    DWORD written = 0;
    if (!::WriteFile(file.get(), part.data(), static_cast<DWORD>(part.size()), &written, nullptr) ||
        written != part.size()) {
      return false;
    }
  }
  return true;
}

bool RunProgram(const std::string& commandLine, bool wait, int show) {
  // CreateProcessA may write into its command-line argument, so it gets a writable,
  // zero-terminated copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(RunShowCommand(show));
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Both handles are closed on return whether or not the call waited; the started program keeps
  // running.
  const OwnedHandle processHandle(process.hProcess);
  const OwnedHandle threadHandle(process.hThread);
  if (wait) {
    WaitForSingleObject(processHandle.get(), INFINITE);
  } else {
    // Waits at most one second for the new program to reach idle input; the result is ignored, so
    // the call returns true either way.
    WaitForInputIdle(processHandle.get(), kIdleWaitMilliseconds);
  }
  return true;
}

int GetScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int GetScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

double Now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  // Milliseconds are dropped, so the value has whole-second resolution.
  return runtime::JoinDateTime({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
}

}  // namespace services
