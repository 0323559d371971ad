// The one result type at the edges of the game: a value, or why it could not be had, in
// words the player can act on. Inside, faults are exceptions; a Result is for what the
// player's files, folders and command line may refuse.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace pekorin {

// Why something at the edge failed.
struct Failure {
    std::string why;
};

template <typename T = void>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // Why it failed; empty when it did not.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_).why;
    }

  private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : why_(std::move(failure.why)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return why_; }

  private:
    std::string why_;
    bool failed_ = false;
};

}  // namespace pekorin
