// UTF-8 inside the game, UTF-16 at the Windows API: a player's folder may be
// "C:\Users\さくら\...".
#pragma once

// Only the API itself, and no min and max macros over std::min and std::max.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// A Windows function of the same name would take the place of ours.
#undef ReplaceFile

#include <string>

namespace pekorin::windows {

// Empty when the text is not valid UTF-8 (or empty).
std::wstring Wide(const std::string& text);
// Empty when the text is not valid UTF-16 (or empty).
std::string Narrow(const std::wstring& text);
// The system's own words for an error code, e.g. "Access is denied.".
std::string SystemMessage(DWORD error);

// A handle closed when it goes.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void Close() { Reset(INVALID_HANDLE_VALUE); }
    // Lets go of the handle without closing it.
    void Release() { h_ = INVALID_HANDLE_VALUE; }
    void Reset(HANDLE h) {
        if (ok()) CloseHandle(h_);
        h_ = h;
    }

  private:
    HANDLE h_;
};

}  // namespace pekorin::windows
