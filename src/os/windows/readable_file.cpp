#include "os/readable_file.h"

#include "wide.h"

namespace pekorin {

namespace {

class WindowsFile final : public ReadableFile {
  public:
    WindowsFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}

    uint64_t Size() const override { return size_; }
    long long Read(char* into, size_t capacity, std::string& why) override {
        DWORD n = 0;
        const DWORD asked = static_cast<DWORD>(capacity < (1u << 30) ? capacity : (1u << 30));
        if (!ReadFile(file_.get(), into, asked, &n, nullptr)) {
            why = "read error: " + windows::SystemMessage(GetLastError());
            return -1;
        }
        return n;
    }

  private:
    windows::Handle file_;
    uint64_t size_;
};

}  // namespace

std::unique_ptr<ReadableFile> ReadableFile::Open(const std::string& path, std::string& why) {
    // Others may go on reading, writing or replacing the file meanwhile: a save of another
    // game must never fail because this one reads.
    windows::Handle file(CreateFileW(windows::Wide(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) {
        why = "cannot open: " + windows::SystemMessage(GetLastError());
        return nullptr;
    }
    // A folder does not open without backup semantics; a device or a pipe is no disk file.
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
        why = "not a regular file";
        return nullptr;
    }
    const HANDLE h = file.get();
    file.Release();
    return std::make_unique<WindowsFile>(h, static_cast<uint64_t>(size.QuadPart));
}

}  // namespace pekorin
