// Not built yet: its owner replaces this file.
#include "platform/sdl_app.h"

namespace pekorin {

int RunWindow(const Options&, const std::string&) { return 1; }

}  // namespace pekorin
