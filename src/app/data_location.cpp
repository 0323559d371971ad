#include "app/data_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "os/folder.h"
#include "os/safe_write.h"
#include "os/whole_file.h"

namespace pekorin {

namespace {

namespace fs = std::filesystem;

// A score file is a few hundred bytes; anything near this is not one.
constexpr size_t kLargestRankFile = 1 << 20;

std::string AsDir(std::string dir) {
    if (dir.empty()) dir = "./";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_DATA_HOME counts only when absolute, as the base directory rules say; without HOME
// the password database still knows the home folder.
std::string UserDataHome(const UserDirs& user) {
    if (!user.xdgDataHome.empty() && user.xdgDataHome.front() == '/') return user.xdgDataHome;
    std::string home = user.home;
    if (home.empty()) home = HomeFromAccount();
    if (home.empty()) return "";
    return (fs::path(home) / ".local" / "share").string();
}

bool HasData(const std::string& dir) {
    std::error_code ec;
    return fs::exists(fs::path(dir) / "level.txt", ec);
}

}  // namespace

UserDirs UserDirsFromEnvironment() {
    return {Env("XDG_DATA_HOME"), Env("HOME")};
}

bool CanWriteDirectory(const std::string& dir) {
    return CanWriteFolder(dir);
}

DataLocation LocateData(const std::optional<std::string>& dataDirOption, const std::string& exeDir,
                        const UserDirs& user,
                        const std::function<bool(const std::string&)>& canWrite) {
    DataLocation where;
    if (dataDirOption) {
        where.dataDir = AsDir(*dataDirOption);
        where.rankFile = where.dataDir + "Rank.txt";
        return where;
    }
    const std::string beside = AsDir(exeDir.empty() ? "./" : exeDir);
    const std::string installed =
        AsDir((fs::path(beside) / PEKORIN_DATA_FROM_BIN).lexically_normal().string());
    // Nothing found anywhere: beside the executable, so that the error names that folder.
    // Data found only in the installed layout is a package's: an upgrade replaces that
    // folder, so its scores live with the player even when it could be written (as root).
    const bool isInstalled = !HasData(beside) && HasData(installed);
    where.dataDir = isInstalled ? installed : beside;
    where.rankFile = where.dataDir + "Rank.txt";
    if (!isInstalled && canWrite(where.dataDir)) return where;
    const std::string home = UserDataHome(user);
    if (home.empty()) {
        if (isInstalled) where.rankFile.clear();
        return where;
    }
    where.rankFile = (fs::path(home) / "pekorin" / "Rank.txt").lexically_normal().string();
    where.perUser = true;
    return where;
}

std::string PrepareScoreFile(const DataLocation& where) {
    if (!where.perUser) return "";
    const fs::path rank = where.rankFile;
    std::error_code ec;
    fs::create_directories(rank.parent_path(), ec);
    if (ec) return "cannot make the folder " + rank.parent_path().string() + ": " + ec.message();
    const bool exists = fs::exists(rank, ec);
    if (ec) return "cannot look for " + where.rankFile + ": " + ec.message();
    if (exists) return "";
    std::string why;
    const std::optional<std::string> shipped =
        ReadWholeFile(where.dataDir + "Rank.txt", kLargestRankFile, why);
    // No shipped file: the game finds none, just as it would beside the data.
    if (!shipped) return "";
    // Written whole or not at all, so that a second game starting at the same moment
    // never reads half a file.
    const std::string failure = ReplaceFile(where.rankFile, *shipped);
    return failure.empty() ? failure : FailureNamingFile(where.rankFile, failure);
}

}  // namespace pekorin
