// Replacing a file so that a crash or a power cut leaves either the old or the new one.
#pragma once

#include <functional>
#include <string>

#include "os/result.h"

namespace pekorin {

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`. On failure the old file is untouched, no temporary file stays behind, and
// the result says what went wrong. A link at `path` is replaced itself, never written
// through.
Result<> ReplaceFile(const std::string& path, const std::string& bytes);

// The same for a name that must be new: when anything of that name is there already (a
// file, a folder, a link, even a dangling one) it stays untouched, nothing is written, and
// `taken` is set.
Result<> CreateNewFile(const std::string& path, const std::string& bytes, bool& taken);

// Where a symbolic link at `path` leads in the end, link after link; `path` itself when
// it is no link. Empty when the links go round in a loop.
std::string FinalTarget(const std::string& path);

// A save's failure as the player should read it: "NAME in FOLDER: failure".
std::string FailureNamingFile(const std::string& path, const std::string& failure);

// The folder part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

// Removes the temporary files that a writer killed half-way left in `folder`, for the final
// names that `isOurs` accepts. Nothing else is touched, nor a temporary file that a live
// writer is still filling. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(const std::string& finalName)>& isOurs);

}  // namespace pekorin
