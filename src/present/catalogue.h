// The pictures of the table, loaded from the asset directory at start-up and keyed, and a
// check that every sound there is playable.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_lookup.h"
#include "catalogue/catalogue_table.h"
#include "present/sdl_owned.h"

namespace pekorin {

// A picture or sound that is missing or damaged; the message names the file.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Picture {
    const PictureEntry* entry = nullptr;
    SurfacePtr surface;  // keyed with the item's own colour, its pixels there to be read
    // The same picture run-length encoded, which SDL copies keyed at the speed of a plain
    // copy; empty for an opaque picture. It is never locked: a lock would decode it and the
    // unlock encode it again.
    SurfacePtr runs;
};

class Catalogue {
  public:
    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Loads every picture and checks every sound of the table under assetDir (which ends
    // with a separator). Throws AssetError naming the first file that is missing or damaged.
    // The pictures with words on them are the language's.
    void Load(const std::string& assetDir, Language language = Language::Japanese);

    // The loaded picture of a table item; throws std::out_of_range if it is not loaded.
    const Picture& Of(const PictureEntry& entry) const;
    // Find by name in a list, letter case ignored; throws std::out_of_range if absent.
    const Picture& Find(std::string_view list, std::string_view name) const;
    // Get by index in a list; throws std::out_of_range if absent.
    const Picture& Get(std::string_view list, int index) const;

    // Copies the picture with its top-left corner at (x, y), keyed, clipped to dst; from its
    // run-length encoded copy where it has one.
    static void Draw(SDL_Surface* dst, const Picture& picture, int x, int y);
    // Scales the picture to width × height, turns it clockwise by angle/256 of a turn about
    // (cx × width, cy × height) and puts that point on (x, y); nearest pixel, keyed, clipped.
    // The picture's surface is 32-bit XRGB, as Load makes it.
    static void DrawRotated(SDL_Surface* dst, const Picture& picture, int x, int y, int width,
                            int height, double cx, double cy, int angle);
    // The pixels DrawRotated with the same numbers may touch, before any clipping.
    static SDL_Rect RotatedBounds(int x, int y, int width, int height, double cx, double cy,
                                  int angle);

    // How many times the pictures were loaded: a painter that keeps what it drew knows
    // from it when the pictures under its work changed.
    int Loads() const { return loads_; }

  private:
    int loads_ = 0;
    std::vector<Picture> pictures_;
};

}  // namespace pekorin
