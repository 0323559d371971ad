// The picture lists and the sound list, loaded from the asset directory at start-up.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "present/catalogue_table.h"

namespace pekorin {

// A picture or sound that is missing or damaged; the message names the file.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Picture {
    const PictureEntry* entry = nullptr;
    SDL_Surface* surface = nullptr;  // owned by the catalogue, keyed with the item's own colour
};

// Equal texts when ASCII letters are compared without case; other bytes must match exactly.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Where a picture or sound lives under the asset directory.
std::string PicturePath(const std::string& assetDir, const PictureEntry& entry);
std::string SoundPath(const std::string& assetDir, const SoundEntry& entry);

class Catalogue {
  public:
    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue();

    // Loads every picture and checks every sound of the table under assetDir (which ends
    // with a separator). Throws AssetError naming the first file that is missing or damaged.
    void Load(const std::string& assetDir);

    // Find by name in a list, letter case ignored; throws std::out_of_range if absent.
    const Picture& Find(std::string_view list, std::string_view name) const;
    // Get by index in a list; throws std::out_of_range if absent.
    const Picture& Get(std::string_view list, int index) const;
    // The sound of that name, letter case ignored; throws std::out_of_range if absent.
    const SoundEntry& FindSound(std::string_view name) const;

    // Copies the picture with its top-left corner at (x, y), keyed, clipped to dst.
    static void Draw(SDL_Surface* dst, const Picture& picture, int x, int y);
    // Scales the picture to width × height, turns it clockwise by angle/256 of a turn about
    // (cx × width, cy × height) and puts that point on (x, y); nearest pixel, keyed, clipped.
    // The picture's surface is 32-bit XRGB, as Load makes it.
    static void DrawRotated(SDL_Surface* dst, const Picture& picture, int x, int y, int width,
                            int height, double cx, double cy, int angle);

  private:
    void Clear();

    std::vector<Picture> pictures_;
};

}  // namespace pekorin
