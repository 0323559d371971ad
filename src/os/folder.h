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

// The home folder the system's account database gives the user running the game, for when
// the environment names none; empty when there is none.
std::string HomeFromAccount();

}  // namespace pekorin
