// Any bytes as a headless script. Parsing never crashes; an error names its place and what
// was expected there; a script read whole gives events whose frames start at 1 and never
// go down, with every value in the range the script language allows.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "tape/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pekorin;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Result<std::vector<ScriptEvent>> read = ReadScript(in, "fuzz.txt");
    fuzz::Check(read.ok() == read.error().empty(), "success and error disagree");
    if (!read) {
        const std::string& error = read.error();
        const size_t colon = error.find(": expected ");
        fuzz::Check(error.starts_with("fuzz.txt:") && colon != std::string::npos && colon > 9 &&
                        error.find_first_not_of("0123456789", 9) == colon,
                    "an error without its place: " + error);
        return 0;
    }
    int64_t last = 1;
    for (const ScriptEvent& e : *read) {
        fuzz::Check(e.frame >= last, "frames go down or start below 1");
        last = e.frame;
        switch (e.command) {
            case ScriptCommand::Pad:
                fuzz::Check(e.padX <= 65535 && e.padY <= 65535, "a pad axis out of range");
                [[fallthrough]];
            case ScriptCommand::PadOff:
                fuzz::Check(e.pad == 1 || e.pad == 2, "a pad that is neither 1 nor 2");
                break;
            case ScriptCommand::Press:
                fuzz::Check(
                    e.button == kMouseLeft || e.button == kMouseRight || e.button == kMouseMiddle,
                    "an unknown mouse button");
                break;
            case ScriptCommand::Click:
            case ScriptCommand::Track:
                fuzz::Check(!e.target.empty(), "a control without a name");
                break;
            default:
                break;
        }
    }
    return 0;
}
