#include "runner/player_folders.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "os/folder.h"
#include "os/path_text.h"
#include "os/safe_write.h"
#include "os/whole_file.h"

namespace pekorin {

namespace {

namespace fs = std::filesystem;

// A score file is a few hundred bytes; anything near this is not one.
constexpr size_t kLargestRankFile = 1 << 20;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string AsDir(std::string dir) {
    if (dir.empty()) dir = "./";
    if (dir.back() != '/' && dir.back() != kSeparator) dir += '/';
    return dir;
}

// xdg-user-dirs' list is a few lines; anything near this is not one.
constexpr size_t kLargestUserDirs = 64 << 10;

bool Absolute(const std::string& path) {
    return !path.empty() && PathFromText(path).is_absolute();
}

// Kept as text, not as a path: on Windows a path would take the text in the ANSI code page,
// and the folders here are UTF-8.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return "";
    const char last = folder.back();
    return last == '/' || last == kSeparator ? folder + name : folder + kSeparator + name;
}

// The folder the environment names, else the default under the home, else none.
std::string Base(const std::string& named, const std::string& home, const std::string& below) {
    if (Absolute(named)) return named;
    return home.empty() ? "" : Join(home, below);
}

// XDG_PICTURES_DIR="$HOME/Pictures" in xdg-user-dirs' file, $HOME spelled out.
std::string PicturesFromUserDirs(const std::string& configBase, const std::string& home) {
    if (configBase.empty()) return "";
    const Result<std::string> text =
        ReadWholeFile(Join(configBase, "user-dirs.dirs"), kLargestUserDirs);
    if (!text) return "";
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(kKey) || !line.ends_with('"') || line.size() <= kKey.size()) continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME")) {
            if (home.empty()) continue;
            std::string rest = value.substr(5);
            rest.erase(0, rest.find_first_not_of('/'));
            value = rest.empty() ? home : Join(home, rest);
        }
        if (Absolute(value)) return value;
    }
    return "";
}

bool HasData(const std::string& dir) {
    std::error_code ec;
    return fs::exists(PathFromText(dir) / "level.txt", ec);
}

}  // namespace

FolderSources FolderSourcesFromSystem() {
    FolderSources s;
    s.accountHome = SystemFolderPath(SystemFolder::Home);
    s.appData = SystemFolderPath(SystemFolder::AppData);
    s.pictures = SystemFolderPath(SystemFolder::Pictures);
#ifndef _WIN32
    s.home = EnvironmentValue("HOME");
    s.xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    s.xdgConfigHome = EnvironmentValue("XDG_CONFIG_HOME");
    s.xdgPicturesDir = EnvironmentValue("XDG_PICTURES_DIR");
#endif
    return s;
}

std::string PlayerFolders::SettingsFile() const {
    return Join(settings, "settings.ini");
}

PlayerFolders FindPlayerFolders(const FolderSources& s) {
    const std::string home = Absolute(s.home)          ? s.home
                             : Absolute(s.accountHome) ? s.accountHome
                                                       : "";
    const std::string configBase = Base(s.xdgConfigHome, home, ".config");
    PlayerFolders f;
    if (Absolute(s.appData)) {
        f.data = f.settings = Join(s.appData, "pekorin");
    } else {
        f.data = Join(Base(s.xdgDataHome, home, ".local/share"), "pekorin");
        f.settings = Join(configBase, "pekorin");
    }
    std::string pictures = Absolute(s.pictures) ? s.pictures : s.xdgPicturesDir;
    if (!Absolute(pictures)) pictures = PicturesFromUserDirs(configBase, home);
    f.screenshots = Join(Base(pictures, home, "Pictures"), "pekorin");
    if (home.empty()) {
        std::string lost;
        // Scores have their own say: see LocateData.
        for (const auto& [folder, what] : {std::pair{&f.settings, "the window's settings"},
                                           std::pair{&f.screenshots, "screenshots"}}) {
            if (!folder->empty()) continue;
            lost += (lost.empty() ? "" : ", ") + std::string(what);
        }
        if (!lost.empty())
            f.problem =
                "no home folder (HOME is unset or not absolute, and the system names "
                "none): " +
                lost + " are not kept";
    }
    return f;
}

bool CanWriteDirectory(const std::string& dir) {
    return CanWriteFolder(dir);
}

DataLocation LocateData(const std::optional<std::string>& dataDirOption, const std::string& exeDir,
                        const std::string& playerData,
                        const std::function<bool(const std::string&)>& canWrite) {
    DataLocation where;
    if (dataDirOption) {
        where.dataDir = AsDir(*dataDirOption);
        where.rankFile = where.dataDir + "Rank.txt";
        return where;
    }
    const std::string beside = AsDir(exeDir.empty() ? "./" : exeDir);
    const std::string installed =
        AsDir(TextFromPath((PathFromText(beside) / PEKORIN_DATA_FROM_BIN).lexically_normal()));
    // Nothing found anywhere: beside the executable, so that the error names that folder.
    // Data found only in the installed layout is a package's: an upgrade replaces that
    // folder, so its scores live with the player even when it could be written (as root).
    const bool isInstalled = !HasData(beside) && HasData(installed);
    where.dataDir = isInstalled ? installed : beside;
    where.rankFile = where.dataDir + "Rank.txt";
    if (!isInstalled && canWrite(where.dataDir)) return where;
    if (playerData.empty()) {
        if (isInstalled) where.rankFile.clear();
        return where;
    }
    where.rankFile = Join(playerData, "Rank.txt");
    where.perUser = true;
    return where;
}

std::string ReplayFolder(const std::string& rankFile) {
    return TextFromPath(PathFromText(rankFile).parent_path() / "replays");
}

Result<> PrepareScoreFile(const DataLocation& where) {
    if (!where.perUser) return {};
    const fs::path rank = PathFromText(where.rankFile);
    std::error_code ec;
    fs::create_directories(rank.parent_path(), ec);
    if (ec)
        return Failure{"cannot make the folder " + TextFromPath(rank.parent_path()) + ": " +
                       ec.message()};
    const bool exists = fs::exists(rank, ec);
    if (ec) return Failure{"cannot look for " + where.rankFile + ": " + ec.message()};
    if (exists) return {};
    const Result<std::string> shipped = ReadWholeFile(where.dataDir + "Rank.txt", kLargestRankFile);
    // No shipped file: the game finds none, just as it would beside the data.
    if (!shipped) return {};
    // Written whole or not at all, so that a second game starting at the same moment
    // never reads half a file.
    if (const Result<> written = ReplaceFile(where.rankFile, *shipped); !written)
        return Failure{FailureNamingFile(where.rankFile, written.error())};
    return {};
}

}  // namespace pekorin
