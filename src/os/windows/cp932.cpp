#include "os/cp932.h"

#include "wide.h"

namespace pekorin {

namespace {

constexpr UINT kCodePage = 932;

}  // namespace

std::optional<std::string> Cp932ToUtf8(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                        static_cast<int>(bytes.size()), wide.data(), n);
    // Every character converted: the UTF-16 is valid, so UTF-8 of it cannot be empty.
    return windows::Narrow(wide);
}

std::optional<std::string> Utf8ToCp932(const std::string& text) {
    if (text.empty()) return std::string();
    const std::wstring wide = windows::Wide(text);
    if (wide.empty()) return std::nullopt;
    // No "best fit": a character CP932 cannot write fails instead of turning into a
    // look-alike or a question mark.
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                      static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return std::nullopt;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        bytes.data(), n, nullptr, &lossy);
    return bytes;
}

}  // namespace pekorin
