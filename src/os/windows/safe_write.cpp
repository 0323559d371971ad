#include "os/safe_write.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "os/folder.h"
#include "os/saving.h"
#include "wide.h"

namespace pekorin {

namespace {

std::string SystemFailure(const char* what) {
    return std::string(what) + ": " + windows::SystemMessage(GetLastError());
}

// Letters and digits for the temporary name; a name that is taken is simply tried again.
void FillRandomPart(std::string& pattern) {
    static std::atomic<uint64_t> counter{0};
    uint64_t x = (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^
                 (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t k = pattern.size() - kRandomLength; k < pattern.size(); ++k) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        pattern[k] = kDigits[(x >> 33) % 62];
    }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD n = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &n, nullptr)) return false;
        done += n;
    }
    return true;
}

bool MarkForDeletion(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Renamed through its open handle, so that the file is never without its writer until it
// has its final name: a game starting meanwhile cannot take it for a leftover.
bool MoveIntoPlace(HANDLE file, const std::string& path, bool replace) {
    const std::wstring target = windows::Wide(path);
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), info->FileName);
    return SetFileInformationByHandle(file, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes, bool replace,
                                bool* taken) {
    if (windows::Wide(path).empty()) return "not a valid file name";
    std::string temporary = TemporaryPattern(path);
    // Not shared with anyone: a file a live writer fills cannot even be opened by another.
    windows::Handle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.ok(); ++attempt) {
        FillRandomPart(temporary);
        HANDLE h = CreateFileW(windows::Wide(temporary).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            file.Reset(h);
        else if (GetLastError() != ERROR_FILE_EXISTS)
            return SystemFailure("create temporary file");
    }
    if (!file.ok()) return "create temporary file: every name tried is taken";

    std::string error;
    if (!WriteAll(file.get(), bytes))
        error = SystemFailure("write");
    else if (!FlushFileBuffers(file.get()))
        error = SystemFailure("flush");
    else if (!MoveIntoPlace(file.get(), path, replace)) {
        const DWORD why = GetLastError();
        if (taken) *taken = why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS;
        error = "rename: " + windows::SystemMessage(why);
    }
    if (!error.empty()) MarkForDeletion(file.get());
    return error;
}

// Renaming over a link replaces the link itself here, so there is no further place to
// look for leftovers.
std::string FinalTarget(const std::string& path) {
    return path;
}

int RemoveLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(const std::string& finalName)>& isOurs) {
    int removed = 0;
    for (const std::string& name : FolderEntries(folder)) {
        const std::string finalName = FinalNameOf(name);
        if (finalName.empty() || !isOurs(finalName)) continue;
        // A live writer holds its file unshared, so opening it fails and it stays.
        windows::Handle file(CreateFileW(windows::Wide(folder + "/" + name).c_str(), DELETE, 0,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                         nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!file.ok() || !GetFileInformationByHandle(file.get(), &info)) continue;
        if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (MarkForDeletion(file.get())) ++removed;
    }
    return removed;
}

}  // namespace pekorin
