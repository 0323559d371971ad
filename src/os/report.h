// The one way the game speaks on the command line: a line on standard error, after
// "pekorin: ", out at once. What the player must answer while playing goes to a message box
// through the platform instead (headless, that too becomes a line here).
#pragma once

#include <string>

namespace pekorin {

void Report(const std::string& line);

}  // namespace pekorin
