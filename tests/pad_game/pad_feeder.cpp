/*
 * Plays gamepads for a game under test, through SDL's virtual joysticks, from commands a test
 * appends to a file. Each Poll first lets go of taps that are due, then runs the whole lines added
 * since the last one and publishes how many lines it has dealt with. Commands name a pad by its
 * place in the order of attaching, from 1; a detached pad keeps its place with a null joystick, so
 * the numbers of the others do not shift.
 */
#include "pad_feeder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pekorin {

namespace {

// Long enough for the game, which reads the pads once a frame (25 ms), to see a tap.
constexpr uint64_t kTapMs = 120;

// Raw pads take "b0" to "b7", matching the eight buttons that Run gives them; other pads take the
// names in the table. An unknown name gives -1.
int ButtonOf(const std::string& name, bool raw) {
    if (raw) {
        if (name.size() == 2 && name[0] == 'b' && name[1] >= '0' && name[1] <= '7')
            return name[1] - '0';
        return -1;
    }
    static const std::pair<const char*, SDL_GameControllerButton> kButtons[] = {
        {"south", SDL_CONTROLLER_BUTTON_A},
        {"east", SDL_CONTROLLER_BUTTON_B},
        {"west", SDL_CONTROLLER_BUTTON_X},
        {"north", SDL_CONTROLLER_BUTTON_Y},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"back", SDL_CONTROLLER_BUTTON_BACK},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {"lshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"rshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    };
    for (const auto& [n, b] : kButtons)
        if (name == n) return b;
    return -1;
}

int AxisOf(const std::string& name, bool raw) {
    if (raw) return name == "0" ? 0 : name == "1" ? 1 : -1;
    if (name == "leftx") return SDL_CONTROLLER_AXIS_LEFTX;
    if (name == "lefty") return SDL_CONTROLLER_AXIS_LEFTY;
    if (name == "ltrigger") return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    if (name == "rtrigger") return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return -1;
}

}  // namespace

// Reports only: the line still counts as done, so a test waiting for the count goes on after a bad
// command.
void PadFeeder::Fail(const std::string& line, const std::string& why) const {
    std::fprintf(stderr, "pad feeder: \"%s\": %s\n", line.c_str(), why.c_str());
}

// Text that is no number becomes 0 in atoi and is refused with the rest below 1. The pointer leads
// into the vector, so it must not be kept across an attach, which may move the pads.
PadFeeder::Pad* PadFeeder::PadAt(const std::string& number) {
    const int n = std::atoi(number.c_str());
    if (n < 1 || n > static_cast<int>(pads_.size())) return nullptr;
    Pad& pad = pads_[static_cast<size_t>(n - 1)];
    return pad.joystick ? &pad : nullptr;
}

void PadFeeder::Poll(uint64_t now) {
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->at > now) {
            ++it;
            continue;
        }
        // The pad may have been detached since the tap; its release is then dropped without a
        // call.
        if (pads_[it->pad].joystick)
            SDL_JoystickSetVirtualButton(pads_[it->pad].joystick, it->button, 0);
        it = releases_.erase(it);
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    // Binary mode keeps this offset equal to the count of bytes read, with no line ends
    // translated.
    in.seekg(read_);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only whole lines: the test may be half way through writing one.
    const size_t end = rest.rfind('\n');
    if (end == std::string::npos) return;
    // With "tap 1 south\nta" waiting, the line end is at 11, so the offset moves by 12 and the
    // "ta" is read again once its line is complete.
    read_ += static_cast<std::streamoff>(end + 1);
    std::istringstream lines(rest.substr(0, end + 1));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) Run(line, now);
        // Empty lines count too, so the number matches the lines the test has written.
        ++done_;
    }
    // The unnamed stream closes at the end of this statement, so the count is on file before the
    // rename puts it under the name the test reads. A reader there does not meet a half-written
    // number.
    std::ofstream(file_ + ".done.new") << done_ << "\n";
    std::rename((file_ + ".done.new").c_str(), (file_ + ".done").c_str());
}

void PadFeeder::Run(const std::string& line, uint64_t now) {
    std::istringstream words(line);
    std::string command, a, b, c;
    words >> command >> a >> b >> c;
    if (command == "attach" || command == "attach-raw") {
        const bool raw = command == "attach-raw";
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = raw ? SDL_JOYSTICK_TYPE_UNKNOWN : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = raw ? 2 : SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = raw ? 8 : SDL_CONTROLLER_BUTTON_MAX;
        desc.nhats = raw ? 1 : 0;
        // The name is the rest of the line, spaces included. The min keeps substr from throwing
        // when the command stands alone.
        const std::string name = line.substr(std::min(line.size(), command.size() + 1));
        desc.name = name.c_str();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        SDL_Joystick* j = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (!j) return Fail(line, SDL_GetError());
        if (!raw) {
            // Triggers at rest, not half way.
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
        pads_.push_back({j, raw});
        return;
    }
    Pad* pad = PadAt(a);
    if (!pad) return Fail(line, "no such pad");
    if (command == "detach") {
        // Taken before closing, while the pointer is still valid. Detaching needs a device index,
        // which can change as devices come and go, so the loop looks for the one with this ID.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad->joystick);
        SDL_JoystickClose(pad->joystick);
        pad->joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        return;
    }
    if (command == "press" || command == "release" || command == "tap") {
        const int button = ButtonOf(b, pad->raw);
        if (button < 0) return Fail(line, "no such button");
        SDL_JoystickSetVirtualButton(pad->joystick, button, command == "release" ? 0 : 1);
        // Keeps the pad's index, not its pointer, since a later attach may move the vector. A tap
        // at 1000 ms is let go by the first Poll at 1120 or later.
        if (command == "tap")
            releases_.push_back({now + kTapMs, static_cast<size_t>(pad - pads_.data()), button});
        return;
    }
    if (command == "axis") {
        const int axis = AxisOf(b, pad->raw);
        if (axis < 0) return Fail(line, "no such axis");
        // Clamped before the cast, so 40000 becomes 32767 instead of wrapping to a negative value.
        // A missing value reads as 0.
        SDL_JoystickSetVirtualAxis(
            pad->joystick, axis,
            static_cast<Sint16>(std::clamp(std::atoi(c.c_str()), -32768, 32767)));
        return;
    }
    if (command == "hat") {
        // Any other word, or none, brings the hat back to the centre.
        const Uint8 value = b == "up"      ? SDL_HAT_UP
                            : b == "down"  ? SDL_HAT_DOWN
                            : b == "left"  ? SDL_HAT_LEFT
                            : b == "right" ? SDL_HAT_RIGHT
                                           : SDL_HAT_CENTERED;
        SDL_JoystickSetVirtualHat(pad->joystick, 0, value);
        return;
    }
    Fail(line, "no such command");
}

void PadFeeder::DetachAll() {
    for (Pad& pad : pads_) {
        if (!pad.joystick) continue;
        SDL_JoystickClose(pad.joystick);
        pad.joystick = nullptr;
    }
    // Works from the last index down, so no removal shifts a device still to be visited, and stops
    // at the first one that is not virtual. Without the joystick subsystem running, nothing is
    // asked of SDL here.
    while (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0 &&
           SDL_JoystickIsVirtual(SDL_NumJoysticks() - 1))
        SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
    pads_.clear();
}

}  // namespace pekorin
