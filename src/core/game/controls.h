// The window's controls as plain data. The game writes captions, colours, widths and
// visibility; the platform draws them and feeds clicks and drags back.
#pragma once

#include <cstdint>
#include <string>

namespace pekorin {

enum class ControlKind { Label, StaticText, FlatButton, TrackBar, Surface };

inline constexpr uint32_t clWhite = 0xFFFFFF;
inline constexpr uint32_t clBtnFace = 0xF0F0F0;  // also the system menu colour
inline constexpr uint32_t clYellow = 0xFFFF00;
inline constexpr uint32_t clAqua = 0x00FFFF;
inline constexpr uint32_t clRed = 0xFF0000;
inline constexpr uint32_t clBlue = 0x0000FF;
inline constexpr uint32_t clWindowText = 0x000000;

struct Control {
    std::string name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    uint32_t color = clWhite;  // background, 0xRRGGBB
    int fontHeight = 12;
    bool bold = false;
    bool italic = false;
    uint32_t textColor = clWindowText;
    bool autoSize = false;  // labels without a fixed size grow and shrink to fit their text
    bool visible = true;
    bool enabled = true;
    // Track bars only.
    int min = 0;
    int max = 0;
    int position = 0;

    // Clamps to the track bar's range, as a drag or click would.
    void SetPosition(int p) { position = p < min ? min : (p > max ? max : p); }

    bool operator==(const Control&) const = default;
};

struct MenuItem {
    std::string name;
    std::string caption;
    std::string shortcut;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
};

}  // namespace pekorin
