// Code page 437, the character set of the screen, against Unicode: what a host shows for each
// character code and which character code a typed character is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::platform {

// The Unicode character that shows the glyph of a code page 437 character code. The codes
// 0x00..0x1F and 0x7F give their glyphs (0x0E a musical note, 0x18 an arrow up, ...), never a
// control character; 0x00 gives a blank.
char32_t Cp437ToUnicode(std::uint8_t code);

// The character code that a typed Unicode character has in code page 437, for the characters a
// keyboard types: printable ASCII and the characters of 0x80..0xFF. None for the rest
// (control characters, the glyphs of 0x00..0x1F and characters outside the code page).
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// The characters of a UTF-8 text; a malformed sequence gives U+FFFD and decoding goes on.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// The UTF-8 form of one character.
std::string EncodeUtf8(char32_t character);

}  // namespace brelix::platform
