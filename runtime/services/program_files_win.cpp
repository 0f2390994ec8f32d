/*
 * Binds the runtime's program, file and configuration services to platform calls. Configuration
 * names pass through SkipLeadingBlanks first, and a section read hands its zero-separated block to
 * ConfigSection, which then answers lookups without touching the file again.
 */
#include "runtime/services/program_files_win.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/runtime_app.h"
#include "runtime/services/service_rules.h"

namespace services {

std::string GetRunDirectory() {
  std::string directory = runtime::RuntimeApp::Instance().ProgramDirectory();
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return directory;
}

std::string GetProgramFileName() { return runtime::RuntimeApp::Instance().ProgramFileName(); }

bool FileExists(const std::string& path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Negative values become 0 before the cast: -1 as a DWORD is INFINITE, and Sleep would never
// return.
void Delay(int milliseconds) { Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

int GetFaceColour() { return static_cast<int>(GetSysColor(COLOR_BTNFACE)); }

std::string ReadConfigItem(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& fallback) {
  const std::string f(SkipLeadingBlanks(file)), s(SkipLeadingBlanks(section)), k(SkipLeadingBlanks(key));
  if (f.empty() || s.empty() || k.empty()) return {};
  std::vector<char> buffer(10240, '\0');
  const DWORD length = GetPrivateProfileStringA(s.c_str(), k.c_str(), fallback.c_str(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), f.c_str());
  // The returned length excludes the terminating zero and is at most 10239, so longer values come
  // back cut.
  return std::string(buffer.data(), length);
}

ConfigSection ReadConfigSection(const std::string& file, const std::string& section) {
  const std::string f(SkipLeadingBlanks(file)), s(SkipLeadingBlanks(section));
  if (f.empty() || s.empty()) return {};
  // A section larger than the buffer comes back cut, its length the buffer's size less 2.
  for (DWORD size = 32768; size <= (1u << 24); size *= 4) {
    std::vector<char> buffer(size, '\0');
    const DWORD length = GetPrivateProfileSectionA(s.c_str(), buffer.data(), size, f.c_str());
    // Sizes from 32768 to 8388608 are tried, each four times the last. A cut read returns the size
    // less 2 (32766 for 32768), which fails this test. Otherwise length + 1 keeps the last entry's
    // zero byte.
    if (length + 2 < size) return ConfigSection(std::string_view(buffer.data(), length + 1));
  }
  return {};
}

bool WriteConfigItem(const std::string& file, const std::string& section,
                     const std::optional<std::string>& key, const std::optional<std::string>& value) {
  // Without a key, any value is dropped as well, so the call deletes the whole section.
  return WritePrivateProfileStringA(section.c_str(), key ? key->c_str() : nullptr,
                                    key && value ? value->c_str() : nullptr, file.c_str()) != FALSE;
}

std::string SetDllSearchDirectory(const std::optional<std::string>& directory) {
  runtime::DllCommandTable& table = runtime::RuntimeApp::Instance().DllCommands();
  std::string previous = table.SearchDirectory();
  table.SetSearchDirectory(directory.value_or(std::string{}));
  return previous;
}

}  // namespace services
