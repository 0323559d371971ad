#include "world/motion.h"

#include <type_traits>

namespace pekorin {

namespace {

// The factors of the length limit and of a slanting push, each the extended number nearest
// to its decimal value.
const Extended kShrinkEqual = Extended(71) / Extended(100);
const Extended kShrink = Extended(95) / Extended(100);
const Extended kSlant = Extended(707) / Extended(1000);

// What follows from a critter's speed alone. Every critter of a match has the same speed,
// so the portable numbers work these out again only when a critter comes with another
// speed (or, for the edges, another field); with the native unit a product or a sum costs
// less than looking one up.
constexpr bool kKeepWhatFollows = std::is_same_v<Extended, SoftExtended>;

struct FromSpeed {
    uint64_t bits = 0;
    bool known = false;
    Extended squared;  // speed × speed
    Extended slanted;  // kSlant × speed
};

[[maybe_unused, gnu::always_inline]] inline const FromSpeed& KeptFromSpeed(double speed) {
    thread_local FromSpeed d;
    // The builtin: the C++ library of older WebAssembly tool chains lacks std::bit_cast.
    const uint64_t bits = __builtin_bit_cast(uint64_t, speed);
    if (!d.known || d.bits != bits) {
        const Extended s = speed;
        d = {bits, true, s * s, kSlant * s};
    }
    return d;
}

[[gnu::always_inline]] inline Extended SquaredSpeed(double speed) {
    if constexpr (kKeepWhatFollows) return KeptFromSpeed(speed).squared;
    const Extended s = speed;
    return s * s;
}

[[gnu::always_inline]] inline Extended SlantedSpeed(double speed) {
    if constexpr (kKeepWhatFollows) return KeptFromSpeed(speed).slanted;
    return kSlant * Extended(speed);
}

// Where a critter is turned back: below its speed at the top and the left, beyond
// (h - 32) - speed at the bottom and (w - 32) - speed at the right. Positions are whole
// numbers, and a whole y is below v exactly when it is below Ceil(v), and beyond v exactly
// when it is beyond v's floor: the portable numbers compare positions with those.
struct Edges {
    Extended speed;
    Extended bottom;
    Extended right;
    bool whole = false;  // the three whole bounds below are those of the numbers above
    int32_t speedCeiling = 0, bottomFloor = 0, rightFloor = 0;

    bool BelowSpeed(int32_t y) const {
        if constexpr (kKeepWhatFollows)
            if (whole) return y < speedCeiling;
        return y < speed;
    }
    bool BeyondBottom(int32_t y) const {
        if constexpr (kKeepWhatFollows)
            if (whole) return y > bottomFloor;
        return y > bottom;
    }
    bool BeyondRight(int32_t x) const {
        if constexpr (kKeepWhatFollows)
            if (whole) return x > rightFloor;
        return x > right;
    }
};

[[gnu::always_inline]] inline Edges EdgesFor(double speed, int w, int h) {
    const Extended s = speed;
    if constexpr (kKeepWhatFollows) {
        struct Kept {
            uint64_t bits = 0;
            int w = 0, h = 0;
            bool known = false;
            Edges edges;
        };
        thread_local Kept k;
        const uint64_t bits = __builtin_bit_cast(uint64_t, speed);
        if (!k.known || k.bits != bits || k.w != w || k.h != h) {
            Edges e{s, (h - 32) - s, (w - 32) - s};
            // The int range's least value is also what a number out of it gives.
            e.speedCeiling = Ceil(e.speed).ToInt32();
            e.bottomFloor = (-Ceil(-e.bottom)).ToInt32();
            e.rightFloor = (-Ceil(-e.right)).ToInt32();
            e.whole = e.speedCeiling != INT32_MIN && e.bottomFloor != INT32_MIN &&
                      e.rightFloor != INT32_MIN;
            k = {bits, w, h, true, e};
        }
        return k.edges;
    }
    return {s, (h - 32) - s, (w - 32) - s};
}

struct Flags {
    bool up, down, left, right, rescuing;
};

Flags FlagsOf(Direction d) {
    switch (d) {
        case Direction::Up:
            return {true, false, false, false, false};
        case Direction::Down:
            return {false, true, false, false, false};
        case Direction::Left:
            return {false, false, true, false, false};
        case Direction::Right:
            return {false, false, false, true, false};
        case Direction::UpLeft:
            return {true, false, true, false, false};
        case Direction::UpRight:
            return {true, false, false, true, false};
        case Direction::DownLeft:
            return {false, true, true, false, false};
        case Direction::DownRight:
            return {false, true, false, true, false};
        case Direction::Rescue:
            return {false, false, false, false, true};
        case Direction::Stop:
            break;
    }
    return {false, false, false, false, false};
}

void Apply(TCritter& c, Direction d) {
    const Flags f = FlagsOf(d);
    c.Up = f.up;
    c.Down = f.down;
    c.Left = f.left;
    c.Right = f.right;
    c.Rescuing = f.rescuing;
}

// Shrinks a velocity longer than the critter's speed; equal components shrink once.
void LimitLength(TCritter& c) {
    const Extended squared = SquaredSpeed(c.Speed);
    while (c.VX * c.VX + c.VY * c.VY > squared) {
        if (c.VX == c.VY) {
            c.VX = c.VX * kShrinkEqual;
            c.VY = c.VX;
            break;
        }
        c.VX = c.VX * kShrink;
        c.VY = c.VY * kShrink;
    }
}

void PushOnAxis(Extended& a, Extended& b, bool bFirst) {
    if (bFirst) {
        a = a + 2;
        b = b - 2;
    } else {
        a = a - 2;
        b = b + 2;
    }
}

}  // namespace

Direction DirectionFromWord(std::string_view word) {
    struct Entry {
        std::string_view word;
        Direction direction;
    };
    static constexpr Entry kWords[] = {
        {"上", Direction::Up},         {"下", Direction::Down},        {"左", Direction::Left},
        {"右", Direction::Right},      {"左上", Direction::UpLeft},    {"右上", Direction::UpRight},
        {"左下", Direction::DownLeft}, {"右下", Direction::DownRight}, {"間", Direction::Rescue},
    };
    for (const Entry& e : kWords)
        if (e.word == word) return e.direction;
    return Direction::Stop;
}

void SteerCritters(GameState& s, std::string_view direction, std::string_view which) {
    if (which != "all" || !s.Rules().herdSteered) return;
    const Direction d = DirectionFromWord(direction);
    for (TCritter& c : s.Critters)
        if (!c.Dead) Apply(c, d);
}

void SteerCritter(GameState& s, std::string_view direction, int index) {
    TCritter& c = s.Critters[index];
    if (c.Dead) return;
    Apply(c, DirectionFromWord(direction));
}

void ClearCorpseDirections(GameState& s) {
    for (TCritter& c : s.Critters)
        if (c.Dead) c.Up = c.Down = c.Left = c.Right = false;
}

void MoveCritters(GameState& s) {
    for (TCritter& c : s.Critters) {
        LimitLength(c);
        // The whole pixels are walked; the fractions wait for the next frame.
        c.X += c.VX.ToInt32();
        c.Y += c.VY.ToInt32();
        c.VX = Fraction(c.VX);
        c.VY = Fraction(c.VY);
    }
}

void PushByDirections(GameState& s, int i) {
    TCritter& c = s.Critters[i];
    const Extended speed = c.Speed;
    const Extended h = SlantedSpeed(c.Speed);
    if (c.Up && c.Left) {
        c.VX -= h;
        c.VY -= h;
    } else if (c.Up && c.Right) {
        c.VX += h;
        c.VY -= h;
    } else if (c.Down && c.Left) {
        c.VX -= h;
        c.VY += h;
    } else if (c.Down && c.Right) {
        c.VX += h;
        c.VY += h;
    } else if (c.Up) {
        c.VX = 0;
        c.VY -= speed;
    } else if (c.Down) {
        c.VX = 0;
        c.VY += speed;
    } else if (c.Left) {
        c.VX -= speed;
        c.VY = 0;
    } else if (c.Right) {
        c.VX += speed;
        c.VY = 0;
    } else {
        c.VX = 0;
        c.VY = 0;
    }
}

void KeepOnSurface(GameState& s, int i, int w, int h) {
    if (s.PlayerX > w - 32) s.PlayerX = w - 32;
    if (s.PlayerX < 0) s.PlayerX = 0;
    if (s.PlayerY > h - 32) s.PlayerY = h - 32;
    if (s.PlayerY < 0) s.PlayerY = 0;

    TCritter& c = s.Critters[i];
    const Edges edges = EdgesFor(c.Speed, w, h);
    const Extended speed = edges.speed;
    // Top: pushed back down, the motion turned to the left.
    if (edges.BelowSpeed(c.Y)) {
        c.Up = false;
        if (c.Y < 0) {
            c.VY += speed;
            if (c.VY < 0) c.VX -= Abs(c.VY);
            if (c.VX != 0) c.VY = 0;
            c.Y = 0;
        }
    }
    // Bottom: pushed back up, the motion turned to the right.
    if (edges.BeyondBottom(c.Y)) {
        c.Down = false;
        if (c.Y > h - 32) {
            c.VY -= speed;
            if (c.VY > 0) c.VX += c.VY;
            if (c.VX != 0) c.VY = 0;
            c.Y = h - 32;
        }
    }
    // Left: pushed back right, the motion turned upwards.
    if (edges.BelowSpeed(c.X)) {
        c.Left = false;
        if (c.X < 0) {
            c.VX += speed;
            if (c.VX < 0) c.VY -= Abs(c.VX);
            if (c.VY != 0) c.VX = 0;
            c.X = 0;
        }
    }
    // Right: pushed back left, the motion turned downwards.
    if (edges.BeyondRight(c.X)) {
        c.Right = false;
        if (c.X > w - 32) {
            c.VX -= speed;
            if (c.VX > 0) c.VY += c.VX;
            if (c.VY != 0) c.VX = 0;
            c.X = w - 32;
        }
    }
}

void CountClearDirs(GameState& s, int i) {
    const TCritter& c = s.Critters[i];
    s.Critters[i].ClearDirs = !c.Up + !c.Down + !c.Left + !c.Right;
}

void PushApart(GameState& s, int a, int b) {
    PushApartSized(s, a, b, 0, 0);
}

void PushApartSized(GameState& s, int a, int b, int width, int height) {
    TCritter& ca = s.Critters[a];
    TCritter& cb = s.Critters[b];
    PushOnAxis(ca.VX, cb.VX, cb.X - width / 2 < ca.X - width / 2);
    PushOnAxis(ca.VY, cb.VY, cb.Y - height / 2 < ca.Y - height / 2);
}

}  // namespace pekorin
