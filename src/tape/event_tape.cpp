/*
 * Packs input events into one run of bytes and reads them back in order. Append writes the gap
 * since the last frame, a command byte and the command's numbers; Reader::Next takes them off in
 * the same order, so a change to one switch needs the same change in the other. As only gaps are
 * stored, a frame is known by adding up those before it, and the Reader carries that sum along
 * with its byte position.
 */
#include "tape/event_tape.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace pekorin {

namespace {

// An event is: the frames since the one before (a varint), a byte with the command in its
// low four bits and a small value in its high four, then the command's numbers as varints.
// A small value that does not fit in four bits is written as 15 and follows as a varint.
constexpr unsigned kEscape = 15;

// Names the controls spell; any other name is written out in full.
constexpr std::array<std::string_view, 6> kTargets{"SpeedButton1", "joybutton1", "joyButton2",
                                                   "N2",           "Hand1",      "hand2"};

// Writes seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes AC
// 02: its low seven bits are 44, or 2C, plus the 80 mark, and 2 is left over.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Folds the sign into the lowest bit, so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it -1 would take ten bytes.
uint64_t ZigZag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t UnZigZag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void Head(uint64_t frames, ScriptCommand command, int64_t small) {
        PutVarint(out_, frames);
        const bool fits = small >= 0 && small < kEscape;
        const unsigned nibble = fits ? static_cast<unsigned>(small) : kEscape;
        // The command must stay below 16, or its bits would run into the small value. Values 0 to
        // 14 fit beside it; 15 is the escape mark, so a real 15 is written after the byte as well.
        out_.push_back(static_cast<uint8_t>(static_cast<unsigned>(command) | nibble << 4));
        if (!fits) Signed(small);
    }
    void Signed(int64_t value) { PutVarint(out_, ZigZag(value)); }
    void Unsigned(uint64_t value) { PutVarint(out_, value); }
    // A known name is written as its index, 0 to 5. Another one is written as 6 plus its length
    // and then its bytes, so ten letters give 16. Adding to kTargets or reordering it changes what
    // existing bytes mean.
    void Target(const std::string& name) {
        for (size_t i = 0; i < kTargets.size(); ++i)
            if (kTargets[i] == name) return Unsigned(i);
        Unsigned(kTargets.size() + name.size());
        out_.insert(out_.end(), name.begin(), name.end());
    }

  private:
    std::vector<uint8_t>& out_;
};

// Moves the caller's own position through the reference, so successive reads go on where the last
// one ended. Reading past the end throws std::out_of_range.
class Unpacker {
  public:
    Unpacker(const std::vector<uint8_t>& bytes, size_t& at) : bytes_(bytes), at_(at) {}

    uint64_t Unsigned() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = bytes_.at(at_++);
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
    }
    int64_t Signed() { return UnZigZag(Unsigned()); }
    uint8_t Byte() { return bytes_.at(at_++); }
    std::string Target() {
        const uint64_t code = Unsigned();
        if (code < kTargets.size()) return std::string(kTargets[code]);
        const size_t length = static_cast<size_t>(code - kTargets.size());
        // Compared with the bytes left, because adding a huge length to the position could wrap
        // round and pass.
        if (length > bytes_.size() - at_) throw std::out_of_range("event tape cut short");
        std::string name(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                         bytes_.begin() + static_cast<ptrdiff_t>(at_ + length));
        at_ += length;
        return name;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t& at_;
};

// The small value kept in the command byte.
int64_t SmallValue(const ScriptEvent& e) {
    switch (e.command) {
        case ScriptCommand::Key:
            // The lowest bit tells down from up: key 5 gives 11 when pressed and 10 when let go,
            // and Next halves it again.
            return static_cast<int64_t>(e.key) * 2 + (e.down ? 1 : 0);
        case ScriptCommand::Press:
            return e.button;
        case ScriptCommand::Pad:
        case ScriptCommand::PadOff:
            return e.pad;
        case ScriptCommand::Active:
            return e.down ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

void EventTape::Append(const ScriptEvent& e) {
    // Tested before anything is written, so a refused event leaves the tape as it was. An equal
    // frame is accepted and gives a gap of 0.
    if (e.frame < lastFrame_) throw std::invalid_argument("event frames must not go down");
    Writer out(bytes_);
    out.Head(static_cast<uint64_t>(e.frame - lastFrame_), e.command, SmallValue(e));
    switch (e.command) {
        case ScriptCommand::Cursor:
        case ScriptCommand::Press:
            out.Signed(e.x);
            out.Signed(e.y);
            break;
        case ScriptCommand::Click:
            out.Target(e.target);
            break;
        case ScriptCommand::Track:
            out.Target(e.target);
            out.Signed(e.position);
            break;
        case ScriptCommand::Pad:
            out.Unsigned(e.padX);
            out.Unsigned(e.padY);
            out.Unsigned(e.padButtons);
            break;
        default:
            break;
    }
    ++count_;
    lastFrame_ = e.frame;
    last_ = e;
    // The line is not written to the bytes, so the kept copy drops it too.
    last_.line = 0;
}

void EventTape::Clear() {
    *this = EventTape();
}

int64_t EventTape::Reader::NextFrame() const {
    // A copy of the position, so that looking ahead does not use up the event. At the end of the
    // tape the read throws.
    size_t at = at_;
    return frame_ + static_cast<int64_t>(Unpacker(tape_->bytes_, at).Unsigned());
}

ScriptEvent EventTape::Reader::Next() {
    Unpacker in(tape_->bytes_, at_);
    ScriptEvent e;
    frame_ += static_cast<int64_t>(in.Unsigned());
    e.frame = frame_;
    const uint8_t head = in.Byte();
    e.command = static_cast<ScriptCommand>(head & 0x0F);
    // An escaped value comes straight after the command byte, ahead of the command's own numbers,
    // so it has to be read here.
    const int64_t small = (head >> 4) == kEscape ? in.Signed() : head >> 4;
    switch (e.command) {
        case ScriptCommand::Key:
            e.key = static_cast<Key>(small / 2);
            e.down = small % 2 != 0;
            break;
        case ScriptCommand::Cursor:
        case ScriptCommand::Press:
            if (e.command == ScriptCommand::Press) e.button = static_cast<int>(small);
            e.x = static_cast<int32_t>(in.Signed());
            e.y = static_cast<int32_t>(in.Signed());
            break;
        case ScriptCommand::Click:
            e.target = in.Target();
            break;
        case ScriptCommand::Track:
            e.target = in.Target();
            e.position = static_cast<int32_t>(in.Signed());
            break;
        case ScriptCommand::Pad:
            e.pad = static_cast<int>(small);
            e.padX = static_cast<uint32_t>(in.Unsigned());
            e.padY = static_cast<uint32_t>(in.Unsigned());
            e.padButtons = static_cast<uint32_t>(in.Unsigned());
            break;
        case ScriptCommand::PadOff:
            e.pad = static_cast<int>(small);
            break;
        case ScriptCommand::Active:
            e.down = small != 0;
            break;
        default:
            break;
    }
    return e;
}

}  // namespace pekorin
