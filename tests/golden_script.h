// A golden session's script as a tape, with the seed its header names, for tests that play
// one in-process.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tape/event_tape.h"
#include "tape/script.h"

namespace pekorin::testing {

struct GoldenScript {
    uint32_t seed = 0;
    EventTape events;
};

// tests/golden/NAME.script, its tape cut after `last` frames when given.
inline GoldenScript ReadGolden(const std::string& name, int64_t last = 0) {
    const std::string path = std::string(PEKORIN_SOURCE_DIR) + "/tests/golden/" + name + ".script";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    GoldenScript golden;
    std::string line;
    for (std::istringstream lines(text.str()); std::getline(lines, line);)
        if (line.starts_with("# seed: "))
            golden.seed = static_cast<uint32_t>(std::stoul(line.substr(8)));
    std::istringstream in(text.str());
    const Result<std::vector<ScriptEvent>> script = ReadScript(in, path);
    if (!script) throw std::runtime_error(script.error());
    for (const ScriptEvent& e : *script)
        if (!last || e.frame <= last) golden.events.Append(e);
    return golden;
}

}  // namespace pekorin::testing
