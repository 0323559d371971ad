// The languages every text a player sees can be written in. The words the game's own files
// rely on (the score file's heading, the direction words) are the same in every language.
// What a language brings (its code, its texts, its pictures) is one row of the table in
// texts/languages.h.
#pragma once

namespace pekorin {

// In the order of that table's rows; the first is the game's first language, which the
// game falls back on.
enum class Language { Japanese, English, Count };

}  // namespace pekorin
