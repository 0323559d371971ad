// make_assets OUTDIR: paints, composes and writes every picture, sound, tune and text file
// the game ships with. The same build always writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "catalogue/catalogue_table.h"
#include "painters.h"
#include "png_writer.h"
#include "sounds.h"
#include "text_files.h"
#include "texts/languages.h"
#include "tunes.h"
#include "wav_writer.h"

namespace {

namespace fs = std::filesystem;

// Creates missing parent folders, then replaces any file already at path. A failed open leaves the
// stream in its failed state, so the one test after the write reports that case too. Binary mode
// keeps newline bytes as given.
void writeFile(const fs::path& path, const void* data, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, bytes.data(), bytes.size());
}

// Picks the painter by list name, then by index within the list. Some painters receive the entry's
// width and height; the others settle their own size, which main compares with the table before
// writing.
art::Image paintPicture(const pekorin::PictureEntry& e, bool english) {
    const std::string_view list = e.list;
    const art::Rgb key = e.transparentRgb;
    // Indices 0 to 2 are banners; from 3 on, the comment painter counts from zero again, so index
    // 5 asks for comment 2.
    if (list == "DXMENU")
        return e.index < 3 ? art::menuBanner(e.index, english)
                           : art::menuComment(e.index - 3, english);
    if (list == "DXyaku") {
        switch (e.index) {
            case 0:
            case 1:
                return art::brickWall(e.width, e.height);
            case 2:
            case 3:
            case 4:
                // Entries 2, 3 and 4 become bonfire frames 0, 1 and 2.
                return art::bonfire(e.index - 2, e.width, e.height, key);
            case 5:
                return art::sandyGround(e.width, e.height, key);
            default:
                return art::net(e.width, e.height);
        }
    }
    if (list == "DXbig") {
        switch (e.index) {
            case 0:
                return art::clearTitle(e.width, e.height, key, english);
            case 1:
                return art::grassField(e.width, e.height);
            case 2:
                return art::gameOverTitle(e.width, e.height, key, english);
            default:
                return art::highScorePicture(e.width, e.height, english);
        }
    }
    if (list == "DXImageList5") return art::critter(e.index);
    if (list == "DXTama") return art::tama(e.index);
    // Reached only when the list name matches none of the above; main's outer handler prints the
    // message and ends the run.
    throw std::runtime_error("no painter for " + std::string(list));
}

// Chosen by index alone: 2 is the chime, and any other index is handed on to deathCry.
std::vector<int16_t> makeSound(const pekorin::SoundEntry& e) {
    if (e.index == 2) return art::revivalChime(e.sampleRate, e.samples);
    return art::deathCry(e.index, e.sampleRate, e.samples);
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, while a failure during generation exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    try {
        // Every picture, then each further language's own of those with words on them.
        for (const pekorin::LanguageRow& row : pekorin::kLanguages)
            for (const pekorin::PictureEntry& e : pekorin::kPictures) {
                // The row with an empty folder writes every picture; a row with a folder writes
                // only the lettered ones.
                if (!row.pictureFolder.empty() && !pekorin::HasLettering(e)) continue;
                const bool english = row.language == pekorin::Language::English;
                const art::Image img = paintPicture(e, english);
                // Folder and list are joined with no separator, so a non-empty pictureFolder has
                // to bring its own trailing slash. With an empty folder, list DXbig and index 2
                // give DXbig/2.
                const std::string where = std::string(row.pictureFolder) + std::string(e.list) +
                                          "/" + std::to_string(e.index);
                // Checked before encoding, so a picture that disagrees with the table is never
                // written.
                if (img.width != e.width || img.height != e.height)
                    throw std::runtime_error(where + " painted at the wrong size");
                // Encoding errors such as too many colours don't say which picture failed, so the
                // name is put in front and the error thrown on to the outer handler.
                try {
                    writeFile(root / pekorin::kPictureDir / (where + ".bmp"),
                              art::encodeBmp(img, e.bitsPerPixel));
                } catch (const std::runtime_error& err) {
                    throw std::runtime_error(where + ": " + err.what());
                }
            }
        for (const pekorin::SoundEntry& e : pekorin::kSounds)
            writeFile(root / pekorin::kSoundDir / std::string(e.list) /
                          (std::to_string(e.index) + ".wav"),
                      art::encodeWav(e.sampleRate, makeSound(e)));
        writeFile(root / "bgm/menu.mid", art::menuTune());
        writeFile(root / "bgm/vs.mid", art::matchTune());
        writeFile(root / "bgm/non.mid", art::hurryTune());
        // The desktop icons, installed under the icon theme rather than beside the game.
        for (const int size : {16, 32, 48, 64, 128, 256})
            writeFile(root / "icons" / (std::to_string(size) + "x" + std::to_string(size) + ".png"),
                      art::encodePng(art::critterIcon(size), 0xFFFFFF));
        const std::string rank = art::rankFile(), level = art::levelFile();
        writeFile(root / "Rank.txt", rank.data(), rank.size());
        writeFile(root / "level.txt", level.data(), level.size());
    } catch (const std::exception& err) {
        // The first error stops the run, and files written before it stay in OUTDIR.
        std::fprintf(stderr, "make_assets: %s\n", err.what());
        return 1;
    }
    return 0;
}
