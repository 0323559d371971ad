#include "os/cp932.h"

#ifdef PEKORIN_CP932_TABLE

namespace pekorin {

std::optional<std::string> Cp932ToUtf8(const std::string& bytes) {
    return TableCp932ToUtf8(bytes);
}

std::optional<std::string> Utf8ToCp932(const std::string& text) {
    return TableUtf8ToCp932(text);
}

}  // namespace pekorin

#else

#include <iconv.h>

#include <cerrno>

namespace pekorin {

namespace {

// "CP932", not "SHIFT_JIS": the two differ for characters such as ～ (U+FF5E).
constexpr const char* kCodePage = "CP932";

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> Run(const std::string& in) {
        if (!ok()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string out;
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst);
            // E2BIG only means the buffer is full; anything else is text that cannot be
            // converted, including a character cut off at the end.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.append(buffer, dst);
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

// Opening a converter costs far more than a line of text; one of each way is kept per
// thread. Run leaves it in its initial state, whatever the text was.
std::optional<std::string> Cp932ToUtf8(const std::string& bytes) {
    thread_local Converter converter("UTF-8", kCodePage);
    return converter.Run(bytes);
}

std::optional<std::string> Utf8ToCp932(const std::string& text) {
    thread_local Converter converter(kCodePage, "UTF-8");
    return converter.Run(text);
}

}  // namespace pekorin

#endif
