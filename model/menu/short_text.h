// Short texts: a length and at most N character bytes (code page 437). Assigning a longer text
// keeps its first N characters, as the Menu's fixed-size texts do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brelix {

template <std::size_t N>
class ShortText {
 public:
  static constexpr std::size_t kCapacity = N;

  // Unused character slots hold blanks, so a text lengthened by SetLength shows blanks there.
  ShortText() { chars_.fill(' '); }
  ShortText(std::string_view text) : ShortText() {
    Assign(text);
  }  // NOLINT: texts convert as in the tables
  ShortText& operator=(std::string_view text) { return Assign(text); }

  ShortText& Assign(std::string_view text) {
    length_ = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
    return *this;
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  // Characters are numbered from 0 here; callers that follow a 1-based description say so.
  char operator[](std::size_t i) const { return chars_[i]; }
  char& operator[](std::size_t i) { return chars_[i]; }
  char back() const { return chars_[length_ - 1]; }

  // Shortening and lengthening keep the characters already stored (a longer length shows
  // whatever the slots held, as setting a text's length does).
  void SetLength(std::size_t length) { length_ = length < N ? length : N; }
  void PopBack() {
    if (length_ > 0) --length_;
  }
  void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
  }
  void Erase(std::size_t i) {
    if (i >= length_) return;
    for (std::size_t k = i; k + 1 < length_; ++k) chars_[k] = chars_[k + 1];
    --length_;
  }

  friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> chars_;
  std::size_t length_ = 0;
};

}  // namespace brelix
