// Script events packed a few bytes each, in frame order: a session records one event or more
// a frame for hours, and a replay is read whole before it runs, so a full ScriptEvent (about
// a hundred bytes) for each would cost hundreds of megabytes. A cursor move takes six bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tape/script.h"

namespace pekorin {

class EventTape {
  public:
    // Frames must not go down; the event's line number is not kept.
    void Append(const ScriptEvent& event);
    void Clear();

    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // The frame of the last event; 0 when there is none.
    int64_t LastFrame() const { return lastFrame_; }
    // The last event; the tape must not be empty.
    const ScriptEvent& Last() const { return last_; }
    // The bytes the events take.
    size_t Bytes() const { return bytes_.size(); }

    // Walks the events from the first; appending meanwhile is allowed.
    class Reader {
      public:
        explicit Reader(const EventTape& tape) : tape_(&tape) {}
        bool AtEnd() const { return at_ >= tape_->bytes_.size(); }
        // The frame of the next event, without taking it; the reader must not be at the end.
        int64_t NextFrame() const;
        // The next event; the reader must not be at the end.
        ScriptEvent Next();

      private:
        const EventTape* tape_;
        size_t at_ = 0;
        int64_t frame_ = 0;
    };
    Reader Read() const { return Reader(*this); }

    bool operator==(const EventTape& other) const { return bytes_ == other.bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t count_ = 0;
    int64_t lastFrame_ = 0;
    ScriptEvent last_;
};

}  // namespace pekorin
