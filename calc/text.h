// A short text of the calculations (an angle, a number), returned by value without allocating.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace brelix::calc {

class Text {
 public:
  static constexpr std::size_t kCapacity = 40;  // more than the longest angle or number text

  Text() = default;
  // Keeps the first kCapacity characters of `text`.
  explicit Text(std::string_view text) {
    size_ = text.size() < kCapacity ? text.size() : kCapacity;
    text.copy(chars_.data(), size_);
  }

  std::size_t size() const { return size_; }
  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: a text reads as a string_view
  std::string str() const { return std::string(view()); }

  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.view(); }

 private:
  // Left unset past size_ (a copy is trivial, byte for byte): clearing the whole buffer for each
  // text made the Menu's recalculation measurably slower.
  std::array<char, kCapacity> chars_;
  std::size_t size_ = 0;
};

}  // namespace brelix::calc
