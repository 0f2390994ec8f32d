/*
 * Holds the text and number rules behind the platform services: blank skipping, parsing and
 * looking up a configuration section, and turning small argument codes into shell verbs, show
 * modes, message box flags and answers, input filters and hotkey modifiers. ConfigSection splits
 * its block once in the constructor, and Value then walks the stored entries in file order.
 */
#include "runtime/services/service_rules.h"

#include <algorithm>

namespace services {

std::string_view SkipLeadingBlanks(std::string_view text) {
  // Bytes are compared as unsigned, so GBK bytes of 0x80 and up are kept rather than read as
  // negative and skipped.
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20) ++at;
  return text.substr(at);
}

namespace {

constexpr std::size_t kLongestValue = 10239;

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

unsigned char Folded(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte; }

// Letters without regard to case; the second byte of a GBK character is compared as it is.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // A lead byte of 0x81 or more takes its next byte along unfolded, so a trail byte that falls
    // among 'A'..'Z' is never case-folded. A lead byte at the very end falls through to the folded
    // test.
    if (x >= 0x81 && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (Folded(x) != Folded(y)) {
      return false;
    }
  }
  return true;
}

std::string_view WithoutQuotes(std::string_view value) {
  // Only a matching pair is removed: "x" becomes x, but "x' and a lone quote stay as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

ConfigSection::ConfigSection(std::string_view entries) {
  while (!entries.empty() && entries.front() != '\0') {
    // An entry without a closing zero byte runs to the end of the text. The min on the next line
    // keeps remove_prefix within bounds.
    const std::size_t end = std::min(entries.find('\0'), entries.size());
    const std::string_view entry = entries.substr(0, end);
    entries.remove_prefix(std::min(end + 1, entries.size()));
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      entries_.push_back({std::string(TrimBlanks(entry)), std::nullopt});
      continue;
    }
    // The value is trimmed before its quotes go, then cut to kLongestValue. Blanks inside the
    // quotes are kept.
    const std::string_view value = WithoutQuotes(TrimBlanks(entry.substr(equals + 1)));
    entries_.push_back({std::string(TrimBlanks(entry.substr(0, equals))),
                        std::string(value.substr(0, kLongestValue))});
  }
}

std::string ConfigSection::Value(std::string_view key, std::string_view fallback) const {
  key = SkipLeadingBlanks(key);
  if (key.empty()) return {};
  for (const Entry& entry : entries_) {
    // Duplicate names are all stored, but the first one answers.
    if (SameName(entry.name, key)) return entry.value.value_or(std::string(fallback));
  }
  return std::string(fallback);
}

std::string LinkFileName(std::string name) {
  // A dot anywhere counts, so C:\a.b\shortcut gets no extension.
  if (name.find('.') == std::string::npos) name += ".lnk";
  return name;
}

const char* ShellVerb(int verb) {
  static const char* const kVerbs[] = {"edit", "explore", "find", "open", "print"};
  return verb >= 1 && verb <= 5 ? kVerbs[verb - 1] : nullptr;
}

int ShellShowCommand(int show) {
  // SW_HIDE 0, SW_SHOWNORMAL 1, SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3, SW_SHOWNA 8, SW_MINIMIZE 6.
  static const int kShow[] = {0, 1, 2, 3, 8, 6};
  return show >= 1 && show <= 6 ? kShow[show - 1] : 1;
}

int RunShowCommand(int show) {
  // SW_HIDE 0, SW_SHOWNORMAL 1, SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3, SW_SHOWNOACTIVATE 4, SW_MINIMIZE 6.
  static const int kShow[] = {0, 1, 2, 3, 4, 6};
  // Unlike ShellShowCommand, out-of-range values are clamped: 0 gives SW_HIDE and 9 gives
  // SW_MINIMIZE.
  return kShow[std::clamp(show, 1, 6) - 1];
}

unsigned MessageBoxFlags(unsigned flags) { return flags & 0x1000 ? flags : flags | 0x2000; }

int MessageBoxAnswer(int pressed) { return pressed >= 1 && pressed <= 7 ? pressed - 1 : 0; }

bool InputCharAllowed(int mode, unsigned c) {
  if (c < 0x20) return true;
  const bool digit_or_minus = (c >= '0' && c <= '9') || c == '-';
  // The minus sign passes at any position and any number of times, because only single characters
  // are checked.
  if (mode == 2) return digit_or_minus;
  if (mode == 3) return digit_or_minus || c == '.';
  return true;
}

unsigned HotkeyModifiers(int code) {
  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4.
  switch (code) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 2 | 4;
    case 4: return 1;
    case 5: return 1 | 2;
    case 6: return 1 | 4;
    default: return static_cast<unsigned>(code);
  }
}

}  // namespace services
