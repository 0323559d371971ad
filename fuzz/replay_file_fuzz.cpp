// Any bytes as a replay. Reading never crashes or hangs; an error names the file and its
// line and shows nothing of the file but printable ASCII; a replay read whole closes, stays
// within a day and a frame's share of events, has a header as the game writes it (its
// version one, and the header written back the same bytes), gives a proof line of printable
// ASCII, writes back to text that reads as the same replay, and reads the same from a file.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "runner/proof.h"
#include "tape/replay_file.h"

namespace {

using namespace pekorin;

void CheckPlace(const std::string& error, const std::string& source) {
    const size_t colon = error.find(": ", source.size() + 1);
    fuzz::Check(error.starts_with(source + ":") && colon != std::string::npos &&
                    colon > source.size() + 1 &&
                    error.find_first_not_of("0123456789", source.size() + 1) == colon,
                "an error without its place: " + error);
}

void CheckEvents(const EventTape& events) {
    fuzz::Check(!events.Empty() && events.Last().command == ScriptCommand::Close,
                "a replay without its close");
    int64_t frame = 0;
    int inFrame = 0;
    size_t count = 0;
    for (EventTape::Reader r = events.Read(); !r.AtEnd(); ++count) {
        const ScriptEvent e = r.Next();
        fuzz::Check(e.frame >= 1 && e.frame >= frame, "frames go down or start below 1");
        fuzz::Check(e.frame <= kMostReplayFrames, "a frame past a day");
        inFrame = e.frame == frame ? inFrame + 1 : 1;
        fuzz::Check(inFrame <= kMostEventsPerFrame, "too many events before one frame");
        fuzz::Check(e.command != ScriptCommand::Close || r.AtEnd(), "an event after the close");
        frame = e.frame;
    }
    fuzz::Check(count == events.Size(), "the tape miscounts its events");
}

bool PrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The header as read is the header the game writes: nothing of it is the claimant's wording.
void CheckHeader(const std::string& text, const Replay& replay) {
    fuzz::Check(IsGameVersion(replay.gameVersion), "a game version not as the game gives one");
    const std::string written = ReplayText(replay);
    const size_t header = written.find("\nevents\n") + 8;
    if (text.starts_with("pkreplay " + std::to_string(kReplayFormat) + "\n"))
        fuzz::Check(text.compare(0, header, written, 0, header) == 0,
                    "the header reads otherwise than the game writes it");
    TableEntry entry{"solo", 733, 1};
    fuzz::Check(PrintableAscii(ProofLine(replay, entry, 179)), "a proof line not printable");
}

bool SameReplay(const Replay& a, const Replay& b) {
    return a.gameVersion == b.gameVersion && a.rulesVersion == b.rulesVersion && a.seed == b.seed &&
           a.rankFile == b.rankFile && a.levelFile == b.levelFile && a.events == b.events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Result<Replay> read = ReadReplay(text, "fuzz.pkreplay");
    const bool ok = read.ok();
    const std::string& error = read.error();
    fuzz::Check(ok == error.empty(), "success and error disagree");
    if (!ok) {
        CheckPlace(error, "fuzz.pkreplay");
        fuzz::Check(PrintableAscii(error), "an error shows bytes of the file: " + error);
    }

    // The same bytes in a file read the same way, a chunk at a time.
    const int fd = memfd_create("replay", MFD_CLOEXEC);
    fuzz::Check(fd >= 0, "no memory file");
    fuzz::Check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
                "the memory file took less than all");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const Result<Replay> fromFile = ReadReplayFile(path);
    const std::string& fileError = fromFile.error();
    close(fd);
    fuzz::Check(fromFile.ok() == ok, "the file reads otherwise than the text");
    if (!ok) {
        fuzz::Check(fileError == path + error.substr(std::string("fuzz.pkreplay").size()),
                    "the file's error differs: " + fileError + " / " + error);
        return 0;
    }
    const Replay& replay = *read;
    fuzz::Check(SameReplay(*fromFile, replay), "the file gives another replay");

    CheckEvents(replay.events);
    CheckHeader(text, replay);
    const Result<Replay> again = ReadReplay(ReplayText(replay), "again");
    fuzz::Check(again.ok(), "what is written does not read back: " + again.error());
    fuzz::Check(SameReplay(*again, replay), "what is written reads back as another replay");
    return 0;
}
