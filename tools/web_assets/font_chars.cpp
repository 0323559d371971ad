// Prints, as UTF-8 on one line, every character the game can show in any of its languages:
// its text tables and rank titles, the printable ASCII that names, paths, numbers, key names
// and the system's messages are written in, and whatever lies beyond ASCII in the string
// literals of the source files named (the texts drawn outside the tables: the languages'
// own names, the marks the notes wrap at, the replay's speed). A picture's or sound's name
// among those literals costs a glyph or two; a text drawn with a glyph missing costs a
// wrong picture.
// With --subset-file it prints the file name the font made of them goes by instead.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "text_chars.h"
#include "texts/languages.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--subset-file") {
        std::printf("%.*s\n", static_cast<int>(pekorin::kIpaPGothic.subset.size()),
                    pekorin::kIpaPGothic.subset.data());
        return 0;
    }
    try {
        std::set<char32_t> chars = pekorin::CharactersOfTexts();
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) throw std::runtime_error(std::string("cannot read ") + argv[i]);
            const std::string source((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            for (const std::string_view literal : pekorin::StringLiterals(source))
                for (const char32_t c : pekorin::CodePoints(literal))
                    if (c >= 0x80) chars.insert(c);
        }
        std::string out;
        for (const char32_t c : chars) out += pekorin::Utf8(c);
        std::fputs((out + "\n").c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pekorin-font-chars: %s\n", e.what());
        return 1;
    }
}
