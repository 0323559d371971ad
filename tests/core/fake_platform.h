// A platform for tests: inputs are set by the test, outputs are recorded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "enter_mode.h"
#include "game/form.h"
#include "machine/draw_list.h"
#include "machine/platform.h"

namespace pekorin::testing {

class FakePlatform : public Platform {
  public:
    std::map<Key, bool> keys;
    TPoint cursor{-1000, -1000};
    bool padConnected[3] = {false, false, false};
    TJoyInfo pads[3];
    std::vector<std::string> waves;
    std::vector<std::string> music;
    std::vector<std::string> messages;
    bool musicOpens = true;
    uint64_t now = 0;
    int flips = 0;

    bool KeyDown(Key key) override { return keys[key]; }
    TPoint Cursor() override { return cursor; }
    bool ReadPad(int pad, TJoyInfo& out) override {
        if (pad < 1 || pad > 2 || !padConnected[pad]) return false;
        out = pads[pad];
        return true;
    }
    void PlayWave(std::string_view name) override { waves.emplace_back(name); }
    bool MusicOpen(const std::string& path) override {
        music.push_back("open " + path);
        return musicOpens;
    }
    void MusicPlay() override { music.push_back("play"); }
    void MusicRewind() override { music.push_back("rewind"); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void Flip() override { ++flips; }
    uint64_t NowMs() override { return now; }
};

// The trace's names of what a frame drew, in order.
inline std::vector<std::string> DrawnNames(const DrawList& pictures) {
    std::vector<std::string> names;
    for (const DrawCommand& c : pictures) names.push_back(DrawnName(c));
    return names;
}

// A game on a fake machine, with no files read and no pictures loaded. Input is set on
// both: the game's held input, for a rule run alone, and the machine, which a whole frame
// reads first.
struct TestForm {
    FakePlatform platform;
    TForm1 form;
    GameState& s;

    explicit TestForm(std::string appDir = "/nonexistent/")
        : form(platform, std::move(appDir)), s(form.game.state) {
        form.game.random.Seed(1);
    }

    void Hold(Key key, bool down = true) {
        platform.keys[key] = down;
        form.game.held.keys[static_cast<size_t>(key)] = down;
    }
    void Point(TPoint p) {
        platform.cursor = p;
        form.game.held.cursor = p;
    }
    void ConnectPad(int pad, TJoyInfo info) {
        platform.padConnected[pad] = true;
        platform.pads[pad] = info;
        form.game.held.pads[static_cast<size_t>(pad - 1)] = {true, info};
    }
};

}  // namespace pekorin::testing
