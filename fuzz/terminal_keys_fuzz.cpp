// Fuzzes the terminal key decoder with arbitrary bytes, as a terminal (or a line noise) might
// send them, in a UTF-8 and an 8-bit locale, with a few terminfo sequences learned. After each
// input: the keys are the same whether the bytes come at once, in two parts or one by one;
// nothing waits after the escape delay; no byte gives more than one keystroke.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/key_sequences.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;
using brelix::platform::DecodedKeys;
using brelix::platform::HostKey;
using brelix::platform::KeySequenceDecoder;

namespace {

struct Outcome {
  std::vector<std::uint16_t> keys;
  bool end = false;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Decodes `bytes` in pieces that end at `cuts` (ascending), then lets the escape delay pass.
Outcome Decode(std::string_view bytes, bool utf8, const std::vector<std::size_t>& cuts) {
  KeySequenceDecoder decoder(utf8);
  decoder.AddSequence("\x1B[25~", HostKey::F1, {true, false, false});
  decoder.AddSequence("\x1BOq", HostKey::End, {});
  decoder.AddSequence("\x1B[1;2", HostKey::Home, {});
  DecodedKeys out;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    decoder.Feed(bytes.substr(from, cut - from), out);
    from = cut;
  }
  decoder.Feed(bytes.substr(from), out);
  decoder.Flush(out);
  Require(!decoder.Pending(), "bytes still wait after the escape delay");
  Outcome outcome;
  for (const auto& key : out.keys) {
    outcome.keys.push_back(static_cast<std::uint16_t>(key.character << 8 | key.scan));
  }
  outcome.end = out.end_requested;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::size_t> every;
  for (std::size_t i = 1; i < size; ++i) every.push_back(i);
  for (const bool utf8 : {true, false}) {
    const Outcome whole = Decode(bytes, utf8, {});
    Require(whole.keys.size() <= size, "more keystrokes than bytes");
    if (size > 1) {
      Require(Decode(bytes, utf8, {data[0] % size == 0 ? 1 : data[0] % size}) == whole,
              "two parts decode otherwise than the whole");
      Require(Decode(bytes, utf8, every) == whole, "byte by byte decodes otherwise than the whole");
    }
  }
  return 0;
}
