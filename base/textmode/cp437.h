// Code page 437, the character set of the PC, and Unicode: for screen dumps, terminals and the
// text typed by key scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelix::textmode {

// What the code shows on the PC screen (0x01 ☺, 0x0E ♫, 0xBA ║, 0xDB █); code 0 as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code that shows the character, if any does.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

void AppendUtf8(std::string& out, char32_t character);
std::string Cp437ToUtf8(std::string_view codes);
// Decodes the UTF-8 character at pos and moves pos past it; nullopt (pos unchanged) when the
// bytes there are not well-formed UTF-8 or the text has ended.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

}  // namespace brelix::textmode
