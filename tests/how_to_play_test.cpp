// The how-to-play page says the same in every language and in the documentation: the
// README's and the man page's sections are its English text, word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "japanese_text.h"
#include "present/window_texts.h"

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
    const WindowTexts& en = EnglishWindowTexts();
    for (const Doc& d : docs) {
        ASSERT_FALSE(d.section.empty()) << d.what << " has no How to play section";
        for (const auto* column : {&en.left, &en.right}) {
            for (const HelpSection& s : *column) {
                EXPECT_NE(d.section.find(std::string(s.heading)), std::string::npos)
                    << d.what << " lacks the heading " << s.heading;
                for (const HelpParagraph& p : s.paragraphs)
                    EXPECT_NE(d.section.find(Collapsed(std::string(p.text))), std::string::npos)
                        << d.what << " lacks: " << p.text;
            }
        }
    }
}

TEST(HowToPlay, EveryLanguageHasThePageInTheSameShape) {
    // A paragraph missing in one language, or a picture beside another paragraph, is a fault.
    const WindowTexts& ja = JapaneseWindowTexts();
    const WindowTexts& en = EnglishWindowTexts();
    for (auto column : {&WindowTexts::left, &WindowTexts::right}) {
        ASSERT_EQ((ja.*column).size(), (en.*column).size());
        for (size_t i = 0; i < (ja.*column).size(); ++i) {
            const HelpSection& j = (ja.*column)[i];
            const HelpSection& e = (en.*column)[i];
            ASSERT_EQ(j.paragraphs.size(), e.paragraphs.size()) << e.heading;
            for (size_t k = 0; k < j.paragraphs.size(); ++k) {
                EXPECT_EQ(j.paragraphs[k].picture, e.paragraphs[k].picture)
                    << e.heading << " " << k;
                EXPECT_FALSE(j.paragraphs[k].text.empty()) << e.heading << " " << k;
            }
        }
    }
    for (const WindowTexts* t : {&ja, &en})
        for (std::string_view note : {t->padConnected, t->padRemoved})
            EXPECT_NE(note.find("%n"), std::string_view::npos) << note;
}

TEST(HowToPlay, TheEnglishPageAndNotesHoldNoJapanese) {
    // The players' faces too are written as the English buttons write them.
    const WindowTexts& en = EnglishWindowTexts();
    std::vector<std::string_view> texts = {en.helpTitle,   en.helpClose,        en.paused,
                                           en.pausedHint,  en.pausedFocusHint,  en.helpItem,
                                           en.padMissing1, en.padMissing2,      en.padConnected,
                                           en.padRemoved,  en.versusWithoutPad, en.volumes};
    for (const auto* column : {&en.left, &en.right}) {
        for (const HelpSection& s : *column) {
            texts.push_back(s.heading);
            for (const HelpParagraph& p : s.paragraphs) texts.push_back(p.text);
        }
    }
    for (std::string_view t : texts) EXPECT_EQ(testing::FirstJapanese(t), "") << t;
}

}  // namespace
}  // namespace pekorin
