/*
 * Turns the program's arguments into Options and a Command, and writes the usage and version
 * texts. ParseCommandLine works in two stages: a loop reads the arguments in order and stores each
 * value as it goes, then a row of checks refuses combinations that contradict each other. The
 * checks come after the loop, so the order in which options are typed does not matter to them. The
 * first problem found ends the parse with a Failure, and options may then be partly filled.
 * UsageText repeats the option names by hand, so a new option has to be added there as well as in
 * the parser.
 */
#include "runner/command_line.h"

#include <limits>
#include <optional>
#include <string_view>

#include "base/numbers.h"
#include "texts/languages.h"

namespace pekorin {

namespace {

// Far beyond any display; a larger multiple is a typing error.
constexpr int kLargestScale = 16;

// The lower bound is inclusive. A caller with an upper bound of its own tests it afterwards, as
// --scale does.
template <typename Int>
std::optional<Int> WholeNumber(std::string_view text, Int min) {
    const std::optional<Int> value = ParseInt<Int>(text);
    if (!value || *value < min) return std::nullopt;
    return value;
}

// "F:FILE.png": the frame, a colon, and a file name that is not empty.
bool ReadScreenshot(std::string_view text, Options& options) {
    // The first colon splits the text, so the file name may contain more of them: "120:a:b.png" is
    // frame 120 and the file "a:b.png".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 >= text.size()) return false;
    // Frames count from 1 here, in step with --frames, which runs ticks 1 to N.
    const auto frame = WholeNumber<int64_t>(text.substr(0, colon), 1);
    if (!frame) return false;
    // Appended, not replaced: this is how --screenshot can be given several times, while a
    // repeated single-value option keeps its last value.
    options.screenshots.emplace_back(*frame, std::string(text.substr(colon + 1)));
    return true;
}

}  // namespace

Result<Command> ParseCommandLine(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut at the equals sign below while the error message still
        // quotes the argument as typed.
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, and at the first equals sign: "--script=a=b" is
        // --script with the value "a=b".
        if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        // Help and version end the parse on the spot. Arguments after them are not read and the
        // combination checks do not run, but a mistake before them has already been reported.
        if (name == "--help" || name == "-h") return Command::Help;
        if (name == "--version" && !inlineValue) return Command::Version;
        // A switch takes no value. Written as "--mute=1" it matches nothing here or in the list
        // below, and ends as an unknown option.
        if (!inlineValue && (name == "--headless" || name == "--fullscreen" || name == "--mute" ||
                             name == "--stats")) {
            (name == "--headless"     ? options.headless
             : name == "--fullscreen" ? options.fullscreen
             : name == "--stats"      ? options.stats
                                      : options.mute) = true;
            continue;
        }
        if (name == "--state-hash" && !inlineValue) {
            options.stateHash = true;
            continue;
        }
        if (name == "--where" && !inlineValue) {
            options.where = true;
            continue;
        }
        // This list and the chain of branches below must agree. The chain's last else takes
        // whatever name is left to be --screenshot, so a name added here without its own branch
        // would be read as a frame and a file.
        const bool takesValue = name == "--frames" || name == "--seed" || name == "--data-dir" ||
                                name == "--script" || name == "--trace" || name == "--screenshot" ||
                                name == "--record" || name == "--replay" || name == "--scale" ||
                                name == "--verify-against" || name == "--lang" ||
                                name == "--max-frames" || name == "--proof-json" ||
                                name == "--reload-every" || name == "--submit";
        if (!takesValue) {
            return Failure{"unknown option '" + args[i] + "'"};
        }
        std::string value;
        if (inlineValue) {
            // This may be the empty string, as in "--trace=", which the emptiness test below turns
            // into a bad value.
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and moves i past it. That lets a lone
            // "-" be a value, and it also means "--trace --mute" names a file called "--mute".
            value = args[++i];
        } else {
            return Failure{"the option " + name + " needs a value"};
        }
        // For the options that hold plain text this is the only test; the number, language and
        // screenshot branches replace it with their own.
        bool ok = !value.empty();
        if (name == "--frames") {
            // Zero is allowed here, unlike for --scale and --reload-every, which start at 1.
            const auto n = WholeNumber<int64_t>(value, 0);
            ok = n.has_value();
            if (ok) options.frames = *n;
        } else if (name == "--seed") {
            // Read as an unsigned 32-bit number, which matches the range 0 to 4294967295 given in
            // the usage text.
            const auto s = WholeNumber<uint32_t>(value, 0);
            ok = s.has_value();
            if (ok) options.seed = *s;
        } else if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--script") {
            options.script = value;
        } else if (name == "--trace") {
            options.trace = value;
        } else if (name == "--scale") {
            const auto n = WholeNumber<int>(value, 1);
            // Both ends are included, so 1 and 16 pass while 0 and 17 are refused.
            ok = n.has_value() && *n <= kLargestScale;
            if (ok) options.scale = *n;
        } else if (name == "--record") {
            options.record = value;
        } else if (name == "--replay") {
            options.replay = value;
        } else if (name == "--verify-against") {
            options.verifyAgainst = value;
        } else if (name == "--max-frames") {
            const auto n = WholeNumber<int64_t>(value, 0);
            ok = n.has_value();
            if (ok) options.maxFrames = *n;
        } else if (name == "--reload-every") {
            // The number is an interval in frames, so the smallest that means anything is 1, a
            // reload after every frame.
            const auto n = WholeNumber<int64_t>(value, 1);
            ok = n.has_value();
            if (ok) options.reloadEvery = *n;
        } else if (name == "--submit") {
            options.submit = value;
        } else if (name == "--proof-json") {
            options.proofJson = value;
        } else if (name == "--lang") {
            // Stored before it is tested: an unknown language leaves the option empty, and the
            // parse fails just below.
            options.language = ParseLanguage(value);
            ok = options.language.has_value();
        } else {
            ok = ReadScreenshot(value, options);
        }
        // The one place where a refused value is reported, so a branch above needs only to set ok.
        if (!ok) {
            return Failure{"bad value '" + value + "' for " + name};
        }
    }
    // A submission runs no game: anything else asked for would be silently left undone.
    if (options.submit &&
        (options.script || options.frames || !options.screenshots.empty() || options.trace ||
         options.record || options.replay || options.verifyAgainst || options.maxFrames ||
         options.proofJson || options.reloadEvery || options.seed || options.scale ||
         options.fullscreen || options.mute || options.stats || options.stateHash ||
         options.where || options.dataDir)) {
        return Failure{"--submit takes no other option but --lang"};
    }
    // The checks below deal with options already refused beside --submit, so none of them could
    // apply.
    if (options.submit) return Command::Run;
    // A real window is played by hand: a script, a frame count or screenshots would be
    // silently ignored there, which is worse than saying so.
    if (!options.headless && (options.script || options.frames || !options.screenshots.empty())) {
        return Failure{"--script, --frames and --screenshot need --headless"};
    }
    // Kept apart from the check above so that the message names just this option.
    if (!options.headless && options.reloadEvery) return Failure{"--reload-every needs --headless"};
    // A replay brings its own inputs, seed and starting files.
    if (options.replay && (options.script || options.seed)) {
        // Holds for the window and headless alike. A script or a seed would compete with what the
        // replay file already fixes.
        return Failure{"--replay brings its own inputs and seed: no --script or --seed"};
    }
    // What a check of a replay asks for means nothing to a window or a script.
    const bool checking = options.replay && options.headless;
    // Both --headless and --replay are needed: a replay watched in a window is not a check, and
    // neither is a headless run of a script.
    if (!checking && (options.verifyAgainst || options.maxFrames || options.proofJson)) {
        // Only one option is named, the first given in this order. With --max-frames and
        // --proof-json together, the message speaks of --max-frames.
        return Failure{std::string(options.verifyAgainst ? "--verify-against"
                                   : options.maxFrames   ? "--max-frames"
                                                         : "--proof-json") +
                       " needs --headless --replay"};
    }
    // One object a checker reads whole: no trace lines between.
    if (options.proofJson == "-" && options.trace == "-") {
        // Only the pair is refused. Either one may write to standard output while the other goes
        // to a file.
        return Failure{"--proof-json - and --trace - cannot both write standard output"};
    }
    if (options.replay && options.record) {
        // Applies with or without a window. It stands after the checks above, so a command line
        // with several conflicts hears about those first.
        return Failure{"--replay and --record cannot go together"};
    }
    return Command::Run;
}

// The folder system is a parameter and not a compile-time test, so the text for either kind of
// system can be produced on any machine. withWindow picks between the full text and a short one
// for a program that has no window.
std::string UsageText(const std::string& program, bool withWindow, FolderSystem folders) {
    // As FindPlayerFolders finds them: on Windows the scores and the settings share one folder.
    const bool windows = folders == FolderSystem::Windows;
    // Used only in the full text, inside the description of --data-dir, as the place where
    // Rank.txt goes when the data folder is read-only.
    const std::string scores =
        windows ? "%APPDATA%\\pekorin" : "$XDG_DATA_HOME/pekorin or ~/.local/share/pekorin";
    // Outside Windows both the variable and the usual path are shown, because the second applies
    // when the first is not set.
    const std::string settings = windows ? "%APPDATA%\\pekorin\\settings.ini"
                                         : "$XDG_CONFIG_HOME/pekorin/settings.ini (else "
                                           "~/.config/pekorin/settings.ini)";
    // The short text leaves out the window's options and --screenshot, and points to the full
    // program's help for what the rest mean.
    if (!withWindow)
        return "usage: " + program +
               " [--frames N] [--seed S] [--data-dir DIR] [--script FILE] [--trace FILE]\n"
               "       [--record FILE] [--replay FILE] [--verify-against RANK_TXT]\n"
               "       [--max-frames N] [--proof-json FILE] [--state-hash] [--reload-every N]\n"
               "       [--lang ja|en] [--where] [--version]\n"
               "\n"
               "The game run headless as 'pekorin --headless' runs it, without fonts or "
               "pictures:\n"
               "self-sizing labels keep their given width in the trace, and there are no\n"
               "screenshots. The options mean what they mean there (pekorin --help).\n";
    // The program's name appears twice because sending a replay is a separate form of the command,
    // with --lang as its one companion. Neighbouring literals are joined with nothing between
    // them, so each line needs its own \n, and a sentence split over two literals needs its space
    // kept inside one of them.
    return "usage: " + program +
           " [--headless] [--frames N] [--seed S] [--data-dir DIR] [--script FILE]\n"
           "       [--trace FILE] [--screenshot F:FILE.png]... [--record FILE] [--replay FILE]\n"
           "       [--verify-against RANK_TXT] [--max-frames N] [--proof-json FILE]\n"
           "       [--state-hash] [--reload-every N]\n"
           "       [--lang ja|en] [--scale N] [--fullscreen] [--mute] [--stats]\n"
           "       [--where] [--version]\n"
           "       " +
           program +
           " --submit FILE [--lang ja|en]\n"
           "\n"
           "  --headless             no window, no sound, no real input: frames run back to back\n"
           "  --frames N             run ticks 1 to N (default: up to the last frame of the "
           "script, at least 1)\n"
           "  --seed S               seed the random numbers with S (0 to 4294967295) instead of "
           "the clock\n"
           "  --data-dir DIR         read and write Rank.txt, level.txt and the assets in DIR\n"
           "                         (default: beside the executable, else ../share/pekorin;\n"
           "                         when that is read-only, Rank.txt is kept in\n"
           "                         " +
           scores +
           ")\n"
           "  --script FILE          events to play, one \"F COMMAND ARGS...\" a line; - reads "
           "standard input\n"
           "  --trace FILE           one JSON line of game state after every frame; - writes "
           "standard output\n"
           "  --screenshot F:FILE    after frame F, save the whole window as a PNG (repeatable)\n"
           "  --record FILE          write the session as a replay at its end; headless, also\n"
           "                         save a replay of every record in replays/ as the window does\n"
           "  --replay FILE          play a replay (Space pauses, Right/Left step, Page Up/Down\n"
           "                         jump 10 s, Home/End, + and - change the\n"
           "                         speed); headless, print what it proves: every cleared "
           "match's\n"
           "                         score, frame, game, rules, seed and starting files\n"
           "  --verify-against FILE  with --headless --replay: also tell the place each score\n"
           "                         would take in the tables of FILE (a Rank.txt, only read)\n"
           "  --max-frames N         with --headless --replay: refuse a replay that runs more\n"
           "                         than N frames before playing it (exit status 4)\n"
           "  --proof-json FILE      with --headless --replay: also write the proof as one JSON\n"
           "                         object; - writes it to standard output instead of the lines\n"
           "  --submit FILE          send the replay to the record board named in the settings\n"
           "                         ([board] url and name) and print its verdict; exit status\n"
           "                         0 accepted, 3 rejected, 5 still being checked, 1 not sent\n"
           "  --state-hash           end every trace line with a hash of the whole game\n"
           "  --reload-every N       headless: every N frames, save the game to bytes and play on\n"
           "                         with a fresh game loaded from them (a check of snapshots)\n"
           "  --lang ja|en           the language of the captions and messages: Japanese or\n"
           "                         English (default: the window's language setting, else\n"
           "                         English when the locale is English, else Japanese)\n"
           "  --scale N              open the window at N times 845 x 637 (headless: ignored)\n"
           "  --fullscreen           start in full screen (headless: ignored)\n"
           "  --mute                 start with music and sound effects off (headless: ignored)\n"
           "  --stats                print the frame rate, the frame intervals and the CPU time\n"
           "                         per frame at the end; F3 shows them in the window\n"
           "                         (headless: ignored)\n"
           "  --where                print the data folder, the score file and the replays folder\n"
           "                         in use, then end\n"
           "  --version              print the version\n"
           "  --help                 show this text\n"
           "\n"
           "Keys of the window: F11 or Alt+Enter full screen, F12 screenshot into the pictures\n"
           "folder, M mute, F3 frame statistics. The window's size, place, full screen, "
           "integer_scale and mute are\n"
           "kept, and the language may be set (language=ja or en under [game]),\n"
           "in " +
           settings + ".\n";
}

// The first piece is made a std::string because + cannot join two string literals. The line ends
// with its own newline, as the usage text does, so it can be printed as it is.
std::string VersionText() {
    return std::string("pekorin ") + PEKORIN_VERSION + "\n";
}

}  // namespace pekorin
