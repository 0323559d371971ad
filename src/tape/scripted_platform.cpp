#include "tape/scripted_platform.h"

#include <cstdio>

#include "os/folder.h"

namespace pekorin {

namespace {

bool ValidPad(int pad) {
    return pad == 1 || pad == 2;
}

}  // namespace

bool ScriptedPlatform::ReadPad(int pad, TJoyInfo& out) {
    if (!ValidPad(pad) || !held_.padConnected[pad - 1]) return false;
    out = held_.pads[pad - 1];
    return true;
}

void ScriptedPlatform::SetPad(int pad, const TJoyInfo& info) {
    if (!ValidPad(pad)) return;
    held_.padConnected[pad - 1] = true;
    held_.pads[pad - 1] = info;
}

void ScriptedPlatform::DisconnectPad(int pad) {
    if (ValidPad(pad)) held_.padConnected[pad - 1] = false;
}

bool ScriptedPlatform::MusicOpen(const std::string& path) {
    // The game hears the same answer with or without a sound device behind, so that a
    // replay watched in the window runs as it does headless.
    if (output_) output_->MusicOpen(path);
    return KindOf(path, true) == PathKind::RegularFile;
}

void ScriptedPlatform::ShowMessage(const std::string& text) {
    if (output_) return output_->ShowMessage(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace pekorin
