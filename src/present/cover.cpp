#include "present/cover.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <optional>

#include "game/form.h"
#include "present/blend.h"
#include "present/catalogue.h"
#include "present/fonts.h"
#include "present/pad_pictures.h"
#include "present/render_window.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

constexpr uint32_t kPaper = 0xFFF8E8;
constexpr uint32_t kPageFrame = 0x8A6A3A;
constexpr uint32_t kHeadingInk = 0x6A3A0A;
constexpr SDL_Color kInk{0x20, 0x20, 0x20, 255};
constexpr SDL_Color kHeadingColour{0x6A, 0x3A, 0x0A, 255};
constexpr uint32_t kBoxFace = 0x202830;
constexpr SDL_Color kBoxInk{255, 255, 255, 255};
constexpr SDL_Color kBannerInk{255, 230, 0, 255};

constexpr int kTextPixels = 13;
constexpr int kLineHeight = 17;
constexpr int kPictureBox = 44;
// A pad's control beside a line of its own.
constexpr int kPadPictureBox = 16;
// The row of a pad's buttons under a note.
constexpr int kLegendHeight = 20;

std::optional<PadPicture> PadPictureOf(HelpPicture p) {
    switch (p) {
        case HelpPicture::PadStick:
            return PadPicture::Stick;
        case HelpPicture::PadSouth:
            return PadPicture::South;
        case HelpPicture::PadWest:
            return PadPicture::West;
        case HelpPicture::PadEast:
            return PadPicture::East;
        case HelpPicture::PadNorth:
            return PadPicture::North;
        case HelpPicture::PadStart:
            return PadPicture::Start;
        case HelpPicture::PadShoulders:
            return PadPicture::Shoulders;
        default:
            return std::nullopt;
    }
}

// The notes go below the field, right of the device buttons and the time bar, left of the
// tables and under the instruction line: no control ever lies there (the score now and the
// time bar at their widest end left of it).
constexpr int kNoteLeft = 344;
constexpr int kNoteRight = 656;
constexpr int kNoteTop = 526;

// The length in bytes of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xE3 masked with 0xF0 is 0xE0, so three
    // bytes. The bytes that follow are not checked.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

bool ClosingMark(std::string_view rest) {
    for (std::string_view mark : {"。", "、", "）", "」", "・", "％", ")", ",", "."})
        if (rest.starts_with(mark)) return true;
    return false;
}

// An opening mark never ends a line: it goes on with what it opens.
bool OpeningMark(std::string_view piece) {
    for (std::string_view mark : {"「", "（", "("})
        if (piece == mark) return true;
    return false;
}

// The length of a face such as "(･ω･)" at the start of `rest`, 0 for none: a half-width
// bracket closed within a few characters, with no space and something beyond ASCII inside.
// It is read as one word, and never broken.
size_t FaceLength(std::string_view rest) {
    constexpr size_t kLongestFace = 7;  // characters between the brackets
    if (!rest.starts_with('(')) return 0;
    bool beyondAscii = false;
    size_t at = 1;
    for (size_t chars = 0; at < rest.size() && chars <= kLongestFace; ++chars) {
        const auto lead = static_cast<unsigned char>(rest[at]);
        if (lead == ')') return beyondAscii ? at + 1 : 0;
        if (lead == ' ') return 0;
        beyondAscii = beyondAscii || lead >= 0x80;
        at += CharLength(lead);
    }
    return 0;
}

// Where the piece that starts at `at` ends, before any closing marks: a face, a word of
// Latin letters or one character (a mark, a Japanese character).
size_t PieceEnd(std::string_view text, size_t at) {
    if (const size_t face = FaceLength(text.substr(at))) return at + face;
    size_t end = at;
    if (static_cast<unsigned char>(text[end]) < 0x80) {
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 &&
               text[end] != ' ' && text[end] != '(')
            ++end;
        if (end == at) ++end;
        return end;
    }
    return std::min(text.size(), end + CharLength(static_cast<unsigned char>(text[end])));
}

int MeasureWith(const std::string& line, void* font) {
    int w = 0;
    int h = 0;
    // A failed measurement counts as width 0, so WrapText takes the line as fitting.
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(font), line.c_str(), &w, &h) != 0) return 0;
    return w;
}

void Blit(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int y,
          SDL_Color colour) {
    if (!font || text.empty()) return;
    const SurfacePtr t(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!t) return;
    SDL_Rect at{x, y, t->w, t->h};
    BlendSurface(t.get(), dst, &at);
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width,
                                  int (*measure)(const std::string&, void*), void* context) {
    // A trailing space takes no room at the end of a line.
    const auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::vector<std::string> lines;
    std::string line;
    const auto add = [&](const std::string& piece) {
        const std::string candidate = line + piece;
        if (!line.empty() && measure(trimmed(candidate), context) > width) {
            lines.push_back(trimmed(line));
            line = piece;
        } else {
            line = candidate;
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        // The next piece that may not be broken: a face, a word of Latin letters or one
        // Japanese character, with what an opening mark opens and any closing marks after
        // it; then the spaces that follow.
        size_t end = i;
        while (end < text.size()) {
            const size_t start = end;
            end = PieceEnd(text, end);
            if (!OpeningMark(text.substr(start, end - start))) break;
        }
        while (end < text.size() && ClosingMark(text.substr(end)))
            end += CharLength(static_cast<unsigned char>(text[end]));
        while (end < text.size() && text[end] == ' ') ++end;
        end = std::min(end, text.size());
        const std::string piece(text.substr(i, end - i));
        i = end;
        // A path too long for a line of its own breaks after its folders' slashes.
        if (measure(trimmed(piece), context) <= width ||
            piece.find_first_of("/\\") == std::string::npos) {
            add(piece);
            continue;
        }
        size_t from = 0;
        for (size_t slash = piece.find_first_of("/\\"); slash != std::string::npos;
             slash = piece.find_first_of("/\\", from)) {
            add(piece.substr(from, slash + 1 - from));
            from = slash + 1;
        }
        if (from < piece.size()) add(piece.substr(from));
    }
    line = trimmed(line);
    if (!line.empty()) lines.push_back(line);
    return lines;
}

CoverPicture CoverPainter::Paint(const CoverContent& content, Language language) {
    if (content.Empty()) return {};
    if (!canvas_) canvas_ = NewXrgbSurface(kClientWidth, kClientHeight);
    if (!cover_)
        cover_.reset(SDL_CreateRGBSurfaceWithFormat(0, kClientWidth, kClientHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (!canvas_ || !cover_) return {};
    // Only Show puts pixels on the cover: outside its last area the cover is clear already.
    SDL_FillRect(cover_.get(), &area_, 0);
    area_ = {0, 0, 0, 0};
    if (content.settings) {
        PaintSettingsPage(canvas_.get(), *content.settings);
        Show({0, 0, kClientWidth, kClientHeight}, 0xFF);
        return {cover_.get(), area_};
    }
    if (content.replays) {
        PaintReplays(*content.replays, language);
        Show({0, 0, kClientWidth, kClientHeight}, 0xFF);
        return {cover_.get(), area_};
    }
    if (content.help) {
        PaintHelp(language);
        Show({0, 0, kClientWidth, kClientHeight}, 0xFF);
        return {cover_.get(), area_};
    }
    if (content.paused) {
        const SDL_Rect box{(kSurfaceWidth - 340) / 2, kSurfaceTop + (kSurfaceHeight - 84) / 2, 340,
                           84};
        PaintBox(box,
                 {{std::string(Say(language, Text::Paused)), 30},
                  {std::string(
                       Say(language, content.byFocus ? Text::PausedFocusHint : Text::PausedHint)),
                   14}},
                 0xE0);
    }
    if (!content.result.empty()) {
        constexpr int kPixels = 16;
        // A line of its own for each line of the result (the board's key under a record's).
        std::vector<std::pair<std::string, int>> lines;
        for (size_t from = 0; from <= content.result.size();) {
            const size_t end = std::min(content.result.find('\n', from), content.result.size());
            lines.emplace_back(content.result.substr(from, end - from), kPixels);
            from = end + 1;
        }
        const int height = 36 + (static_cast<int>(lines.size()) - 1) * (kPixels + 6);
        PaintBox({20, kSurfaceTop + 10, kSurfaceWidth - 40, height}, lines, 0xE8);
    }
    PaintReplaySign(content);
    if (!content.note.empty()) PaintNote(content.note, content.padLegend, language);
    return {cover_.get(), area_};
}

SDL_Rect NoteArea() {
    return {kNoteLeft, kNoteTop, kNoteRight - kNoteLeft, kClientHeight - 3 - kNoteTop};
}

void CoverPainter::PaintNote(const std::string& note, bool padLegend, Language language) {
    const SDL_Rect area = NoteArea();
    // The largest letters whose lines fit the area; the smallest, grown upwards, else. The
    // pad's pictures come only where they fit with the words.
    std::vector<std::pair<std::string, int>> lines;
    int height = 0;
    int legend = 0;
    for (const bool pictured : {padLegend, false}) {
        legend = pictured ? kLegendHeight : 0;
        for (const int pixels : {14, 13, 12}) {
            TTF_Font* font = ControlFont(pixels, false, false);
            if (!font) continue;
            lines.clear();
            for (std::string& l : WrapText(note, area.w - 16, MeasureWith, font))
                lines.emplace_back(std::move(l), pixels);
            height = static_cast<int>(lines.size()) * (TTF_FontLineSkip(font) + 2) + 14 + legend;
            if (height <= area.h) break;
        }
        if (height <= area.h) break;
    }
    padLegend = legend > 0;
    if (lines.empty()) return;
    const int top = height <= area.h ? area.y : area.y + area.h - height;
    PaintBox({area.x, top, area.w, height}, lines, 0xE8);
    if (padLegend) {
        PaintPadLegend({area.x, top + height - legend - 4, area.w, legend}, language);
        Show({area.x, top, area.w, height}, 0xE8);
    }
}

// Four of a pad's controls, each pictured with its word, spread evenly over the row.
void CoverPainter::PaintPadLegend(SDL_Rect row, Language language) {
    TTF_Font* font = ControlFont(12, false, false);
    if (!font) return;
    const std::pair<PadPicture, Text> items[] = {{PadPicture::South, Text::PadLegendConfirm},
                                                 {PadPicture::East, Text::PadLegendBack},
                                                 {PadPicture::Start, Text::PadLegendPause},
                                                 {PadPicture::Stick, Text::PadLegendStick}};
    constexpr int kGap = 4;
    const int slot = row.w / static_cast<int>(std::size(items));
    constexpr uint32_t kLegendInk = 0xFFFFFF;
    for (size_t i = 0; i < std::size(items); ++i) {
        const std::string word(Say(language, items[i].second));
        const int w = kPadPictureBox + kGap + MeasureWith(word, font);
        const int x = row.x + static_cast<int>(i) * slot + std::max(0, (slot - w) / 2);
        const int y = row.y + (row.h - kPadPictureBox) / 2;
        DrawPadPicture(canvas_.get(), items[i].first, {x, y, kPadPictureBox, kPadPictureBox},
                       kLegendInk);
        Blit(canvas_.get(), font, word, x + kPadPictureBox + kGap,
             row.y + (row.h - TTF_FontHeight(font)) / 2, kBoxInk);
    }
}

void CoverPainter::PaintBox(SDL_Rect box, const std::vector<std::pair<std::string, int>>& lines,
                            uint8_t alpha) {
    Fill(canvas_.get(), box, kBoxFace);
    int y = box.y + 8;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [text, pixels] = lines[i];
        // The first line of a box of several sizes is its title.
        const bool title = lines.size() > 1 && lines[0].second != lines[1].second && i == 0;
        TTF_Font* font = ControlFont(pixels, title, false);
        if (!font) continue;
        const int w = MeasureWith(text, font);
        Blit(canvas_.get(), font, text, box.x + (box.w - w) / 2, y, title ? kBannerInk : kBoxInk);
        y += TTF_FontLineSkip(font) + (title ? 4 : 2);
    }
    Show(box, alpha);
}

void CoverPainter::Show(SDL_Rect area, uint8_t alpha) {
    SDL_Rect clip{0, 0, kClientWidth, kClientHeight};
    SDL_Rect r;
    if (!SDL_IntersectRect(&area, &clip, &r)) return;
    if (SDL_RectEmpty(&area_))
        area_ = r;
    else
        SDL_UnionRect(&area_, &r, &area_);
    const uint32_t a = static_cast<uint32_t>(alpha) << 24;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(canvas_->pixels) + y * canvas_->pitch);
        auto* to =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(cover_->pixels) + y * cover_->pitch);
        for (int x = r.x; x < r.x + r.w; ++x) to[x] = (from[x] & 0xFFFFFF) | a;
    }
}

void CoverPainter::PaintHelp(Language language) {
    SDL_Surface* page = canvas_.get();
    Fill(page, {0, 0, kClientWidth, kClientHeight}, kPageFrame);
    Fill(page, {4, 4, kClientWidth - 8, kClientHeight - 8}, kPaper);
    if (TTF_Font* title = ControlFont(26, true, false))
        Blit(page, title, std::string(Say(language, Text::HelpTitle)), 24, 12, kHeadingColour);
    if (TTF_Font* small = ControlFont(12, false, false)) {
        const std::string close(Say(language, Text::HelpClose));
        Blit(page, small, close, kClientWidth - 24 - MeasureWith(close, small), 24, kInk);
    }
    // What is left after a margin of 24 on each side and a gap of 20 between the columns, shared
    // equally.
    const int columnWidth = (kClientWidth - 24 * 2 - 20) / 2;
    int y = 54;
    for (const HelpSection& s : TheHelpPage().left)
        y = PaintSection(s, language, 24, y, columnWidth);
    y = 54;
    for (const HelpSection& s : TheHelpPage().right)
        y = PaintSection(s, language, 24 + columnWidth + 20, y, columnWidth);
}

int CoverPainter::PaintSection(const HelpSection& section, Language language, int x, int y,
                               int width) {
    SDL_Surface* page = canvas_.get();
    if (TTF_Font* heading = ControlFont(17, true, false)) {
        Blit(page, heading, std::string(Say(language, section.heading)), x, y, kHeadingColour);
        y += TTF_FontLineSkip(heading) + 1;
    }
    Fill(page, {x, y, width, 1}, kHeadingInk);
    y += 6;
    TTF_Font* font = ControlFont(kTextPixels, false, false);
    if (!font) return y;
    for (const HelpParagraph& p : section.paragraphs) {
        if (const std::optional<PadPicture> pad = PadPictureOf(p.picture)) {
            const int textX = x + kPadPictureBox + 8;
            const std::vector<std::string> lines =
                WrapText(Say(language, p.text), width - (textX - x), MeasureWith, font);
            DrawPadPicture(page, *pad, {x + 2, y + 1, kPadPictureBox, kPadPictureBox}, kHeadingInk);
            int lineY = y;
            for (const std::string& line : lines) {
                Blit(page, font, line, textX, lineY, kInk);
                lineY += kLineHeight;
            }
            y += std::max(static_cast<int>(lines.size()) * kLineHeight, kPadPictureBox) + 3;
            continue;
        }
        const bool pictured = p.picture != HelpPicture::None;
        const int textX = pictured ? x + kPictureBox + 8 : x;
        const std::vector<std::string> lines =
            WrapText(Say(language, p.text), width - (textX - x), MeasureWith, font);
        const int height =
            std::max(static_cast<int>(lines.size()) * kLineHeight, pictured ? kPictureBox : 0);
        if (pictured) {
            // The game's own pictures, shrunk to the box where they are larger.
            const auto draw = [&](std::string_view list, std::string_view name, int index) {
                const Picture& pic =
                    name.empty() ? catalogue_.Get(list, index) : catalogue_.Find(list, name);
                const int w = pic.surface->w;
                const int h = pic.surface->h;
                const double scale =
                    std::min(1.0, static_cast<double>(kPictureBox) / std::max(w, h));
                const int sw = static_cast<int>(w * scale);
                const int sh = static_cast<int>(h * scale);
                Catalogue::DrawRotated(page, pic, x + (kPictureBox - sw) / 2,
                                       y + (kPictureBox - sh) / 2, sw, sh, 0, 0, 0);
            };
            try {
                switch (p.picture) {
                    case HelpPicture::Catcher:
                        draw("DXTama", "たまちゃん1", 0);
                        break;
                    case HelpPicture::Critter:
                        draw("DXImageList5", "", 0);
                        break;
                    case HelpPicture::Corpse:
                        draw("DXImageList5", "へんなの死体", 0);
                        break;
                    case HelpPicture::Meadow:
                        draw("DXyaku", "草原", 0);
                        draw("DXImageList5", "へんなの死体", 0);
                        break;
                    case HelpPicture::Wall:
                        draw("DXyaku", "壁小", 0);
                        break;
                    case HelpPicture::Fire:
                        draw("DXyaku", "火1", 0);
                        break;
                    case HelpPicture::Net:
                        draw("DXyaku", "網", 0);
                        break;
                    default:
                        break;
                }
            } catch (const std::out_of_range&) {
                // A catalogue without the picture (never the game's own): the text alone.
            }
        }
        int lineY = y;
        for (const std::string& line : lines) {
            Blit(page, font, line, textX, lineY, kInk);
            lineY += kLineHeight;
        }
        y += height + 7;
    }
    return y + 6;
}

// The replays page, drawn like the how-to-play page: a row for each replay, the chosen one
// on a highlight, the damaged ones greyed.
void CoverPainter::PaintReplays(const ReplaysPageContent& page, Language language) {
    constexpr uint32_t kChosen = 0xF0D890;
    constexpr SDL_Color kDamagedInk{0x90, 0x60, 0x60, 255};
    constexpr int kRowHeight = 22;
    constexpr int kColumns[] = {24, 200, 300, 430, 560};
    SDL_Surface* p = canvas_.get();
    Fill(p, {0, 0, kClientWidth, kClientHeight}, kPageFrame);
    Fill(p, {4, 4, kClientWidth - 8, kClientHeight - 8}, kPaper);
    if (TTF_Font* title = ControlFont(26, true, false))
        Blit(p, title, std::string(Say(language, Text::ReplaysTitle)), 24, 12, kHeadingColour);
    TTF_Font* font = ControlFont(kTextPixels + 1, false, false);
    if (!font) return;
    int y = 58;
    Fill(p, {24, y - 4, kClientWidth - 48, 1}, kHeadingInk);
    if (page.rows.empty()) {
        for (const std::string& line : WrapText(page.empty, kClientWidth - 48, MeasureWith, font)) {
            Blit(p, font, line, 24, y + 8, kInk);
            y += kLineHeight + 2;
        }
    }
    const int last =
        std::min<int>(static_cast<int>(page.rows.size()), page.first + kReplaysPageRows);
    for (int i = page.first; i < last; ++i) {
        if (i == page.chosen) Fill(p, {20, y, kClientWidth - 40, kRowHeight}, kChosen);
        const bool damaged = i < static_cast<int>(page.damaged.size()) && page.damaged[i];
        const std::vector<std::string>& row = page.rows[static_cast<size_t>(i)];
        for (size_t c = 0; c < row.size() && c < std::size(kColumns); ++c)
            Blit(p, font, row[c], kColumns[c] + 4, y + 3, damaged ? kDamagedInk : kInk);
        y += kRowHeight;
    }
    // What more lies above and below the rows shown: a small triangle, drawn so that it
    // needs no glyph of the font.
    const auto triangle = [&](int top, bool up) {
        for (int r = 0; r < 7; ++r) {
            const int half = up ? r : 6 - r;
            Fill(p, {kClientWidth - 40 - half, top + r, 2 * half + 1, 1}, kHeadingInk);
        }
    };
    if (page.first > 0) triangle(62, true);
    if (last < static_cast<int>(page.rows.size()))
        triangle(58 + kReplaysPageRows * kRowHeight - 10, false);
    int footerY = kClientHeight - 16 - static_cast<int>(page.footer.size()) * (kLineHeight + 3);
    Fill(p, {24, footerY - 6, kClientWidth - 48, 1}, kHeadingInk);
    for (size_t i = 0; i < page.footer.size(); ++i) {
        const bool asking = page.confirming && i + 1 == page.footer.size();
        if (asking) Fill(p, {20, footerY - 2, kClientWidth - 40, kLineHeight + 3}, kBoxFace);
        Blit(p, font, page.footer[i], 24, footerY, asking ? kBannerInk : kInk);
        footerY += kLineHeight + 3;
    }
}

// Over a replay being watched: its sign at the top of the field, a hint under it, and the
// list of its keys when asked for.
SDL_Rect ReplayBarArea() {
    return {20, kSurfaceTop + 8 + 46 + 4, kSurfaceWidth - 40, 10};
}

void CoverPainter::PaintReplaySign(const CoverContent& content) {
    if (!content.replaySign.empty()) {
        std::vector<std::pair<std::string, int>> lines{{content.replaySign, 16}};
        if (!content.replaySignHint.empty()) lines.emplace_back(content.replaySignHint, 12);
        PaintBox({20, kSurfaceTop + 8, kSurfaceWidth - 40, lines.size() > 1 ? 46 : 32}, lines,
                 0xD8);
    }
    if (content.replayPosition >= 0) {
        const SDL_Rect bar = ReplayBarArea();
        Fill(canvas_.get(), bar, kBoxFace);
        const double at = content.replayPosition > 1 ? 1 : content.replayPosition;
        SDL_Rect done = {bar.x + 1, bar.y + 1, static_cast<int>((bar.w - 2) * at), bar.h - 2};
        Fill(canvas_.get(), done, 0xFFE600);
        Show(bar, 0xE0);
    }
    if (!content.replayKeys.empty()) {
        std::vector<std::pair<std::string, int>> lines;
        for (size_t i = 0; i < content.replayKeys.size(); ++i)
            lines.emplace_back(content.replayKeys[i], i == 0 ? 20 : 14);
        const int height = 26 + static_cast<int>(lines.size() - 1) * 20 + 12;
        PaintBox(
            {(kSurfaceWidth - 420) / 2, kSurfaceTop + (kSurfaceHeight - height) / 2, 420, height},
            lines, 0xE8);
    }
}

}  // namespace pekorin
