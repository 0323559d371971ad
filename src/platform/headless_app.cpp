// Not built yet: its owner replaces this file.
#include "platform/headless_app.h"

namespace pekorin {

int RunHeadless(const Options&, const std::string&) { return 1; }

}  // namespace pekorin
