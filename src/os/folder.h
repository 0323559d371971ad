// Looking at folders and the names in them, as much as the rules of the stored files need.
#pragma once

#include <string>
#include <vector>

namespace pekorin {

// The names in a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

enum class PathKind { Missing, RegularFile, Other };
// What is at `path`, following links (a dangling link is Missing) or not (a link is Other).
// Anything that cannot be looked at counts as Other: there is something, of unknown kind.
PathKind KindOf(const std::string& path, bool followLinks);

// Removes one file (or link) name; false when it could not.
bool RemoveFile(const std::string& path);

// Whether this process may make and remove files in the folder.
bool CanWriteFolder(const std::string& folder);

// The folders the system itself keeps for the player, whatever the environment says.
enum class SystemFolder {
    Home,      // the account's home (POSIX: the account database; Windows: the profile)
    AppData,   // Windows: the roaming application data; none elsewhere
    Pictures,  // Windows: the Pictures known folder; none elsewhere (the environment says)
};
// The folder, in UTF-8; empty when the system names none.
std::string SystemFolderPath(SystemFolder which);

// An environment variable's value, in UTF-8; empty when it is unset.
std::string EnvironmentValue(const std::string& name);

// The folder the running executable is in, ending in a separator; empty when the system
// cannot say.
std::string ExecutableFolder();

}  // namespace pekorin
