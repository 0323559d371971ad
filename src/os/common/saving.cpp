#include "os/saving.h"

#include <cctype>

#include "os/safe_write.h"

namespace pekorin {

namespace {

// A temporary file is hidden and says what it is, so that removing leftovers can never take
// a file of the player's ("Rank.txt.backup" would fit a plain "NAME.XXXXXX").
constexpr std::string_view kTemporaryMark = ".saving-";

}  // namespace

std::string TemporaryPattern(const std::string& path) {
    return DirectoryOf(path) + "/." + BaseName(path) + std::string(kTemporaryMark) +
           std::string(kRandomLength, 'X');
}

std::string FinalNameOf(std::string_view name) {
    if (name.size() < 1 + kTemporaryMark.size() + kRandomLength || name.front() != '.') return {};
    const std::string_view random = name.substr(name.size() - kRandomLength);
    for (char c : random)
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    name.remove_suffix(kRandomLength);
    if (!name.ends_with(kTemporaryMark)) return {};
    name.remove_suffix(kTemporaryMark.size());
    name.remove_prefix(1);
    return std::string(name);
}

}  // namespace pekorin

namespace pekorin {

namespace {

Result<> Outcome(const std::string& failure) {
    if (failure.empty()) return {};
    return Failure{failure};
}

}  // namespace

Result<> ReplaceFile(const std::string& path, const std::string& bytes) {
    return Outcome(WriteFileAtomically(path, bytes, true, nullptr));
}

Result<> CreateNewFile(const std::string& path, const std::string& bytes, bool& taken) {
    taken = false;
    return Outcome(WriteFileAtomically(path, bytes, false, &taken));
}

}  // namespace pekorin
