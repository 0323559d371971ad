/*
 * Turns a game into bytes and back by walking one list of fields with a Walker, over a Writer to
 * save and a Reader to load. Both offer the same calls, and kLoading tells the Walker at compile
 * time whether to store what came through, so the two directions share one layout. SaveGame wraps
 * the bytes of Body in a header and a checksum; LoadGame checks these, fills a copy and replaces
 * the caller's game only when everything held. StateHash and the equality of games use the same
 * Body, so a field missing from the list escapes saving, hashing and comparing alike.
 */
#include "game/snapshot.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game_fields.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

constexpr std::string_view kMagic = "PKSNAP";
// No list or text of a game holds more; a count beyond them is damage.
constexpr uint64_t kLongestList = 1 << 16;
constexpr uint64_t kLongestText = 1 << 20;

// These traits pick the branch of Walker::Walk for each container; the general form says no and
// the specialisation says yes.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSet : std::false_type {};
template <typename T>
struct IsSet<std::set<T>> : std::true_type {};

// Writes numbers little-endian in their own widths.
class Writer {
  public:
    static constexpr bool kLoading = false;
    // Takes a reference, though it only reads, to match Reader::Unsigned. The low byte goes first:
    // 0x0102 in two bytes is written 02 01.
    void Unsigned(uint64_t& v, int bytes) {
        for (int k = 0; k < bytes; ++k) out_ += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    void Text(std::string& s) {
        uint64_t n = s.size();
        Unsigned(n, 8);
        out_ += s;
    }
    void Count(uint64_t& n, uint64_t) { Unsigned(n, 8); }
    std::string& Bytes() { return out_; }

  private:
    std::string out_;
};

// Thrown while reading and caught in LoadGame, which turns it into a Failure.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds a view, so the bytes must outlive the reader.
class Reader {
  public:
    static constexpr bool kLoading = true;
    explicit Reader(std::string_view in) : in_(in) {}
    void Unsigned(uint64_t& v, int bytes) {
        Need(static_cast<size_t>(bytes));
        v = 0;
        // Without the cast to unsigned char, a byte such as 0xFF could extend its sign over all
        // the higher bits.
        for (int k = 0; k < bytes; ++k)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[at_ + k])) << (8 * k);
        at_ += static_cast<size_t>(bytes);
    }
    void Text(std::string& s) {
        uint64_t n = 0;
        // The limit, then the bytes left, are checked before the string is assigned, so a damaged
        // length cannot ask for a huge allocation.
        Count(n, kLongestText);
        Need(static_cast<size_t>(n));
        s.assign(in_.substr(at_, static_cast<size_t>(n)));
        at_ += static_cast<size_t>(n);
    }
    void Count(uint64_t& n, uint64_t most) {
        Unsigned(n, 8);
        if (n > most)
            throw Refused("a count of " + std::to_string(n) + " (at most " + std::to_string(most) +
                          ")");
    }
    size_t Left() const { return in_.size() - at_; }

  private:
    void Need(size_t n) const {
        // Compared with what is left rather than as at_ + n, a sum that could wrap round for a
        // huge n.
        if (n > Left()) throw Refused("cut short");
    }

    std::string_view in_;
    size_t at_ = 0;
};

// Walks the fields with a writer or a reader. A reader's failure names the field.
template <typename Io>
class Walker {
  public:
    explicit Walker(Io& io) : io_(io) {}

    // The Traced mark is ignored: fields the trace leaves out are still saved and hashed.
    template <typename T>
    void operator()(std::string_view name, T& field, Traced = Traced::Yes) {
        const size_t depth = path_.size();
        if (!path_.empty()) path_ += '.';
        // The name is copied before the walk because a control's name is itself a field that
        // loading overwrites.
        path_ += name;
        Walk(field);
        // Skipped when Walk throws, so Path() still names the field that failed, such as
        // state.Critters.X; a list's index is not part of it.
        path_.resize(depth);
    }
    const std::string& Path() const { return path_; }

  private:
    template <typename T>
    void Integer(T& x) {
        using U = std::make_unsigned_t<T>;
        // Goes through the unsigned type of the same width: an int32_t of -1 travels as 0xFFFFFFFF
        // in four bytes and comes back as -1.
        uint64_t bits = static_cast<U>(x);
        io_.Unsigned(bits, static_cast<int>(sizeof(T)));
        if constexpr (Io::kLoading) x = static_cast<T>(static_cast<U>(bits));
    }

    template <typename T>
    void Walk(T& x) {
        // Must come before the integral branch, since bool counts as integral but has no unsigned
        // counterpart.
        if constexpr (std::is_same_v<T, bool>) {
            uint64_t b = x ? 1 : 0;
            io_.Unsigned(b, 1);
            if (b > 1) throw Refused("a truth value of " + std::to_string(b));
            if constexpr (Io::kLoading) x = b == 1;
        } else if constexpr (std::is_enum_v<T>) {
            // Four bytes whatever the enum's underlying type, so changing that type leaves the
            // layout alone.
            auto n = static_cast<int32_t>(x);
            Integer(n);
            if constexpr (Io::kLoading) x = static_cast<T>(n);
        } else if constexpr (std::is_integral_v<T>) {
            Integer(x);
        } else if constexpr (std::is_same_v<T, double>) {
            // memcpy rather than std::bit_cast: not every standard library we build with has it.
            uint64_t bits = 0;
            std::memcpy(&bits, &x, sizeof bits);
            io_.Unsigned(bits, 8);
            if constexpr (Io::kLoading) std::memcpy(&x, &bits, sizeof bits);
        } else if constexpr (std::is_same_v<T, Extended>) {
            ExtendedBits bits = x.Bits();
            uint64_t se = bits.signExponent;
            io_.Unsigned(se, 2);
            io_.Unsigned(bits.significand, 8);
            bits.signExponent = static_cast<uint16_t>(se);
            if constexpr (Io::kLoading) x = Extended::FromBits(bits);
        } else if constexpr (std::is_same_v<T, std::string>) {
            io_.Text(x);
        } else if constexpr (std::is_same_v<T, Random>) {
            // Chance is kept as its seed and the number of draws taken, and restored from the two.
            uint32_t seed = x.SeedUsed();
            uint64_t draws = x.Draws();
            Integer(seed);
            io_.Unsigned(draws, 8);
            if constexpr (Io::kLoading) x.Restore(seed, draws);
        } else if constexpr (IsVector<T>::value) {
            uint64_t n = x.size();
            io_.Count(n, kLongestList);
            if constexpr (Io::kLoading) x.resize(static_cast<size_t>(n));
            for (auto& item : x) Walk(item);
        } else if constexpr (IsArray<T>::value) {
            // No count is written, as the length belongs to the type.
            for (auto& item : x) Walk(item);
        } else if constexpr (IsOptional<T>::value) {
            // A truth value comes first, and the content follows only when it is true; loading
            // makes an empty value to walk into.
            bool has = x.has_value();
            Walk(has);
            if constexpr (Io::kLoading) {
                if (has)
                    x.emplace();
                else
                    x.reset();
            }
            if (has) Walk(*x);
        } else if constexpr (IsSet<T>::value) {
            uint64_t n = x.size();
            io_.Count(n, kLongestList);
            if constexpr (Io::kLoading) {
                // Elements of a set cannot be changed in place, so each is read into a fresh item
                // and inserted. Writing goes in sorted order, which gives equal sets equal bytes.
                x.clear();
                for (uint64_t k = 0; k < n; ++k) {
                    typename T::value_type item{};
                    Walk(item);
                    x.insert(std::move(item));
                }
            } else {
                for (typename T::value_type item : x) Walk(item);
            }
        } else {
            VisitFields(*this, x);
        }
    }

    Io& io_;
    std::string path_;
};

std::string Body(const Game& game) {
    Writer writer;
    Walker<Writer> walk(writer);
    // Writing changes nothing; the one list of fields takes the game as the reader does.
    VisitFields(walk, const_cast<Game&>(game));
    return std::move(writer.Bytes());
}

// The 64-bit FNV-1a hash; multiplication wraps modulo 2^64 by design.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// A table whose entries are not one for each of its row's places, which no game has: a
// label would show an entry that is not there. Empty when every table is whole.
std::string TableOfOtherSize(const GameState& s) {
    for (const ScoreTableRow& row : kScoreTables) {
        for (const size_t entries :
             {s.Table(row.table).Entries.size(), s.shown.Table(row.table).entries.size()})
            if (entries != row.places)
                return "the " + std::string(row.name) + " table has " + std::to_string(entries) +
                       " entries for its " + std::to_string(row.places) + " places";
    }
    return {};
}

void PutUnsigned(std::string& out, uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

}  // namespace

// Layout: 6 bytes of magic, 4 of version, 8 of body length, the body, then 8 of checksum, so 26
// bytes more than the body.
std::string SaveGame(const Game& game) {
    const std::string body = Body(game);
    std::string out(kMagic);
    PutUnsigned(out, kSnapshotVersion, 4);
    PutUnsigned(out, body.size(), 8);
    out += body;
    PutUnsigned(out, Fnv1a(body), 8);
    return out;
}

Result<> LoadGame(Game& game, std::string_view bytes) {
    const auto refuse = [](const std::string& why) { return Failure{"snapshot: " + why}; };
    if (bytes.size() > kLargestSnapshot) return refuse("larger than any game");
    // A shorter input gives a shorter view, which fails here; past this line the magic can be cut
    // off without substr throwing.
    if (bytes.substr(0, kMagic.size()) != kMagic) return refuse("not a snapshot");
    Reader header(bytes.substr(kMagic.size()));
    uint64_t version = 0;
    uint64_t length = 0;
    try {
        header.Unsigned(version, 4);
        header.Unsigned(length, 8);
    } catch (const Refused&) {
        return refuse("cut short in its header");
    }
    if (version != kSnapshotVersion)
        return refuse("format " + std::to_string(version) + ", this game reads " +
                      std::to_string(kSnapshotVersion));
    // The fields, then their checksum.
    const size_t start = kMagic.size() + 12;
    // The size test must come first, or the subtraction would wrap. With start at 18, a body of
    // 100 bytes needs exactly 126.
    if (bytes.size() < start + 8 || length != bytes.size() - start - 8)
        return refuse("cut short or too long: the header says " + std::to_string(length) +
                      " bytes of fields");
    const std::string_view body = bytes.substr(start, static_cast<size_t>(length));
    Reader sum(bytes.substr(start + body.size()));
    uint64_t stored = 0;
    // Needs no try: the length test above leaves exactly 8 bytes here.
    sum.Unsigned(stored, 8);
    if (stored != Fnv1a(body)) return refuse("damaged: its checksum does not match");
    // Starting from a copy keeps what the field list omits, such as the data folder, and leaves
    // the caller's game untouched on a refusal.
    Game loaded = game;
    Reader reader(body);
    Walker<Reader> walk(reader);
    try {
        VisitFields(walk, loaded);
    } catch (const Refused& e) {
        return refuse("at " + walk.Path() + ": " + e.what());
    }
    if (reader.Left() != 0)
        return refuse(std::to_string(reader.Left()) + " bytes after the fields");
    // Checked before the game is accepted because ShowTables indexes entries by the row's places.
    if (const std::string odd = TableOfOtherSize(loaded.state); !odd.empty()) return refuse(odd);
    game = std::move(loaded);
    return {};
}

uint64_t StateHash(const Game& game) {
    return Fnv1a(Body(game));
}

std::string StateHashText(const Game& game) {
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StateHash(game)));
    return text;
}

// The data folder is not in the field list, so games that differ only there are equal.
bool Game::operator==(const Game& other) const {
    return Body(*this) == Body(other);
}

}  // namespace pekorin
