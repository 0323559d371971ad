// Inside the os library: a regular file opened for reading, the one part of reading files
// that differs between systems. The readers of whole_file.h are written on it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pekorin {

class ReadableFile {
  public:
    // Opens a regular file without ever waiting for a writer (a named pipe in its place
    // would); null with `why` set when there is none or it cannot be opened.
    static std::unique_ptr<ReadableFile> Open(const std::string& path, std::string& why);
    virtual ~ReadableFile() = default;
    // Its size now; it may still change while it is read.
    virtual uint64_t Size() const = 0;
    // Up to `capacity` bytes; 0 at the end; -1 with `why` set on an error.
    virtual long long Read(char* into, size_t capacity, std::string& why) = 0;
};

}  // namespace pekorin
