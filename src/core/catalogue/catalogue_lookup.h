// Finding an item of the picture and sound table by its list and name or index, the way
// the game's own code names them: ASCII letter case does not matter.
#pragma once

#include <string>
#include <string_view>

#include "base/language.h"
#include "catalogue/catalogue_table.h"

namespace pekorin {

// Equal texts when ASCII letters are compared without case; other bytes must match exactly.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Throw std::out_of_range naming what is missing.
const PictureEntry& FindPicture(std::string_view list, std::string_view name);
const PictureEntry& GetPicture(std::string_view list, int index);
const SoundEntry& FindSound(std::string_view name);

// Where a picture or sound lives under the asset directory (which ends with a separator).
// A picture with words on it is the language's own.
std::string PicturePath(const std::string& assetDir, const PictureEntry& entry,
                        Language language = Language::Japanese);
std::string SoundPath(const std::string& assetDir, const SoundEntry& entry);

}  // namespace pekorin
