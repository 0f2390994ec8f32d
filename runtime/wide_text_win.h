#pragma once
// The program's texts are ANSI byte strings; GDI+ and the wide system calls take UTF-16.
#include <string>

#include "runtime/values/text_value.h"

namespace runtime {

std::wstring Widen(TextRef text);

}  // namespace runtime
