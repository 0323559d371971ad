// Painting the play field into the drawing surface.
#pragma once

#include <string_view>

namespace pekorin {

class TForm1;

void DrawFrame(TForm1& form);
// Draws a picture of a list by name at (x, y) and notes it in the frame log.
void DrawNamed(TForm1& form, std::string_view list, std::string_view name, int x, int y);

}  // namespace pekorin
