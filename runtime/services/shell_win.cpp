/*
 * Provides the shell services: starting files through ShellExecuteA, writing shortcut files
 * through the shell link COM object, finding special folders, and opening a web address. Both
 * shell functions are reached through SystemFunction. Argument codes are turned into verbs and
 * show modes by service_rules.
 */
#include "runtime/services/shell_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "runtime/dll_command_lookup.h"
#include "runtime/services/service_rules.h"
#include "runtime/system_library.h"
#include "runtime/wide_text_win.h"

namespace services {
namespace {

// The shell library is bound at its first use: most starts never open a link or a folder.
HINSTANCE Execute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                  int show) {
  using Function = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  const auto execute = runtime::SystemFunction<Function>("shell32.dll", "ShellExecuteA");
  // When the function cannot be found, nothing runs and null comes back.
  return execute ? execute(owner, verb, file, parameters, directory, show) : nullptr;
}

// Owns one reference to a COM object and releases it on destruction. Copying is deleted, so the
// reference is released only once.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  // Hands out the raw slot for a creating call to fill. Here it is only used on an empty pointer.
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace

bool CreateShortcut(const std::string& link, const std::string& target,
                    const std::optional<std::string>& description, const std::optional<std::string>& arguments,
                    const std::optional<std::string>& directory) {
  ComPtr<IShellLinkA> shell_link;
  // The calling thread must have COM initialised; otherwise creation fails and false is returned.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(shell_link.Out()))))
    return false;
  shell_link->SetPath(target.c_str());
  shell_link->SetShowCmd(SW_SHOW);
  if (description) shell_link->SetDescription(description->c_str());
  // Arguments and working directory are set only together; either one alone is dropped.
  if (arguments && directory) {
    shell_link->SetArguments(arguments->c_str());
    shell_link->SetWorkingDirectory(directory->c_str());
  }
  ComPtr<IPersistFile> file;
  if (FAILED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
  // The setters' results are not checked, so only the save decides the answer. The path is widened
  // and gets .lnk when it holds no dot.
  return SUCCEEDED(file->Save(runtime::Widen(std::string_view(LinkFileName(link))).c_str(), TRUE));
}

void ShellRun(int verb, const std::string& file, const std::string& parameters, const std::string& directory,
              int show) {
  // Empty parameters and directory go as null so the shell uses its defaults. An unknown verb is
  // null as well.
  Execute(nullptr, ShellVerb(verb), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
          directory.empty() ? nullptr : directory.c_str(), ShellShowCommand(show));
}

std::string GetSpecialFolder(int folder) {
  static const int kFolders[] = {CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_DESKTOPDIRECTORY, CSIDL_FONTS,
                                 CSIDL_STARTMENU, CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_APPDATA};
  char path[MAX_PATH] = {};
  bool ok = false;
  if (folder >= 1 && folder <= 8) {
    using Function = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);
    const auto folderPath = runtime::SystemFunction<Function>("shell32.dll", "SHGetSpecialFolderPathA");
    ok = folderPath && folderPath(nullptr, path, kFolders[folder - 1], FALSE) != FALSE;
  } else if (folder == 9) {
    // Success returns a length of 1..MAX_PATH-1. A failure returns zero, which wraps to
    // 0xFFFFFFFF, and a too-small buffer returns its needed size, such as 300, whose 299 is not
    // below 259. Both fail the unsigned test.
    ok = GetWindowsDirectoryA(path, MAX_PATH) - 1u < MAX_PATH - 1u;
  } else if (folder == 10) {
    ok = GetSystemDirectoryA(path, MAX_PATH) - 1u < MAX_PATH - 1u;
  } else if (folder == 11) {
    ok = GetTempPathA(MAX_PATH, path) - 1u < MAX_PATH - 1u;
  }
  return ok ? runtime::WithTrailingBackslash(path) : std::string{};
}

void OpenLink(const std::optional<std::string>& address) {
  // This is null when no top-level window has this title, and the address then opens without an
  // owner.
  const HWND owner = FindWindowA(nullptr, "Microsoft Internet Explorer");
  const std::string where = address.value_or("about:blank");
  Execute(owner, "open", where.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace services
