// The characters the game can show, for the browser build's subset of its font.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pekorin {

// The code points of UTF-8 text; throws std::invalid_argument on a malformed sequence.
std::vector<char32_t> CodePoints(std::string_view utf8);
std::string Utf8(char32_t c);

// The contents of the string literals of C++ source text: comments and character literals
// are passed over, escapes are kept as written (only the characters beyond ASCII matter).
std::vector<std::string_view> StringLiterals(std::string_view source);

// Every character of the languages' text tables and rank titles, and the printable ASCII
// that names, paths, digits, keys and messages of the system are written in.
std::set<char32_t> CharactersOfTexts();

// Whether a character is drawn with a glyph: line breaks and other controls are not.
bool Drawn(char32_t c);

// The drawn characters of `text` that are not in `chars`, each once, in order.
std::vector<char32_t> Missing(std::string_view text, const std::set<char32_t>& chars);

}  // namespace pekorin
