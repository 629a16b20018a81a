// The character classes of typed and stored texts: code page 437 bytes, of which only the ASCII
// letters have cases, whatever the host's locale.
#pragma once

namespace brelix::menu {

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace brelix::menu
