// Game pads 1 and 2: by default the first and second pad the system sees, in the order they
// were plugged in; the player may choose others, or none. Known pads go through SDL's
// game-controller mapping, others are read raw.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/game_state.h"

namespace pekorin {

// A stick axis (−32768 … 32767) on the game's scale 0 … 65535.
constexpr uint32_t ScaleAxis(int16_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(value) + 32768);
}

// A held D-pad direction pushes its axis to the end, so pads without a stick work too.
constexpr uint32_t AxisWithDpad(int16_t stick, bool towardsMin, bool towardsMax) {
    if (towardsMin && !towardsMax) return 0;
    if (towardsMax && !towardsMin) return 65535;
    return ScaleAxis(stick);
}

// The game's button word (core/input/devices.h) from a pad that SDL knows, by the buttons'
// places, whatever the maker prints on them: the south button confirms, the west one plays the
// same mode again, the shoulder buttons set the speed and the triggers the critters. The east
// button (back) and the start button (pause) are the window's, not the game's.
struct MappedPad {
    bool south = false, west = false;
    bool leftShoulder = false, rightShoulder = false;
    int16_t leftTrigger = 0, rightTrigger = 0;
};
uint32_t GameButtonsOf(const MappedPad& pad);
// An unknown joystick's buttons by number: its button N (from 1, as the how-to-play page
// counts them) is the game's button N; buttons the game does not read are left out.
uint32_t GameButtonsOfRaw(uint32_t pressedByIndex);

class PadReader {
  public:
    // Opens the pads already present; needs SDL's joystick and game-controller subsystems.
    PadReader();
    ~PadReader();
    PadReader(const PadReader&) = delete;
    PadReader& operator=(const PadReader&) = delete;

    // Follows pads being plugged in and pulled out.
    void HandleEvent(const SDL_Event& event);
    // pad is 1 or 2; false when there is no such pad.
    bool Read(int pad, TJoyInfo& out);
    // How many pads are plugged in.
    int Connected() const { return static_cast<int>(slots_.size()); }
    // Which pad plugged in (from 1, in the order they came) game pads 1 and 2 are; 0 is none.
    void Assign(int pad1, int pad2) { chosen_ = {pad1, pad2}; }
    // Game pad 1 or 2 is plugged in.
    bool Present(int pad) const { return SlotOf(pad) != nullptr; }
    // The name of the pad plugged in at `position` (from 1); empty when there is none.
    std::string NameAt(int position) const;
    // The game pad (1 or 2) a joystick is, or 0 when it is neither.
    int GamePadOf(SDL_JoystickID id) const;
    // The game's buttons held on any pad right now read as let go until they are: a press
    // that closed a page or ended a pause must not reach the game as well.
    void HoldBack();

  private:
    struct Slot {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // null: read the raw joystick
        SDL_Joystick* joystick = nullptr;
        uint32_t heldBack = 0;  // game buttons read as let go until they are
    };

    // The game's buttons held on a pad, as the game reads them.
    static uint32_t ButtonsOf(const Slot& slot);

    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id);
    const Slot* SlotOf(int pad) const;

    std::vector<Slot> slots_;
    std::array<int, 2> chosen_{1, 2};
};

}  // namespace pekorin
