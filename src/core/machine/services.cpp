/*
 * Resolves a sound's name in the catalogue and appends the entry's own name to the step's output;
 * nothing is played here.
 */
#include "machine/services.h"

#include <string>

#include "catalogue/catalogue_lookup.h"

namespace pekorin {

void Services::PlaySound(std::string_view name) {
    const SoundEntry& sound = FindSound(name);
    out.sounds.emplace_back(sound.name);
}

void Services::PlayDeathSound() {
    PlaySound("死亡" + std::to_string(1 + random.Below(2)));
}

}  // namespace pekorin
