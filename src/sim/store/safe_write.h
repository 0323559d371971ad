// Replacing a file so that a crash or a power cut leaves either the old or the new one.
#pragma once

#include <string>

namespace pekorin {

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`. On failure the old file is untouched, no temporary file stays behind, and
// the result says what went wrong; an empty result means success.
std::string ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace pekorin
