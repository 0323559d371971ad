// The board's administrators: each a name and a secret token, from the board's configuration
// file and nowhere else (no token is built in; with none configured, moderation is off). The
// name goes into the moderation log; the token is compared in constant time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pekorin::board {

// Whether a and b are the same bytes, taking the same time wherever they first differ: every
// byte of the longer is looked at and nothing exits early.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

struct Administrator {
    std::string name;
    std::string token;
};

// Shorter tokens are refused when the configuration is read: a guessable token would let
// anyone hide entries.
inline constexpr size_t kMinimumTokenLength = 24;

class Administrators {
  public:
    Administrators() = default;
    explicit Administrators(std::vector<Administrator> administrators);

    bool Empty() const { return administrators_.empty(); }

    // The administrator whose token an Authorization header ("Bearer TOKEN") carries. Every
    // token is compared, whichever matches, so the time taken tells nothing of which came
    // close.
    std::optional<std::string> NameFor(std::string_view authorization) const;

  private:
    std::vector<Administrator> administrators_;
};

}  // namespace pekorin::board
