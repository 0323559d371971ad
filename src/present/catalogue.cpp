// Not built yet: its owner replaces this file.
#include "present/catalogue.h"

namespace pekorin {

Catalogue::~Catalogue() {}
void Catalogue::Load(const std::string&) {}
const Picture& Catalogue::Find(std::string_view, std::string_view) const {
    throw std::out_of_range("no pictures");
}
const Picture& Catalogue::Get(std::string_view, int) const {
    throw std::out_of_range("no pictures");
}
const SoundEntry& Catalogue::FindSound(std::string_view name) const {
    for (const SoundEntry& s : kSounds)
        if (s.name == name) return s;
    throw std::out_of_range("no sound");
}
void Catalogue::Draw(SDL_Surface*, const Picture&, int, int) {}
void Catalogue::DrawRotated(SDL_Surface*, const Picture&, int, int, int, int, double, double, int) {
}

}  // namespace pekorin
