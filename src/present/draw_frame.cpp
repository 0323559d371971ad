// Not built yet: its owner replaces this file.
#include "present/draw_frame.h"

#include "app/form.h"

namespace pekorin {

void DrawFrame(TForm1&) {}
void DrawNamed(TForm1&, std::string_view, std::string_view, int, int) {}

}  // namespace pekorin
