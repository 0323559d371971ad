/*
 * Checks the picture and sound lookups against the catalogue table itself, then the letter folding
 * and the exception for an unknown entry.
 */
#include "catalogue/catalogue_lookup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pekorin {
namespace {

TEST(CatalogueLookup, FindsEveryNamedItemOfTheTableByNameAndIndex) {
    for (const PictureEntry& e : kPictures) {
        // Comparing addresses shows that the lookup returns the table's own entry, so two entries
        // sharing a list and index would fail here.
        EXPECT_EQ(&GetPicture(e.list, e.index), &e);
        if (!e.name.empty()) {
            EXPECT_EQ(&FindPicture(e.list, e.name), &e);
        }
    }
    EXPECT_EQ(FindSound("復活1").sampleRate, 22050);
}

TEST(CatalogueLookup, IgnoresAsciiLetterCaseOnly) {
    EXPECT_EQ(FindPicture("dxyaku", "火2").name, "火2");
    EXPECT_EQ(GetPicture("DXIMAGELIST5", 3).index, 3);
    EXPECT_THROW(FindPicture("DXyaku", "火9"), std::out_of_range);
    EXPECT_THROW(FindPicture("DXbig", "火2"), std::out_of_range);
    EXPECT_THROW(GetPicture("DXImageList5", 12), std::out_of_range);
    EXPECT_THROW(FindSound("死亡3"), std::out_of_range);

    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Brackets and braces, like @ and the backtick, differ by 0x20 just as ASCII letter cases do,
    // so folding must test for letters first.
    const Case cases[] = {
        {"DXMENU", "dxmenu", true}, {"Ab1", "aB1", true},    {"火2", "火2", true},
        {"火2", "火3", false},      {"abc", "abcd", false},  {"[", "{", false},
        {"@", "`", false},          {"ＡＢ", "ａｂ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same) << c.a << c.b;
}

}  // namespace
}  // namespace pekorin
