#include "os/readable_file.h"

#include "wide.h"

namespace pekorin {

namespace {

class WindowsFile final : public ReadableFile {
  public:
    WindowsFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}

    uint64_t Size() const override { return size_; }
    Result<size_t> Read(char* into, size_t capacity) override {
        DWORD n = 0;
        const DWORD asked = static_cast<DWORD>(capacity < (1u << 30) ? capacity : (1u << 30));
        if (!ReadFile(file_.get(), into, asked, &n, nullptr))
            return Failure{"read error: " + windows::SystemMessage(GetLastError())};
        return static_cast<size_t>(n);
    }

  private:
    windows::Handle file_;
    uint64_t size_;
};

}  // namespace

Result<std::unique_ptr<ReadableFile>> ReadableFile::Open(const std::string& path) {
    // Others may go on reading, writing or replacing the file meanwhile: a save of another
    // game must never fail because this one reads.
    windows::Handle file(CreateFileW(windows::Wide(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return Failure{"cannot open: " + windows::SystemMessage(GetLastError())};
    // A folder does not open without backup semantics; a device or a pipe is no disk file.
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
        return Failure{"not a regular file"};
    const HANDLE h = file.get();
    file.Release();
    return std::unique_ptr<ReadableFile>(
        std::make_unique<WindowsFile>(h, static_cast<uint64_t>(size.QuadPart)));
}

}  // namespace pekorin
