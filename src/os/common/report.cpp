/*
 * Writes a message to standard error in one piece and flushes it at once.
 */
#include "os/report.h"

#include <cstdio>

namespace pekorin {

void Report(const std::string& line) {
    const std::string text = "pekorin: " + line + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace pekorin
