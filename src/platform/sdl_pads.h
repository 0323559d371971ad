// Game pads 1 and 2: the first and second pad the system sees, in the order they were
// plugged in. Known pads go through SDL's game-controller mapping, others are read raw.
#pragma once

#include <SDL.h>

#include <cstdint>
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

inline constexpr uint32_t kPadConfirmBit = 2;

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

  private:
    struct Slot {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // null: read the raw joystick
        SDL_Joystick* joystick = nullptr;
    };

    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id);

    std::vector<Slot> slots_;
};

}  // namespace pekorin
