// Paths are UTF-8 text everywhere in the game. std::filesystem on Windows takes a narrow
// string in the system's code page instead, which would spell "C:\Users\さくら" wrong; these
// two cross that border. Elsewhere the text is the path.
#pragma once

#include <filesystem>
#include <string>

namespace pekorin {

std::filesystem::path PathFromText(const std::string& utf8);
std::string TextFromPath(const std::filesystem::path& path);

}  // namespace pekorin
