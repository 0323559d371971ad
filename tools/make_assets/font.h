// Japanese lettering drawn with the IPA gothic font, without anti-aliasing so that no
// half-tone fringe is left around the letters against a key colour.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace art {

struct LetteringStyle {
    int pointSize = 24;
    int boldness = 0;     // 1 widens strokes by a pixel; more also grows them all round
    double wobble = 0.0;  // degrees each letter may lean either way, for a hand-drawn look
    int bounce = 0;       // pixels each letter may hop up or down
    uint32_t seed = 1;    // picks the lean and hop of each letter
    int letterGap = 0;    // extra pixels between letters
};

// One full-canvas mask per letter (spaces included as empty masks), the line centred on
// (centreX, centreY). Throws std::runtime_error if the font cannot be found or opened.
std::vector<Mask> letterMasks(const std::string& utf8, const LetteringStyle& style, int canvasW,
                              int canvasH, int centreX, int centreY);
Mask unionOf(const std::vector<Mask>& masks);

// The bounding box of a mask's set pixels.
struct Box {
    int left, top, right, bottom;  // inclusive
};
Box boundsOf(const Mask& m);

}  // namespace art
