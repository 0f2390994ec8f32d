#pragma once
// The program's texts are ANSI byte strings; GDI+ and the wide system calls take UTF-16.
#include <string>
#include <string_view>

#include "runtime/values/text_value.h"

namespace runtime {

std::wstring Widen(TextRef text);
// Back to the ANSI code page; characters it lacks become its default character.
std::string Narrow(std::wstring_view text);

}  // namespace runtime
