// Any bytes as settings.ini. Reading them never crashes; what is read is a window the game
// can describe (both halves of a size and of a place, a size of at least one unit), each
// message names a line of the file, and a file the game writes is read back as it was.
// Writing changed settings back in place keeps every other byte: changing nothing gives the
// same bytes, and what was changed is what is read back, also when changed back again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/settings.h"

namespace {

using pekorin::WindowSettings;

int LineCount(const std::string& text) {
    int lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

// Other settings than `s` in every value, and ones the game can write.
WindowSettings Others(const WindowSettings& s) {
    WindowSettings t;
    if (!s.width) {
        t.width = 640;
        t.height = 480;
    }
    if (!s.x) {
        t.x = -5;
        t.y = 7;
    }
    t.fullscreen = !s.fullscreen;
    t.integerScale = !s.integerScale;
    t.mute = !s.mute;
    t.musicVolume = (s.musicVolume + 37) % 101;
    t.effectVolume = (s.effectVolume + 61) % 101;
    const char* choices[4][2] = {
        {"W", "Keypad 8"}, {"S", "Keypad 2"}, {"A", "Keypad 4"}, {"D", "Keypad 6"}};
    for (size_t i = 0; i < 4; ++i)
        t.walkKeys[i] = s.walkKeys[i] == choices[i][0] ? choices[i][1] : choices[i][0];
    t.renderer = s.renderer.empty() ? "software" : "";
    if (!s.language) t.language = pekorin::Language::English;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pekorin;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SettingsRead read = ReadSettingsText(text, "f");
    const WindowSettings& s = read.settings;
    fuzz::Check(s.width.has_value() == s.height.has_value(), "half a size accepted");
    fuzz::Check(s.x.has_value() == s.y.has_value(), "half a place accepted");
    fuzz::Check(!s.width || (*s.width >= 1 && *s.height >= 1), "an empty window accepted");
    const int lines = LineCount(text);
    for (const std::string& problem : read.problems) {
        const int line = std::stoi(problem.substr(2));
        fuzz::Check(problem.starts_with("f:") && line >= 1 && line <= lines,
                    "a message names no line of the file: " + problem);
    }

    fuzz::Check(EditSettingsText(text, s, s) == text, "nothing changed, yet other bytes");
    const WindowSettings t = Others(s);
    const std::string edited = EditSettingsText(text, s, t);
    fuzz::Check(ReadSettingsText(edited, "f").settings == t,
                "changed settings read back as others:\n" + edited);
    fuzz::Check(ReadSettingsText(EditSettingsText(edited, t, s), "f").settings == s,
                "settings changed back read back as others:\n" + edited);

    const std::string written = SettingsText(s);
    const SettingsRead again = ReadSettingsText(written, "f");
    fuzz::Check(again.problems.empty(), "the game's own settings have problems:\n" + written);
    fuzz::Check(again.settings == s, "the game's own settings read back as others:\n" + written);
    fuzz::Check(SettingsText(again.settings) == written, "a second save writes other bytes");
    return 0;
}
