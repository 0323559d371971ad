/*
 * Turns tunes written as text into Standard MIDI Files. Each tune function describes its sections
 * as chord and melody strings, opens voices on an Arranger, then walks its form eight bars at a
 * time, adding melody, chords, bass and drums from a running tick. The Arranger only queues notes;
 * finish clips them to the length of the tune, writes them to their tracks and encodes the file,
 * so it has to be the last call. Times are absolute ticks from the start of the tune.
 */
#include "tunes.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "midi_writer.h"

namespace art {
namespace {

// Ticks in a quarter note. Eighths (240), sixteenths (120) and dotted eighths (360) all come out
// as whole numbers.
constexpr int kPpq = 480;
constexpr uint32_t kBar = 4 * kPpq;
// Channels count from 0 here, so this is General MIDI's percussion channel 10.
constexpr int kDrums = 9;

// Splits on spaces and bar lines. The results are views into the text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        // Bar lines only help the reader.
        auto gap = [&](size_t k) { return text[k] == ' ' || text[k] == '|'; };
        while (i < text.size() && gap(i)) ++i;
        size_t j = i;
        while (j < text.size() && !gap(j)) ++j;
        // After a trailing gap i and j both stand at the end, and this test keeps an empty word
        // out of the list.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Semitones above C for a capital letter; anything else throws, so a typing error in a tune stops
// the build of that tune.
int pitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            throw std::runtime_error(std::string("bad note letter ") + letter);
    }
}

// "F#5" -> 78; middle C is C4.
int parsePitch(std::string_view name) {
    int pc = pitchClass(name[0]);
    size_t i = 1;
    // Only one accidental is read. It shifts the pitch without touching the octave, so Cb5 comes
    // out as 71, one below C5.
    if (name[i] == '#') ++pc, ++i;
    if (name[i] == 'b') --pc, ++i;
    // The octave is a single digit. F#5 gives 12 * 6 + 6 = 78.
    return 12 * (name[i] - '0' + 1) + pc;
}

// "4" a quarter, "8." a dotted eighth, "1" a whole note.
uint32_t parseLength(std::string_view text) {
    const bool dotted = text.back() == '.';
    if (dotted) text.remove_suffix(1);
    // "8." loses its dot, gives 1920 / 8 = 240 and then 360 with the dot applied. The division
    // truncates, so the number should divide 1920.
    const uint32_t ticks = 4 * kPpq / uint32_t(std::stoi(std::string(text)));
    return dotted ? ticks * 3 / 2 : ticks;
}

struct Chord {
    int root;                // pitch class
    std::vector<int> tones;  // semitones above the root
};

// Reads the letter, then an accidental, and compares the whole remainder with the known chord
// kinds. "F#m7" gives root 6 and, from "m7", the tones 0, 3, 7 and 10.
Chord parseChord(std::string_view name) {
    Chord c{pitchClass(name[0]), {}};
    name.remove_prefix(1);
    if (!name.empty() && name[0] == '#') ++c.root, name.remove_prefix(1);
    if (!name.empty() && name[0] == 'b') --c.root, name.remove_prefix(1);
    // Brings Cb from -1 to 11 and B# from 12 to 0, so the root stays in 0 to 11 as bassRoot
    // expects.
    c.root = (c.root + 12) % 12;
    if (name == "")
        c.tones = {0, 4, 7};
    else if (name == "m")
        c.tones = {0, 3, 7};
    else if (name == "7")
        c.tones = {0, 4, 7, 10};
    else if (name == "m7")
        c.tones = {0, 3, 7, 10};
    else if (name == "maj7")
        c.tones = {0, 4, 7, 11};
    else
        throw std::runtime_error("bad chord " + std::string(name));
    return c;
}

// A chord over part of a bar.
struct Span {
    // In ticks from the start of the tune, not of the section.
    uint32_t start, length;
    Chord chord;
};

// Both members are views, so the strings behind them must live as long as the section is used.
struct Section {
    std::string_view chords;  // one a bar; "Dm,G" splits a bar in halves
    std::string_view melody;
};

// Writes the whole tune, one section after another, clipping any note that would ring
// past the last bar so the loop restarts on silence.
class Arranger {
  public:
    // The conductor track carries only tempo and time signature; finish puts it ahead of the
    // voices.
    Arranger(int bpm, const char* title) : conductor_{title, {}} {
        conductor_.tempo(0, bpm);
        conductor_.timeSignature(0, 4, 4);
    }

    // Opens a track and sets up its channel at tick 0: controller 7 is volume, 10 is pan with 64
    // as the centre, and 91 is reverb depth. Program numbers count from 0. The returned reference
    // is what the note calls take, and it stays valid while more voices are opened.
    MidiTrack& voice(const char* name, int channel, int program, int volume, int pan) {
        tracks_.push_back({name, {}});
        MidiTrack& t = tracks_.back();
        if (channel != kDrums) t.programChange(0, channel, program);
        t.controller(0, channel, 7, volume);
        t.controller(0, channel, 10, pan);
        t.controller(0, channel, 91, 40);
        return t;
    }

    // Turns the chord line into timed spans, one word to a bar. In a section starting at 0, "Dm,G"
    // as the seventh word gives Dm at tick 11520 and G at 12480. A second comma in a word ends up
    // inside a chord name and throws.
    std::vector<Span> spans(const Section& s, uint32_t start) const {
        std::vector<Span> out;
        uint32_t bar = start;
        for (std::string_view word : words(s.chords)) {
            const size_t comma = word.find(',');
            if (comma == std::string_view::npos) {
                out.push_back({bar, kBar, parseChord(word)});
            } else {
                out.push_back({bar, kBar / 2, parseChord(word.substr(0, comma))});
                out.push_back({bar + kBar / 2, kBar / 2, parseChord(word.substr(comma + 1))});
            }
            bar += kBar;
        }
        return out;
    }

    // Lays the melody out from start; it must fill exactly `bars` bars.
    void melody(MidiTrack& t, int channel, uint32_t start, std::string_view notes, int bars,
                int transpose, int velocity, double legato = 0.9) {
        uint32_t at = start;
        int accent = 0;
        for (std::string_view word : words(notes)) {
            const size_t slash = word.find('/');
            const uint32_t length = parseLength(word.substr(slash + 1));
            // A rest adds no note and leaves the accent pattern alone, but its length still moves
            // the time on.
            if (word[0] != 'r') {
                // The first beat of a bar gets 8 more, and every second sounded note gets 4 less.
                // At velocity 92 an opening downbeat plays at 100 and the next note at 88.
                const int v = velocity + ((at % kBar) == 0 ? 8 : 0) - (accent++ % 2) * 4;
                // Legato shortens the sound but not the step to the next note: a quarter at 0.9
                // sounds for 432 of its 480 ticks.
                add(t, channel, at, uint32_t(length * legato),
                    parsePitch(word.substr(0, slash)) + transpose, v);
            }
            at += length;
        }
        // Rests count too. A wrong length in the text fails here instead of pushing the melody out
        // of step with chords and drums.
        if (at - start != uint32_t(bars) * kBar)
            throw std::runtime_error("melody does not fill its bars: " + std::string(notes));
    }

    // One bar of drums from sixteenth-step patterns ('x' loud, 'o' soft).
    void drumBar(MidiTrack& t, uint32_t bar, const std::map<int, std::string_view>& patterns) {
        // Each character is a sixteenth, so index 12 falls on beat four at tick 1440 of the bar.
        // Characters other than 'x' and 'o' are silent, and steps past the sixteenth are ignored.
        for (const auto& [note, steps] : patterns)
            for (size_t i = 0; i < steps.size() && i < 16; ++i)
                if (steps[i] == 'x' || steps[i] == 'o')
                    add(t, kDrums, bar + uint32_t(i) * kPpq / 4, kPpq / 4, note,
                        steps[i] == 'x' ? 100 : 62);
    }

    // Keeps the track's address until finish, so t must be a track returned by voice.
    void add(MidiTrack& t, int channel, uint32_t tick, uint32_t length, int pitch, int velocity) {
        notes_.push_back({&t, channel, tick, length, pitch, velocity});
    }

    std::vector<uint8_t> finish(int bars) {
        const uint32_t end = uint32_t(bars) * kBar;
        // Notes must end 60 ticks before the loop point. For 32 bars the end is 61440 and the last
        // release 61380.
        const uint32_t lastRelease = end - kPpq / 8;
        for (const PendingNote& n : notes_) {
            // Drops notes that start too late to sound. It also keeps the unsigned subtraction
            // below from wrapping round.
            if (n.tick >= lastRelease) continue;
            const uint32_t length = std::min(n.length, lastRelease - n.tick);
            n.track->note(n.tick, length, n.channel, n.pitch, std::min(n.velocity, 127));
        }
        // The tracks are copied here, so this has to follow the loop that writes the notes into
        // them.
        std::vector<MidiTrack> all = {conductor_};
        all.insert(all.end(), tracks_.begin(), tracks_.end());
        return encodeSmf(kPpq, all, end);
    }

  private:
    // Notes wait in this form because their final length depends on the total number of bars,
    // known only in finish.
    struct PendingNote {
        MidiTrack* track;
        int channel;
        uint32_t tick, length;
        int pitch, velocity;
    };
    MidiTrack conductor_;
    // Voices hand out references, so their home must never move them.
    std::deque<MidiTrack> tracks_;
    std::vector<PendingNote> notes_;
};

// The chord's tones stacked upward from the pitch class nearest to `floor`.
std::vector<int> voicing(const Chord& c, int floor) {
    std::vector<int> out;
    // The double remainder finds the first pitch at or above floor that has the chord's root. With
    // floor 55, C gives 60, A gives 57 and G gives 55 itself.
    int base = floor + ((c.root - floor) % 12 + 12) % 12;
    for (int t : c.tones) out.push_back(base + t);
    return out;
}

int bassRoot(const Chord& c) {
    // Splitting at E keeps every root between 29 and 40, a narrow low range: C is 36, E is 40, but
    // F drops to 29.
    return c.root <= 4 ? 36 + c.root : 24 + c.root;
}

}  // namespace

// A gentle tune of 24 bars in the form A B A. Vibraphone and flute share the melody over piano
// arpeggios, bass and light drums.
std::vector<uint8_t> menuTune() {
    const Section a = {
        "C Am F G C Am Dm,G C",
        "E5/4 G5/4 C6/4 G5/4 | A5/4. G5/8 E5/2 | F5/4 A5/4 C6/4 A5/4 | G5/2. r/4 |"
        "E5/4 G5/8 E5/8 C5/4 E5/4 | A4/4 C5/4 E5/2 | D5/4 F5/4 B4/4 D5/4 | C5/2. r/4"};
    const Section b = {"F G Em Am F G Dm7 G7",
                       "A5/4. G5/8 F5/4 A5/4 | B5/4. A5/8 G5/2 | G5/4 E5/4 B5/4 G5/4 | A5/2. r/4 |"
                       "F5/4 A5/4 C6/4. A5/8 | B5/4 D6/4 B5/4 G5/4 | F5/4 E5/4 D5/4 A5/4 | G5/1"};
    // Pointers let the loop tell the sections apart by address, and the repeated A is stored once.
    const std::vector<const Section*> form = {&a, &b, &a};

    Arranger song(90, "Pekorin Title");
    MidiTrack& vibes = song.voice("Vibraphone", 0, 11, 100, 54);
    MidiTrack& flute = song.voice("Flute", 1, 73, 92, 74);
    MidiTrack& piano = song.voice("Electric Piano", 2, 4, 70, 40);
    MidiTrack& bass = song.voice("Bass", 3, 32, 96, 64);
    MidiTrack& drums = song.voice("Drums", kDrums, 0, 72, 64);

    uint32_t at = 0;
    for (size_t s = 0; s < form.size(); ++s) {
        const Section& sec = *form[s];
        if (&sec == &a) song.melody(vibes, 0, at, sec.melody, 8, 0, 92, 0.95);
        if (&sec == &b) song.melody(flute, 1, at, sec.melody, 8, 0, 90, 0.92);
        // On the last pass the flute also doubles the vibraphone an octave lower and more softly.
        if (s == form.size() - 1) song.melody(flute, 1, at, sec.melody, 8, -12, 60, 0.9);
        for (const Span& sp : song.spans(sec, at)) {
            const std::vector<int> tones = voicing(sp.chord, 55);
            const int order[] = {0, 1, 2, 1};
            for (uint32_t t = 0; t < sp.length; t += kPpq / 2) {
                // The figure restarts with each span, so a half-bar chord also begins on its root.
                // The order uses the three lowest tones, so the seventh of a four-note chord is
                // left out here.
                const size_t i = size_t(order[(t / (kPpq / 2)) % 4]);
                // Notes start every eighth but last a quarter, so neighbours overlap and ring into
                // each other.
                song.add(piano, 2, sp.start + t, kPpq, tones[i % tones.size()], 58);
            }
            const int root = bassRoot(sp.chord);
            song.add(bass, 3, sp.start, sp.length == kBar ? kPpq * 2 - 40 : sp.length - 40, root,
                     90);
            // A chord lasting a full bar moves to the fifth for its second half; a half-bar chord
            // ends before that point and keeps only its root.
            if (sp.length == kBar)
                song.add(bass, 3, sp.start + 2 * kPpq, kPpq * 2 - 40, root + 7, 80);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const uint32_t start = at + uint32_t(bar) * kBar;
            // Keys are General MIDI percussion notes: 36 bass drum, 37 side stick, 42 closed
            // hi-hat. The first bar of a section adds a crash (49) and the eighth a low tom fill
            // (45).
            std::map<int, std::string_view> kit = {
                {36, "x.......o......."}, {37, "....o.......o..."}, {42, "o.o.o.o.o.o.o.o."}};
            if (bar == 0) kit[49] = "o...............";
            if (bar == 7) kit[45] = "........o.o.o.o.";
            song.drumBar(drums, start, kit);
        }
        at += 8 * kBar;
    }
    // at has reached the end of the last section, so the division gives the exact number of bars,
    // 24 here.
    return song.finish(int(at / kBar));
}

std::vector<uint8_t> matchTune() {
    const char* verse =
        "G5/8 G5/8 B5/8 D6/8 r/8 B5/8 D6/4 | E6/8 D6/8 B5/8 G5/8 r/8 E5/8 G5/4 |"
        "C6/8 C6/8 E6/8 C6/8 B5/8 C6/8 D6/4 | A5/4. F#5/8 A5/4 r/4 |"
        "G5/8 G5/8 B5/8 D6/8 r/8 B5/8 G6/4 | E6/8 G6/8 E6/8 D6/8 B5/8 D6/8 E6/4 |";
    // Both verses share their first six bars and differ in the last two: this one comes to rest on
    // G, while verseLead keeps moving into the next section. They are named strings because the
    // sections only view them.
    const std::string verseEnd =
        std::string(verse) + "C6/8 E6/8 D6/8 C6/8 B5/8 A5/8 F#5/4 | G5/4 D5/8 G5/8 G5/4 r/4";
    const std::string verseLead =
        std::string(verse) + "C6/8 C6/8 E6/8 G6/8 F#6/8 E6/8 D6/4 | G6/4. D6/8 B5/4 D6/4";
    const Section a = {"G Em C D G Em C,D G", verseEnd};
    const Section a2 = {"G Em C D G Em C,D G", verseLead};
    const Section b = {"C D Bm Em C D Am7 D7",
                       "E6/4 E6/8 D6/8 C6/4 G5/4 | F#6/4 F#6/8 E6/8 D6/4 A5/4 |"
                       "D6/8 B5/8 F#5/8 B5/8 D6/8 F#6/8 E6/8 D6/8 | E6/2 r/4 B5/4 |"
                       "C6/8 D6/8 E6/8 G6/8 E6/4 C6/4 | D6/8 E6/8 F#6/8 A6/8 F#6/4 D6/4 |"
                       "C6/4 B5/4 A5/4 G5/4 | F#5/4 A5/4 C6/4 D6/8 r/8"};
    const std::vector<const Section*> form = {&a, &a2, &b, &a};

    Arranger song(140, "Pekorin Match");
    MidiTrack& lead = song.voice("Lead", 0, 80, 88, 64);
    MidiTrack& piano = song.voice("Piano", 1, 1, 84, 44);
    MidiTrack& bass = song.voice("Bass", 2, 38, 100, 64);
    MidiTrack& drums = song.voice("Drums", kDrums, 0, 96, 64);

    uint32_t at = 0;
    for (const Section* sec : form) {
        song.melody(lead, 0, at, sec->melody, 8, 0, 96, 0.82);
        for (const Span& sp : song.spans(*sec, at)) {
            // The stabs below index three tones directly, which holds because each chord kind in
            // parseChord has at least three.
            const std::vector<int> tones = voicing(sp.chord, 57);
            // Off-beat stabs push the tune along.
            for (uint32_t t = kPpq / 2; t < sp.length; t += kPpq)
                for (size_t i = 0; i < 3; ++i)
                    song.add(piano, 1, sp.start + t, kPpq / 3, tones[i], 72);
            const int root = bassRoot(sp.chord);
            // Semitones above the root for eight eighth notes. A half-bar span starts again at the
            // front and plays just the first four, so it never reaches the fifth.
            const int walk[] = {0, 0, 12, 0, 7, 0, 12, 7};
            for (uint32_t t = 0; t < sp.length; t += kPpq / 2)
                song.add(bass, 2, sp.start + t, kPpq / 2 - 30, root + walk[(t / (kPpq / 2)) % 8],
                         92);
        }
        for (int bar = 0; bar < 8; ++bar) {
            std::map<int, std::string_view> kit = {{36, "x.....x.x......."},
                                                   {38, "....x.......x..."},
                                                   {42, "x.o.x.o.x.o.x.o."},
                                                   {46, "..............o."}};
            if (bar == 0) kit[49] = "x...............";
            if (bar == 7) {
                // The eighth bar replaces the snare pattern with a fill, and the open hi-hat is
                // removed for that bar.
                kit[38] = "....x.......xoxx";
                kit.erase(46);
            }
            song.drumBar(drums, at + uint32_t(bar) * kBar, kit);
        }
        at += 8 * kBar;
    }
    return song.finish(int(at / kBar));
}

// The fastest of the tunes at 170 beats a minute: 32 bars in the form A A B A, with running melody
// lines over held strings and a steady eighth-note bass.
std::vector<uint8_t> hurryTune() {
    const Section a = {
        "Am F Dm E Am F Dm,E Am",
        "A5/8 C6/8 E6/8 C6/8 A5/8 C6/8 E6/8 A6/8 | F6/8 E6/8 C6/8 A5/8 F5/8 A5/8 C6/8 F6/8 |"
        "D6/4 F6/8 E6/8 D6/4 A5/4 | G#5/8 A5/8 B5/8 D6/8 E6/4 r/4 |"
        "A5/8 C6/8 E6/8 C6/8 A5/8 C6/8 E6/8 A6/8 | A6/8 G6/8 F6/8 E6/8 F6/8 E6/8 C6/8 A5/8 |"
        "D6/8 E6/8 F6/8 D6/8 B5/8 C6/8 D6/8 G#5/8 | A5/4 E5/4 A5/4 r/4"};
    const Section b = {
        "Dm Am E Am Dm Am B7 E",
        "F5/4. E5/8 D5/4 F5/4 | E5/4. D5/8 C5/4 E5/4 | B4/8 C5/8 D5/8 E5/8 G#5/4 B5/4 |"
        "A5/2 C6/4 E6/4 | F6/4. E6/8 D6/4 A5/4 | C6/4. B5/8 A5/4 E5/4 |"
        "D#6/8 F#6/8 A6/8 F#6/8 D#6/8 B5/8 A5/8 F#5/8 | G#5/4 B5/4 E6/4 D6/4"};
    const std::vector<const Section*> form = {&a, &a, &b, &a};

    Arranger song(170, "Pekorin Hurry");
    MidiTrack& lead = song.voice("Lead", 0, 81, 80, 64);
    MidiTrack& bells = song.voice("Xylophone", 1, 13, 84, 84);
    MidiTrack& strings = song.voice("Strings", 2, 48, 76, 44);
    MidiTrack& bass = song.voice("Bass", 3, 38, 100, 64);
    MidiTrack& drums = song.voice("Drums", kDrums, 0, 96, 64);

    uint32_t at = 0;
    // The index matters as well as the section: passes 1 and 3 are both A and add the xylophone an
    // octave up with shorter notes.
    for (size_t s = 0; s < form.size(); ++s) {
        const Section& sec = *form[s];
        song.melody(lead, 0, at, sec.melody, 8, 0, 92, 0.75);
        // The xylophone joins for the second pass to lift the tension.
        if (s == 1 || s == 3) song.melody(bells, 1, at, sec.melody, 8, 12, 70, 0.5);
        for (const Span& sp : song.spans(sec, at)) {
            // The strings hold all the chord's tones, sevenths included, and let go 20 ticks early
            // so the next chord is struck afresh.
            for (int tone : voicing(sp.chord, 52))
                song.add(strings, 2, sp.start, sp.length - 20, tone, 64);
            const int root = bassRoot(sp.chord);
            const int pump[] = {0, 0, 12, 0, 0, 12, 0, 12};
            for (uint32_t t = 0; t < sp.length; t += kPpq / 2)
                song.add(bass, 3, sp.start + t, kPpq / 2 - 40, root + pump[(t / (kPpq / 2)) % 8],
                         96);
        }
        for (int bar = 0; bar < 8; ++bar) {
            // The hi-hat plays all sixteen steps, alternating loud and soft.
            std::map<int, std::string_view> kit = {
                {36, "x...x...x...x..."}, {38, "....x.......x..."}, {42, "xoxoxoxoxoxoxoxo"}};
            if (bar == 0) kit[49] = "x...............";
            if (bar == 7) {
                kit[38] = "....x...x.x.xxxx";
                kit[45] = "........o...o...";
            }
            song.drumBar(drums, at + uint32_t(bar) * kBar, kit);
        }
        at += 8 * kBar;
    }
    return song.finish(int(at / kBar));
}

}  // namespace art
