// Inside the os library: a regular file opened for reading, the one part of reading files
// that differs between systems. The readers of whole_file.h are written on it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "os/result.h"

namespace pekorin {

class ReadableFile {
  public:
    // Opens a regular file without ever waiting for a writer (a named pipe in its place
    // would); fails when there is none or it cannot be opened.
    static Result<std::unique_ptr<ReadableFile>> Open(const std::string& path);
    virtual ~ReadableFile() = default;
    // Its size now; it may still change while it is read.
    virtual uint64_t Size() const = 0;
    // Up to `capacity` bytes; 0 at the end.
    virtual Result<size_t> Read(char* into, size_t capacity) = 0;
};

}  // namespace pekorin
