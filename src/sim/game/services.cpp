/*
 * Plays sounds and saves the score file for the rules, logging each sound under its catalogue name
 * and turning a failed save into a message box.
 */
#include "game/services.h"

#include <exception>
#include <string>

#include "game/catalogue_lookup.h"

namespace pekorin {

void Services::PlaySound(std::string_view name) {
    const SoundEntry& sound = FindSound(name);
    platform.PlayWave(sound.name);
    log.sounds.emplace_back(sound.name);
}

void Services::PlayDeathSound() {
    // Below(2) gives 0 or 1, so the name ends in 1 or 2.
    PlaySound("死亡" + std::to_string(1 + random.Below(2)));
}

void Services::ScoresChanged(const GameState& s) {
    try {
        WriteRankFile(s, files, platform);
    } catch (const std::exception& e) {
        platform.ShowMessage(e.what());
    }
}

}  // namespace pekorin
