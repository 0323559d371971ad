// Text in the Windows Japanese code page (CP932) and back, through glibc iconv.
#pragma once

#include <optional>
#include <string>

namespace pekorin {

// Empty when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8(const std::string& bytes);
// Empty when the text is not valid UTF-8 or holds a character CP932 cannot write.
std::optional<std::string> Utf8ToCp932(const std::string& text);

}  // namespace pekorin
