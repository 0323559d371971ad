// Text in the Windows Japanese code page (CP932) and back, through the C library's converter
// where it has one.
#pragma once

#include <optional>
#include <string>

namespace pekorin {

// Empty when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8(const std::string& bytes);
// Empty when the text is not valid UTF-8 or holds a character CP932 cannot write.
std::optional<std::string> Utf8ToCp932(const std::string& text);

// The same from tables taken from glibc's converter, for the builds whose C library has no
// CP932 (a cross build, WebAssembly); the two above are these there.
std::optional<std::string> TableCp932ToUtf8(const std::string& bytes);
std::optional<std::string> TableUtf8ToCp932(const std::string& text);

}  // namespace pekorin
