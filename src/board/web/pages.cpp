/*
 * Builds complete HTML documents and their style sheet as strings, from plain data and without any
 * I/O. Each Render function picks the Words of one language, then joins Head, a page header, the
 * main part and kFoot, which closes the tags left open before it. Tables are made of TableHead and
 * one EntryRow per entry, which fills its cells through Cell and ReplayLinks. Escaping is split
 * between the layers: Words and entry fields are raw text, while helpers such as BoardTitle and
 * BoardHref return finished HTML, so a piece must be escaped once on its way in and not again.
 */
#include "boardweb/pages.h"

#include "boardweb/html_text.h"

namespace pekorin::board {

namespace {

// The views point at string literals, which live as long as the program, so copying or keeping
// them is fine. The texts are plain, not HTML: they go through EscapeHtml where they are put into
// a page.
struct Words {
    std::string_view site, allTime, week, weekNote, intro, place, name, score, date, version,
        replay, download, watch, empty, players, playerEmpty, notFound, notFoundNote, back,
        unavailable, unavailableNote;
};

// Designated initializers must follow the order of the fields in Words. A field left out still
// compiles and becomes an empty view, so a new field needs its text in both tables. The space that
// ends .players matters: the player's name is joined directly after it.
constexpr Words kEnglish{
    .site = "pekorin record board",
    .allTime = "all time",
    .week = "this week",
    .weekNote = "The week begins on Monday at 00:00 UTC.",
    .intro = "The board played every replay here again before its record counted.",
    .place = "Place",
    .name = "Name",
    .score = "Score",
    .date = "Date (UTC)",
    .version = "Game / rules",
    .replay = "Replay",
    .download = "Download",
    .watch = "Watch",
    .empty = "No records yet.",
    .players = "Records of ",
    .playerEmpty = "No places on any board.",
    .notFound = "Not found",
    .notFoundNote = "There is no such board or player.",
    .back = "To the boards",
    .unavailable = "Busy",
    .unavailableNote = "The board cannot read its records just now. Try again in a few seconds.",
};

// The same fields in the same order as kEnglish. The literals go to the browser byte for byte
// under the utf-8 charset that Head declares, so this source must stay UTF-8.
constexpr Words kJapanese{
    .site = "pekorin 記録ボード",
    .allTime = "歴代",
    .week = "今週",
    .weekNote = "週は月曜 00:00 (UTC) に始まります。",
    .intro = "ここの記録はすべて、ボードがリプレイをもう一度再生して確かめたものです。",
    .place = "順位",
    .name = "名前",
    .score = "得点",
    .date = "日時 (UTC)",
    .version = "ゲーム / ルール",
    .replay = "リプレイ",
    .download = "ダウンロード",
    .watch = "再生",
    .empty = "まだ記録はありません。",
    .players = "記録: ",
    .playerEmpty = "どのボードにも記録はありません。",
    .notFound = "見つかりません",
    .notFoundNote = "そのボードもプレイヤーもありません。",
    .back = "ボードへ",
    .unavailable = "混みあっています",
    .unavailableNote = "いまは記録を読めません。数秒後にもう一度どうぞ。",
};

// Appends each part in turn (GCC 12 warns falsely about "literal" + std::string chains).
template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
    (out.append(std::string_view(parts)), ...);
}

// Returns a reference to one of the two constant tables, so callers may hold it for as long as
// they like. Every language other than Japanese gets the English table.
const Words& WordsOf(PageLanguage language) {
    return language == PageLanguage::Japanese ? kJapanese : kEnglish;
}

// A mode without a title here is shown under its own name. In that case the view points into the
// caller's text and is not escaped; BoardTitle copies it at once and escapes the whole title.
std::string_view ModeTitle(std::string_view mode, PageLanguage language) {
    const bool ja = language == PageLanguage::Japanese;
    if (mode == "solo") return ja ? "1人用" : "1 player";
    if (mode == "hundred") return ja ? "100匹" : "100 critters";
    return mode;
}

// Returns HTML that is already escaped, for example "1 player — this week" for solo, Week and
// English. Callers put it into headings, links and <title> as it is; escaping it again would show
// entities to the reader.
std::string BoardTitle(std::string_view mode, BoardPeriod period, PageLanguage language) {
    const Words& w = WordsOf(language);
    std::string title(ModeTitle(mode, language));
    title += language == PageLanguage::Japanese ? "・" : " — ";
    title += period == BoardPeriod::Week ? w.week : w.allTime;
    return EscapeHtml(title);
}

// Every link inside the board keeps the page's language, so that a visitor who chose one
// with ?lang= stays in it.
std::string BoardHref(std::string_view mode, BoardPeriod period, PageLanguage language) {
    // The result is meant for a double-quoted href: its ampersand is already written as an entity,
    // as in /boards/solo?period=week&amp;lang=ja. It would be wrong in an HTTP header, where no
    // HTML decoding takes place.
    std::string href = "/boards/" + EncodeUriComponent(mode) + "?period=";
    href += BoardPeriodCode(period);
    href += "&amp;lang=";
    href += PageLanguageCode(language);
    return href;
}

// The title must arrive escaped, because it is inserted as it is. The text ends just inside an
// open <body>, which kFoot closes at the end of the page.
std::string Head(std::string_view title, PageLanguage language) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"";
    html += PageLanguageCode(language);
    html +=
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"referrer\" content=\"no-referrer\">\n<title>";
    html += title;
    html += "</title>\n<link rel=\"stylesheet\" href=\"/board.css\">\n</head>\n<body>\n";
    return html;
}

// The links to every board, the current one marked, and to the page in the other language.
std::string Navigation(std::string_view currentMode, std::optional<BoardPeriod> currentPeriod,
                       PageLanguage language, std::string_view selfPath) {
    // selfPath is the page's own address without a lang parameter; the language link below adds
    // that itself. It goes into the attribute unescaped, so the caller must have encoded its
    // variable parts. A currentPeriod of nullopt means that the page is not a board and no link is
    // marked.
    std::string html = "<nav class=\"boards\">";
    for (const std::string& mode : BoardModes()) {
        for (const BoardPeriod period : {BoardPeriod::AllTime, BoardPeriod::Week}) {
            // The optional is tested first, so it is not dereferenced on pages that pass nullopt.
            // Mode and period must both match, which marks one link at most.
            const bool current = currentPeriod && mode == currentMode && period == *currentPeriod;
            Append(html, "<a href=\"", BoardHref(mode, period, language), "\"");
            if (current) html += " aria-current=\"page\"";
            Append(html, ">", BoardTitle(mode, period, language), "</a> ");
        }
    }
    html += "</nav>\n<nav class=\"language\">";
    const PageLanguage other =
        language == PageLanguage::Japanese ? PageLanguage::English : PageLanguage::Japanese;
    html += "<a href=\"";
    html += selfPath;
    // The separator depends on whether the address has a query: /boards/solo?period=all continues
    // with an escaped ampersand, /players/7 with "?". An empty path gives the relative link
    // "?lang=en", which a browser resolves against the address it is showing, so the not-found
    // page needs no path of its own.
    if (!selfPath.empty())
        html += selfPath.find('?') == std::string_view::npos ? "?" : "&amp;";
    else
        html += "?";
    html += "lang=";
    html += PageLanguageCode(other);
    html += "\" hreflang=\"";
    html += PageLanguageCode(other);
    html += "\" lang=\"";
    html += PageLanguageCode(other);
    html += "\">";
    html += other == PageLanguage::Japanese ? "日本語" : "English";
    html += "</a></nav>\n";
    return html;
}

// The label is escaped here but the content is not, since it may hold links or a <time> element.
// Whoever passes text from a player must escape it first. The data-label becomes the visible
// column name on narrow screens, through td::before in the style sheet.
std::string Cell(std::string_view cssClass, std::string_view label, std::string_view content) {
    std::string html = "<td class=\"";
    html += cssClass;
    html += "\" data-label=\"";
    html += EscapeHtml(label);
    html += "\">";
    html += content;
    html += "</td>";
    return html;
}

// The download link is a path on this board. The watch link appears only when both addresses are
// set, as the browser build's page must be told the replay's full address.
std::string ReplayLinks(const PageEntry& entry, const PageSite& site, const Words& w) {
    const std::string path = "/replays/" + EncodeUriComponent(entry.replayId) + ".pkreplay";
    std::string html = "<a href=\"" + path + "\" download>" + EscapeHtml(w.download) + "</a>";
    if (!site.webUrl.empty() && !site.publicUrl.empty()) {
        // The whole replay address is percent-encoded so that it stays a single query value,
        // whatever characters it holds. The "&" is plain here, unlike in BoardHref, because the
        // finished target goes through EscapeHtml in the next step.
        const std::string target = site.webUrl +
                                   (site.webUrl.find('?') == std::string::npos ? "?" : "&") +
                                   "replay=" + EncodeUriComponent(site.publicUrl + path);
        html += " <a class=\"watch\" href=\"" + EscapeHtml(target) + "\" rel=\"noopener\">" +
                EscapeHtml(w.watch) + "</a>";
    }
    return html;
}

// boardCell is a finished <td> that comes before the common columns, or empty on a board's own
// page. It must be given exactly when TableHead was given an extra heading, or the columns shift
// against their headings.
std::string EntryRow(const PageEntry& entry, const PageSite& site, PageLanguage language,
                     std::string_view boardCell) {
    const Words& w = WordsOf(language);
    std::string name = EscapeHtml(entry.name);
    // The name was escaped above, before the link is wrapped around it; the other order would
    // escape the link's own markup. Without a player id the name stays plain text.
    if (!entry.playerId.empty()) {
        std::string href = "/players/" + EncodeUriComponent(entry.playerId) + "?lang=";
        href += PageLanguageCode(language);
        name = "<a href=\"" + href + "\">" + name + "</a>";
    }
    std::string version =
        EscapeHtml(entry.gameVersion) + " / " + std::to_string(entry.rulesVersion);
    std::string date = "<time datetime=\"" + UtcInstant(entry.enteredAt) + "\">" +
                       UtcMinute(entry.enteredAt) + "</time>";
    std::string html = "<tr>";
    if (!boardCell.empty()) html += boardCell;
    // These cells must keep the order of the headings in TableHead. Nothing checks this, and a
    // swap would put values under the wrong column on wide screens.
    html += Cell("place", w.place, std::to_string(entry.place));
    html += Cell("name", w.name, name);
    html += Cell("score", w.score, std::to_string(entry.score));
    html += Cell("date", w.date, date);
    html += Cell("version", w.version, version);
    html += Cell("replay", w.replay, ReplayLinks(entry, site, w));
    html += "</tr>\n";
    return html;
}

// Leaves <table> and <tbody> open for the rows; the caller adds the closing tags after the last
// EntryRow.
std::string TableHead(const Words& w, std::string_view extraHeading) {
    std::string html = "<table>\n<thead><tr>";
    if (!extraHeading.empty()) html += "<th scope=\"col\">" + EscapeHtml(extraHeading) + "</th>";
    for (const std::string_view heading : {w.place, w.name, w.score, w.date, w.version, w.replay})
        html += "<th scope=\"col\">" + EscapeHtml(heading) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    return html;
}

// Closes the <main> that each Render function opens itself, then the <body> and <html> opened by
// Head.
constexpr std::string_view kFoot = "</main>\n</body>\n</html>\n";

}  // namespace

// The match is exact and case-sensitive, so "Week" and an empty text both give nullopt. A default
// for a missing parameter is the caller's matter.
std::optional<BoardPeriod> ParseBoardPeriod(std::string_view text) {
    if (text == "all") return BoardPeriod::AllTime;
    if (text == "week") return BoardPeriod::Week;
    return std::nullopt;
}

// The inverse of ParseBoardPeriod: every code returned here must parse back to the same period,
// since the links built from it are read that way.
std::string_view BoardPeriodCode(BoardPeriod period) {
    return period == BoardPeriod::Week ? "week" : "all";
}

// Built once, on the first call, and the reference stays valid afterwards. The list must not be
// empty, because the not-found page links to its front. A mode added here appears in the
// navigation at once, and needs a title in ModeTitle to be shown by more than its raw name.
const std::vector<std::string>& BoardModes() {
    static const std::vector<std::string> modes = {"solo", "hundred"};
    return modes;
}

// Entries are shown in the order given, with the places they carry; nothing is sorted or
// renumbered here. The mode is not checked against BoardModes either, so the caller must do that
// first.
std::string RenderBoardPage(const BoardPage& board, PageLanguage language, const PageSite& site) {
    const Words& w = WordsOf(language);
    const std::string title = BoardTitle(board.mode, board.period, language);
    std::string self = "/boards/" + EncodeUriComponent(board.mode) + "?period=";
    self += BoardPeriodCode(board.period);
    // The title is already HTML from BoardTitle, so only the site's name is escaped here.
    std::string html = Head(title + " | " + EscapeHtml(w.site), language);
    html += "<header>\n<p class=\"site\">" + EscapeHtml(w.site) + "</p>\n";
    html += Navigation(board.mode, board.period, language, self);
    html += "</header>\n<main>\n<h1>" + title + "</h1>\n";
    html += "<p class=\"note\">" + EscapeHtml(w.intro);
    if (board.period == BoardPeriod::Week) Append(html, " ", EscapeHtml(w.weekNote));
    html += "</p>\n";
    if (board.entries.empty()) {
        html += "<p class=\"empty\">" + EscapeHtml(w.empty) + "</p>\n";
    } else {
        html += TableHead(w, {});
        for (const PageEntry& entry : board.entries) html += EntryRow(entry, site, language, {});
        html += "</tbody>\n</table>\n";
    }
    html += kFoot;
    return html;
}

// The player's name is escaped once at the top and reused in <title> and <h1>. Word order differs
// by language: English puts its phrase before the name, Japanese puts a suffix after it.
std::string RenderPlayerPage(const PlayerPage& player, PageLanguage language,
                             const PageSite& site) {
    const Words& w = WordsOf(language);
    const std::string name = EscapeHtml(player.name);
    const std::string title =
        language == PageLanguage::Japanese ? name + "の記録" : EscapeHtml(w.players) + name;
    std::string html = Head(title + " | " + EscapeHtml(w.site), language);
    html += "<header>\n<p class=\"site\">" + EscapeHtml(w.site) + "</p>\n";
    html += Navigation({}, std::nullopt, language, "/players/" + EncodeUriComponent(player.id));
    html += "</header>\n<main>\n<h1>" + title + "</h1>\n";
    if (player.places.empty()) {
        html += "<p class=\"empty\">" + EscapeHtml(w.playerEmpty) + "</p>\n";
    } else {
        const std::string_view boardHeading =
            language == PageLanguage::Japanese ? "ボード" : "Board";
        html += TableHead(w, boardHeading);
        for (const PlayerPlace& place : player.places) {
            const std::string boardLink = "<a href=\"" +
                                          BoardHref(place.mode, place.period, language) + "\">" +
                                          BoardTitle(place.mode, place.period, language) + "</a>";
            // The leading cell says which board this place is on. It carries the same boardHeading
            // as the table head, so wide and narrow layouts name the column alike.
            html += EntryRow(place.entry, site, language, Cell("board", boardHeading, boardLink));
        }
        html += "</tbody>\n</table>\n";
    }
    html += kFoot;
    return html;
}

// Needs nothing but the language, so it can still be made when the records cannot be read. It
// carries no navigation, unlike the other pages.
std::string RenderUnavailablePage(PageLanguage language) {
    const Words& w = WordsOf(language);
    std::string html = Head(EscapeHtml(w.unavailable) + " | " + EscapeHtml(w.site), language);
    html += "<header>\n<p class=\"site\">" + EscapeHtml(w.site) + "</p>\n</header>\n<main>\n<h1>";
    html += EscapeHtml(w.unavailable);
    html += "</h1>\n<p>" + EscapeHtml(w.unavailableNote) + "</p>\n";
    html += kFoot;
    return html;
}

// Marks no board as current and passes an empty path for the language link, as the address that
// failed is not known here. The link back leads to the all-time table of the first mode.
std::string RenderNotFoundPage(PageLanguage language) {
    const Words& w = WordsOf(language);
    std::string html = Head(EscapeHtml(w.notFound) + " | " + EscapeHtml(w.site), language);
    html += "<header>\n<p class=\"site\">" + EscapeHtml(w.site) + "</p>\n";
    html += Navigation({}, std::nullopt, language, {});
    html += "</header>\n<main>\n<h1>" + EscapeHtml(w.notFound) + "</h1>\n<p>" +
            EscapeHtml(w.notFoundNote) + "</p>\n<p><a href=\"" +
            BoardHref(BoardModes().front(), BoardPeriod::AllTime, language) + "\">" +
            EscapeHtml(w.back) + "</a></p>\n";
    html += kFoot;
    return html;
}

// The selectors depend on the class names and the data-label that Cell, Navigation and the Render
// functions write, so rename them together. On narrow screens the cells become blocks, and the
// !important is needed to override the right alignment of .place and .score, whose class selectors
// outrank the plain td.
std::string_view BoardStyleSheet() {
    // Small on purpose: the system's fonts, one column on a phone, where every cell carries
    // its column's name instead of a table heading.
    return R"(:root{color-scheme:light dark;font-family:system-ui,sans-serif;line-height:1.4}
body{margin:0 auto;max-width:60rem;padding:0.5rem 1rem}
.site{margin:0.25rem 0;font-weight:bold}
nav{margin:0.25rem 0}nav a{margin-right:0.75rem;white-space:nowrap}
nav a[aria-current=page]{font-weight:bold;text-decoration:none}
.language{text-align:right}
h1{font-size:1.4rem}.note{font-size:0.9rem}
table{border-collapse:collapse;width:100%}
th,td{padding:0.3rem 0.5rem;text-align:left;border-bottom:1px solid #8884}
.place,.score{text-align:right;font-variant-numeric:tabular-nums}
.name{overflow-wrap:anywhere}
@media (max-width:40rem){
thead{display:none}
table,tbody,tr,td{display:block;width:auto}
tr{border-bottom:1px solid #888;padding:0.4rem 0}
td{border:0;padding:0.1rem 0;text-align:left!important}
td::before{content:attr(data-label) ": ";color:#888}
}
)";
}

// With this policy a browser ignores inline style attributes and <style> elements as well as
// scripts, so any change of looks has to go through BoardStyleSheet. The list is built once and
// shared by reference.
const HeaderList& PageSecurityHeaders() {
    static const HeaderList headers = {
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; "
         "form-action 'none'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    return headers;
}

}  // namespace pekorin::board
