#pragma once

#include <string>

namespace art {

// The starting score table and rank titles, already in code page 932 with CR LF lines.
std::string rankFile();
std::string levelFile();

}  // namespace art
