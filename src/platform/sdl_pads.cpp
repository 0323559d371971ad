/*
 * Keeps one slot for each open pad, in the order they were opened, and turns a pad's state into
 * the game's button word and axis values. Device events add and remove slots; Read goes from a
 * game pad number through the chosen position to a slot, then takes the buttons and axes either by
 * SDL's mapping or raw. HoldBack and Read share each slot's mask of buttons to ignore: HoldBack
 * fills it and Read clears it bit by bit as buttons are let go.
 */
#include "platform/sdl_pads.h"

#include <algorithm>

#include "input/devices.h"

namespace pekorin {

namespace {

// A trigger counts as pressed past three quarters of its travel (0 … 32767): a virtual or
// badly centred trigger resting half way is not held.
constexpr int16_t kTriggerPressed = 24576;

constexpr uint32_t kGameButtons =
    kPadConfirm | kPadRestart | kPadSpeedDown | kPadSpeedUp | kPadFewerCritters | kPadMoreCritters;

}  // namespace

uint32_t GameButtonsOf(const MappedPad& pad) {
    uint32_t bits = 0;
    if (pad.south) bits |= kPadConfirm;
    if (pad.west) bits |= kPadRestart;
    if (pad.leftShoulder) bits |= kPadSpeedDown;
    if (pad.rightShoulder) bits |= kPadSpeedUp;
    if (pad.leftTrigger > kTriggerPressed) bits |= kPadFewerCritters;
    if (pad.rightTrigger > kTriggerPressed) bits |= kPadMoreCritters;
    return bits;
}

// Bit b stands for the joystick's button index b, counted from 0, so button 1 is bit 0.
uint32_t GameButtonsOfRaw(uint32_t pressedByIndex) {
    return pressedByIndex & kGameButtons;
}

// SDL also queues an added event for pads present at start; Add skips an instance id it already
// has, so none gets two slots.
PadReader::PadReader() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Add(i);
}

PadReader::~PadReader() {
    for (Slot& slot : slots_) {
        // A mapped slot's joystick belongs to its controller and goes with it, so only one of the
        // two is closed.
        if (slot.controller)
            SDL_GameControllerClose(slot.controller);
        else
            SDL_JoystickClose(slot.joystick);
    }
}

void PadReader::HandleEvent(const SDL_Event& event) {
    // Every pad, mapped or not, arrives as a joystick; the controller events that come
    // alongside for mapped pads would only add it twice.
    if (event.type == SDL_JOYDEVICEADDED) Add(event.jdevice.which);
    // Here `which` is an instance id, while in the added event it is a device index; the two must
    // not be mixed.
    if (event.type == SDL_JOYDEVICEREMOVED) Remove(event.jdevice.which);
}

void PadReader::Add(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    for (const Slot& slot : slots_)
        if (slot.id == id) return;
    Slot slot;
    slot.id = id;
    if (SDL_IsGameController(deviceIndex)) {
        slot.controller = SDL_GameControllerOpen(deviceIndex);
        if (slot.controller) slot.joystick = SDL_GameControllerGetJoystick(slot.controller);
    }
    // Also reached when a mapped pad fails to open as a controller: it is then read raw.
    if (!slot.joystick) slot.joystick = SDL_JoystickOpen(deviceIndex);
    if (!slot.joystick) return;
    slots_.push_back(slot);
}

void PadReader::Remove(SDL_JoystickID id) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id; });
    if (it == slots_.end()) return;
    if (it->controller)
        SDL_GameControllerClose(it->controller);
    else
        SDL_JoystickClose(it->joystick);
    // Later pads move up one position while chosen_ stays as it is: with positions 1 and 2 chosen
    // and three pads in, pulling out the first makes the third game pad 2.
    slots_.erase(it);
}

// The pointer goes into slots_, so it holds only until the next Add or Remove. Position 0, no pad
// chosen, gives null.
const PadReader::Slot* PadReader::SlotOf(int pad) const {
    if (pad < 1 || pad > 2) return nullptr;
    const int position = chosen_[static_cast<size_t>(pad - 1)];
    if (position < 1 || position > static_cast<int>(slots_.size())) return nullptr;
    return &slots_[static_cast<size_t>(position - 1)];
}

std::string PadReader::NameAt(int position) const {
    if (position < 1 || position > static_cast<int>(slots_.size())) return "";
    const char* name = SDL_JoystickName(slots_[static_cast<size_t>(position - 1)].joystick);
    return name && *name ? name : "?";
}

int PadReader::GamePadOf(SDL_JoystickID id) const {
    for (int pad = 1; pad <= 2; ++pad)
        if (const Slot* slot = SlotOf(pad); slot && slot->id == id) return pad;
    return 0;
}

void PadReader::HoldBack() {
    // Brings SDL's state up to date first, or a press since the last update would be missed and
    // reach the game.
    SDL_JoystickUpdate();
    for (Slot& slot : slots_) slot.heldBack = ButtonsOf(slot);
}

uint32_t PadReader::ButtonsOf(const Slot& slot) {
    if (slot.controller) {
        SDL_GameController* c = slot.controller;
        auto held = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        MappedPad pad;
        pad.south = held(SDL_CONTROLLER_BUTTON_A);
        pad.west = held(SDL_CONTROLLER_BUTTON_X);
        pad.leftShoulder = held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        pad.rightShoulder = held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        pad.leftTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        pad.rightTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        return GameButtonsOf(pad);
    }
    SDL_Joystick* j = slot.joystick;
    uint32_t pressed = 0;
    // The word has 32 bits, and shifting by more than 31 would be undefined.
    const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(j, b)) pressed |= 1u << b;
    return GameButtonsOfRaw(pressed);
}

bool PadReader::Read(int pad, TJoyInfo& out) {
    const Slot* chosen = SlotOf(pad);
    if (!chosen) return false;
    Slot& slot = slots_[static_cast<size_t>(chosen - slots_.data())];
    // A pad just pulled out keeps its slot until its removal event is handled. Whenever Read
    // returns false, out is left untouched.
    if (!SDL_JoystickGetAttached(slot.joystick)) return false;
    SDL_JoystickUpdate();
    const uint32_t buttons = ButtonsOf(slot);
    // Once let go, a button held back counts again.
    slot.heldBack &= buttons;
    // With buttons 1 and 2 down and 1 held back, the game sees only 2. Once a Read finds 1 up its
    // bit is cleared, and the next press of it counts.
    out.wButtons = buttons & ~slot.heldBack;
    if (slot.controller) {
        SDL_GameController* c = slot.controller;
        auto held = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        out.wXpos = AxisWithDpad(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                 held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                                 held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
        out.wYpos = AxisWithDpad(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY),
                                 held(SDL_CONTROLLER_BUTTON_DPAD_UP),
                                 held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        return true;
    }
    SDL_Joystick* j = slot.joystick;
    const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
    // A missing axis reads 0, which ScaleAxis turns into the centre, 32768.
    const int16_t x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
    const int16_t y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
    // A diagonal hat has two direction bits set, so it pushes both axes to their ends.
    out.wXpos = AxisWithDpad(x, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT);
    out.wYpos = AxisWithDpad(y, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
    return true;
}

}  // namespace pekorin
