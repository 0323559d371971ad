// The how-to-play page shows every one of its texts and says the same in the documentation:
// the README's and the man page's sections are its English text, word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "japanese_text.h"
#include "present/help_page.h"
#include "texts/texts.h"

namespace pekorin {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of blanks and line ends as one space.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The text between a heading and the next heading of its level.
std::string Section(const std::string& text, const std::string& heading, const std::string& next) {
    const size_t start = text.find(heading);
    if (start == std::string::npos) return "";
    const size_t end = text.find(next, start + heading.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The man page's section as it reads: requests dropped, escapes written out.
std::string ManText(std::string section) {
    std::istringstream lines(section);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.starts_with(".SS "))
            line = line.substr(4);
        else if (line.starts_with("."))
            continue;
        out += line + "\n";
    }
    Replace(out, "\\-", "-");
    Replace(out, "\\(ga", "`");
    Replace(out, "\\(lq", "\"");
    Replace(out, "\\(rq", "\"");
    return out;
}

TEST(HowToPlay, TheReadmeAndTheManPageSayWhatThePageSays) {
    const std::string source = PEKORIN_SOURCE_DIR;
    struct Doc {
        const char* what;
        std::string section;
    };
    const Doc docs[] = {
        {"README.md", Collapsed(Section(Read(source + "/README.md"), "\n## How to play", "\n## "))},
        {"pekorin.6", Collapsed(ManText(Section(Read(source + "/dist/pekorin.6.in"),
                                                ".SH HOW TO PLAY", ".SH ")))},
    };
    for (const Doc& d : docs) {
        ASSERT_FALSE(d.section.empty()) << d.what << " has no How to play section";
        for (const auto* column : {&TheHelpPage().left, &TheHelpPage().right}) {
            for (const HelpSection& s : *column) {
                const std::string heading(Say(Language::English, s.heading));
                EXPECT_NE(d.section.find(heading), std::string::npos)
                    << d.what << " lacks the heading " << heading;
                for (const HelpParagraph& p : s.paragraphs) {
                    const std::string text(Say(Language::English, p.text));
                    EXPECT_NE(d.section.find(Collapsed(text)), std::string::npos)
                        << d.what << " lacks: " << text;
                }
            }
        }
    }
}

TEST(HowToPlay, EveryTextOfThePageIsOnItOnceInItsOrder) {
    // A heading or paragraph added to the languages' tables but left off the page would never
    // be shown; the page lists them in the order of the tables.
    std::vector<Text> shown;
    for (const auto* column : {&TheHelpPage().left, &TheHelpPage().right}) {
        for (const HelpSection& s : *column) {
            shown.push_back(s.heading);
            for (const HelpParagraph& p : s.paragraphs) shown.push_back(p.text);
        }
    }
    std::vector<Text> tables;
    for (auto t = static_cast<size_t>(Text::HelpControls);
         t <= static_cast<size_t>(Text::HelpPadShoulders); ++t)
        tables.push_back(static_cast<Text>(t));
    EXPECT_EQ(shown, tables);
}

TEST(HowToPlay, TheNotesShowTheirNumbersInEveryLanguage) {
    struct Case {
        Text text;
        std::initializer_list<std::string_view> values;
    };
    const Case cases[] = {
        {Text::PadConnected, {"7"}},
        {Text::PadRemoved, {"7"}},
        {Text::Volumes, {"35", "80"}},
    };
    for (Language language : {Language::Japanese, Language::English}) {
        for (const Case& c : cases) {
            const std::string note = Say(language, c.text, c.values);
            size_t from = 0;
            for (std::string_view value : c.values) {
                const size_t at = note.find(value, from);
                ASSERT_NE(at, std::string::npos) << note << " lacks " << value;
                from = at + value.size();
            }
        }
    }
}

TEST(HowToPlay, TheEnglishPageAndNotesHoldNoJapanese) {
    // The players' faces too are written as the English buttons write them.
    std::vector<Text> texts = {Text::HelpTitle,   Text::HelpClose,        Text::Paused,
                               Text::PausedHint,  Text::PausedFocusHint,  Text::HelpItem,
                               Text::PadMissing1, Text::PadMissing2,      Text::PadConnected,
                               Text::PadRemoved,  Text::VersusWithoutPad, Text::Volumes};
    for (const auto* column : {&TheHelpPage().left, &TheHelpPage().right}) {
        for (const HelpSection& s : *column) {
            texts.push_back(s.heading);
            for (const HelpParagraph& p : s.paragraphs) texts.push_back(p.text);
        }
    }
    for (Text t : texts)
        EXPECT_EQ(testing::FirstJapanese(Say(Language::English, t)), "")
            << Say(Language::English, t);
}

}  // namespace
}  // namespace pekorin
