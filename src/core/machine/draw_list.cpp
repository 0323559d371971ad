/*
 * Queues an unturned picture by pointer to its catalogue entry, not a copy.
 */
#include "machine/draw_list.h"

#include "catalogue/catalogue_lookup.h"

namespace pekorin {

void DrawNamed(DrawList& pictures, std::string_view list, std::string_view name, int x, int y) {
    pictures.push_back({&FindPicture(list, name), x, y});
}

}  // namespace pekorin
