// The few pieces of JSON text the trace is made of.
#pragma once

#include <string>
#include <string_view>

#include "base/extended.h"

namespace pekorin {

// Appends a quoted JSON string. Valid UTF-8 passes through; quotes, backslashes and control
// characters are escaped; a byte that is not part of valid UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// Appends a number that reads back as exactly the same value (21 significant digits for
// the 80-bit extended type). JSON has no NaN or infinity: those are written as null.
void AppendJsonNumber(std::string& out, Extended value);
void AppendJsonNumber(std::string& out, double value);

}  // namespace pekorin
