// Any bytes as settings.ini. Reading them never crashes; what is accepted is a window the
// game can describe (both halves of a size and of a place, a size of at least one unit),
// and the file the game then writes reads back as the same settings, byte for byte again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pekorin;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int badLine = -1;
    const std::optional<WindowSettings> settings = ReadSettingsText(text, badLine);
    fuzz::Check(badLine >= 0, "a negative line number for the damage");
    if (!settings) return 0;
    fuzz::Check(badLine == 0, "settings accepted with a bad line");
    const WindowSettings& s = *settings;
    fuzz::Check(s.width.has_value() == s.height.has_value(), "half a size accepted");
    fuzz::Check(s.x.has_value() == s.y.has_value(), "half a place accepted");
    fuzz::Check(!s.width || (*s.width >= 1 && *s.height >= 1), "an empty window accepted");

    const std::string written = SettingsText(s);
    int writtenBad = -1;
    const std::optional<WindowSettings> again = ReadSettingsText(written, writtenBad);
    fuzz::Check(again.has_value(), "the game's own settings read as damaged, line " +
                                       std::to_string(writtenBad) + ":\n" + written);
    fuzz::Check(*again == s, "the game's own settings read back as others:\n" + written);
    fuzz::Check(SettingsText(*again) == written, "a second save writes other bytes");
    return 0;
}
