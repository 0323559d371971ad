/*
 * Checks the site's HTML by searching the rendered string for exact fragments, so a change of
 * attribute order or spacing in the markup fails here too. SoloBoard() builds its rows through
 * Entry(), a render function turns them into a page, and Count() tells a fragment that is present
 * from one that appears the right number of times. The second row of SoloBoard() has a name full
 * of markup, so the tests that use it run over hostile input as well. The closing tests cover the
 * response headers, against which a rendered page is held, and the parsing of the period name.
 */
#include "boardweb/pages.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "boardweb/html_text.h"

namespace pekorin::board {
namespace {

// Holds whole elements, both kinds of quote and a quote followed by a bracket that would end an
// attribute, so a page that skips escaping in text or in an attribute gains a tag.
constexpr std::string_view kHostileName = "<script>alert('x')</script>\"><img src=x onerror=y>";

// The player id comes from the place, so place 1 is player "10" with the link /players/10. The
// time and both versions are the same in each row, which lets a test expect exactly two equal
// cells on a two-row board.
PageEntry Entry(int place, std::string name, int64_t score, std::string replayId) {
    PageEntry entry;
    entry.place = place;
    entry.name = std::move(name);
    entry.playerId = std::to_string(place * 10);
    entry.score = score;
    entry.enteredAt = 1798778219;  // 2027-01-01 04:36:59 UTC
    entry.gameVersion = "1.0.0";
    entry.rulesVersion = 1;
    entry.replayId = std::move(replayId);
    return entry;
}

BoardPage SoloBoard() {
    BoardPage board;
    board.mode = "solo";
    board.period = BoardPeriod::Week;
    board.entries = {Entry(1, "はなこ", 9120, "41"), Entry(2, std::string(kHostileName), 733, "7")};
    return board;
}

// The second address ends in a slash, so the expected watch link goes on with "?replay=" right
// after it.
const PageSite kWithBrowserBuild{"https://board.example.org", "https://play.example.org/"};

// The search resumes one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa". The part must not be empty, as an empty one matches at every position.
size_t Count(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(BoardPage, ShowsEveryFieldOfEachEntry) {
    for (const PageLanguage language : {PageLanguage::English, PageLanguage::Japanese}) {
        const std::string page = RenderBoardPage(SoloBoard(), language, kWithBrowserBuild);
        SCOPED_TRACE(PageLanguageCode(language));
        EXPECT_NE(page.find("<html lang=\"" + std::string(PageLanguageCode(language)) + "\">"),
                  std::string::npos);
        EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
        EXPECT_NE(page.find("href=\"/board.css\""), std::string::npos);
        // The cell carries its column's heading as an attribute, so the heading has to follow the
        // page language there too.
        EXPECT_NE(page.find("data-label=\"" +
                            std::string(language == PageLanguage::Japanese ? "順位" : "Place") +
                            "\">1</td>"),
                  std::string::npos);
        EXPECT_NE(page.find(">9120</td>"), std::string::npos);
        EXPECT_NE(page.find(">733</td>"), std::string::npos);
        EXPECT_NE(page.find("はなこ"), std::string::npos);
        // One per row. The attribute keeps the seconds and the UTC mark, while the visible text
        // stops at the minute.
        EXPECT_EQ(Count(page, "<time datetime=\"2027-01-01T04:36:59Z\">2027-01-01 04:36</time>"),
                  2u);
        EXPECT_EQ(Count(page, ">1.0.0 / 1</td>"), 2u);
        EXPECT_NE(page.find("href=\"/replays/41.pkreplay\" download"), std::string::npos);
        EXPECT_NE(page.find("href=\"/players/10?lang="), std::string::npos);
        // Every board is one link away, and this board in the other language too.
        EXPECT_EQ(Count(page, "hreflang="), 1u);
        // The link to the other language also starts with /boards/ and is one of the five, which
        // leaves four links between boards. One of those four is the current page, checked below.
        EXPECT_EQ(Count(page, "href=\"/boards/"), 5u);
        const std::string_view other = language == PageLanguage::Japanese ? "en" : "ja";
        // Inside an attribute the ampersand between two parameters must be written as &amp;, so
        // the fragment has it in that form.
        EXPECT_NE(page.find("href=\"/boards/solo?period=week&amp;lang=" + std::string(other) +
                            "\" hreflang"),
                  std::string::npos);
        EXPECT_EQ(Count(page, "aria-current=\"page\""), 1u);
        EXPECT_NE(page.find("/boards/solo?period=week&amp;lang=" +
                            std::string(PageLanguageCode(language)) + "\" aria-current"),
                  std::string::npos);
    }
}

TEST(BoardPage, TheWatchLinkNeedsBothAddresses) {
    struct Case {
        PageSite site;
        bool watch;
    };
    const Case cases[] = {
        {kWithBrowserBuild, true},
        {{"https://board.example.org", ""}, false},
        {{"", "https://play.example.org/"}, false},
        {{}, false},
    };
    // SoloBoard() has two rows and both have a replay id, so the count is two or none. The link
    // passes the public address to the browser build, and with either address empty there is
    // nothing to link to or nothing to play.
    for (const Case& c : cases) {
        const std::string page = RenderBoardPage(SoloBoard(), PageLanguage::English, c.site);
        EXPECT_EQ(Count(page, "class=\"watch\""), c.watch ? 2u : 0u)
            << c.site.publicUrl << " " << c.site.webUrl;
    }
    const std::string page = RenderBoardPage(SoloBoard(), PageLanguage::English, kWithBrowserBuild);
    // The replay's address is a parameter value inside another address, so its colon and slashes
    // are percent-encoded. Public address plus /replays/41.pkreplay becomes
    // https%3A%2F%2Fboard.example.org%2Freplays%2F41.pkreplay.
    EXPECT_NE(page.find("href=\"https://play.example.org/?replay=https%3A%2F%2Fboard.example.org%2F"
                        "replays%2F41.pkreplay\""),
              std::string::npos);
    // A browser build's address with a query of its own keeps it.
    const std::string withQuery = RenderBoardPage(
        SoloBoard(), PageLanguage::English, {"https://b.example", "https://p.example/?mute=1"});
    // With a "?" already in the address, the replay has to be joined with an ampersand; a second
    // "?" would make it part of the value of mute.
    EXPECT_NE(withQuery.find("href=\"https://p.example/?mute=1&amp;replay=https%3A%2F%2F"),
              std::string::npos);
}

// Whatever a player names themselves, the page shows the characters and gains no element,
// attribute or quote: the only tags are the ones the page writes itself, and it has as many
// quote marks as the page of a plain name.
TEST(BoardPage, ANameIsTextNeverMarkup) {
    // Each name tries another way out of its place: closing the table, ending a double-quoted or
    // single-quoted attribute, or opening a comment. The one already written as entities must have
    // its ampersands escaped again, or the visitor would see <b> instead of the typed characters.
    const std::string names[] = {std::string(kHostileName),
                                 "</td></tr></table><script>x()</script>",
                                 "\" autofocus x=\"",
                                 "' onfocus='x",
                                 "&lt;b&gt;",
                                 "<!--",
                                 "]]><svg onload=x>"};
    // Also matches closing tags and tags with spaces after the bracket. A raw "<!--" is caught as
    // well: the group then holds just "!", which is not in the set below.
    const std::regex tag("<\\s*/?\\s*([a-zA-Z!][a-zA-Z0-9]*)");
    const std::set<std::string> pageTags = {
        "!DOCTYPE", "html", "head", "meta",  "title", "link", "body", "header", "p",  "nav",
        "a",        "main", "h1",   "table", "thead", "tr",   "th",   "tbody",  "td", "time"};
    // Renders the same name on both kinds of page, since each has its own places where a name is
    // written. The player page gets it twice, as the page's own name and within the entry.
    const auto pages = [](const std::string& name) {
        BoardPage board = SoloBoard();
        board.entries[1].name = name;
        const PlayerPage player{"20", name, {{"solo", BoardPeriod::AllTime, board.entries[1]}}};
        return std::vector<std::string>{
            RenderBoardPage(board, PageLanguage::English, kWithBrowserBuild),
            RenderPlayerPage(player, PageLanguage::Japanese, kWithBrowserBuild)};
    };
    const std::vector<std::string> plain = pages("plain");
    for (const std::string& name : names) {
        const std::vector<std::string> hostile = pages(name);
        for (size_t i = 0; i < hostile.size(); ++i) {
            const std::string& page = hostile[i];
            for (std::sregex_iterator it(page.begin(), page.end(), tag), end; it != end; ++it)
                EXPECT_TRUE(pageTags.count((*it)[1].str())) << name << ": <" << (*it)[1].str();
            // An escaped quote contains no quote character, so a surplus over the plain page means
            // that a raw one got through.
            EXPECT_EQ(Count(page, "\""), Count(plain[i], "\"")) << name;
            EXPECT_EQ(Count(page, "'"), Count(plain[i], "'")) << name;
            // Without this check a page that dropped the name altogether would pass all the
            // others.
            EXPECT_NE(page.find(EscapeHtml(name)), std::string::npos) << name;
        }
    }
}

TEST(BoardPage, AnEmptyBoardSaysSo) {
    BoardPage board;
    board.mode = "hundred";
    EXPECT_NE(RenderBoardPage(board, PageLanguage::English, {}).find("No records yet."),
              std::string::npos);
    EXPECT_NE(RenderBoardPage(board, PageLanguage::Japanese, {}).find("まだ記録はありません。"),
              std::string::npos);
    // The message replaces the table; a heading row over nothing would fail here.
    EXPECT_EQ(RenderBoardPage(board, PageLanguage::English, {}).find("<table"), std::string::npos);
}

// The link and its label both come from the mode and period stored with each place, so the two
// places must lead to different boards.
TEST(PlayerPage, ListsEachPlaceWithItsBoard) {
    const PlayerPage player{"10",
                            "はなこ",
                            {{"solo", BoardPeriod::AllTime, Entry(3, "はなこ", 733, "7")},
                             {"hundred", BoardPeriod::Week, Entry(1, "はなこ", 120, "9")}}};
    const std::string page = RenderPlayerPage(player, PageLanguage::Japanese, {});
    EXPECT_NE(page.find("<h1>はなこの記録</h1>"), std::string::npos);
    EXPECT_NE(page.find("href=\"/boards/solo?period=all&amp;lang=ja\">1人用・歴代</a></td>"),
              std::string::npos);
    EXPECT_NE(page.find("href=\"/boards/hundred?period=week&amp;lang=ja\">100匹・今週</a></td>"),
              std::string::npos);
    // Switching the language stays on the same player.
    EXPECT_NE(page.find("href=\"/players/10?lang=en\" hreflang=\"en\""), std::string::npos);
    EXPECT_NE(RenderPlayerPage({"11", "x", {}}, PageLanguage::English, {})
                  .find("No places on any board."),
              std::string::npos);
}

TEST(PageHeaders, AllowNoScriptAndNoSniffing) {
    // The two calls must give iterators into one container, so PageSecurityHeaders() has to hand
    // out the same lasting object each time.
    std::map<std::string, std::string> headers(PageSecurityHeaders().begin(),
                                               PageSecurityHeaders().end());
    // Indexing a map inserts an empty string for a missing key, so an absent header fails the
    // checks below instead of throwing.
    const std::string csp = headers["Content-Security-Policy"];
    EXPECT_TRUE(csp.starts_with("default-src 'none';")) << csp;
    EXPECT_NE(csp.find("style-src 'self'"), std::string::npos);
    EXPECT_NE(csp.find("frame-ancestors 'none'"), std::string::npos);
    // With no script-src, scripts fall back to default-src 'none' and are blocked. Adding the
    // directive for any reason would loosen that.
    EXPECT_EQ(csp.find("script-src"), std::string::npos);
    EXPECT_EQ(csp.find("unsafe"), std::string::npos);
    EXPECT_EQ(headers["X-Content-Type-Options"], "nosniff");
    // The pages lean on nothing the policy forbids: no inline style or script of their own.
    const std::string page = RenderBoardPage(SoloBoard(), PageLanguage::English, kWithBrowserBuild);
    EXPECT_EQ(page.find("style="), std::string::npos);
    EXPECT_EQ(page.find("<style"), std::string::npos);
    // The second row's name contains "<script>", so this also depends on the name being escaped.
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(BoardPeriod, ReadsOnlyItsTwoNames) {
    EXPECT_EQ(ParseBoardPeriod("all"), BoardPeriod::AllTime);
    EXPECT_EQ(ParseBoardPeriod("week"), BoardPeriod::Week);
    // The match is exact: another case, a trailing space or extra text gives no period rather than
    // the nearest one.
    for (const std::string_view bad : {"", "ALL", "month", "week ", "all;--"})
        EXPECT_EQ(ParseBoardPeriod(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace pekorin::board
