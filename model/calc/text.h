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

  // A text of `size` characters (at most kCapacity) that `write` puts in place from the pointer
  // it is given: nothing is copied afterwards. A text built in a buffer and copied is read back
  // in words straight after being written in bytes, which stalls the processor's store
  // forwarding.
  template <typename Write>
  static Text Written(std::size_t size, Write write) {
    Text text;
    text.Rewrite(size, write);
    return text;
  }
  // The same into this text, where it is to stay: a copy of a text just written stalls alike.
  template <typename Write>
  void Rewrite(std::size_t size, Write write) {
    size_ = size < kCapacity ? size : kCapacity;
    write(chars_.data());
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
