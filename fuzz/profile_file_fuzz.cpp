// Fuzzes the reader of ITM's profile files (brelix profile --pfl) with arbitrary bytes, and the
// model over every profile it takes. After each input: either the file is refused with a reason,
// or it holds as many heights as its count of intervals says plus one, at a positive spacing,
// every number finite; and the model then answers with a finite loss or refuses with a reason,
// whatever the heights.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "model/itm/point_to_point.h"
#include "model/itm/profile_text.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;
namespace itm = brelix::itm;

namespace {

// The words of the text apart by commas and white space, counted on their own.
std::size_t Words(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool apart = c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!apart && !in_word) ++words;
    in_word = !apart;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = itm::ParseProfileText(text);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    Require(!error->empty(), "a refused profile says why");
    return 0;
  }
  const itm::ProfileData& p = std::get<itm::ProfileData>(parsed);
  Require(p.heights_m.size() >= 2, "a profile has both ends");
  Require(Words(text) == p.heights_m.size() + 2,
          "every word is the count, the spacing or a height");
  Require(std::isfinite(p.spacing_m) && p.spacing_m > 0.0, "the spacing is positive");
  for (const double h : p.heights_m) Require(std::isfinite(h), "every height is a number");
  // The model over it, for profiles of the sizes files have (it costs their length).
  if (p.heights_m.size() > 20000) return 0;
  auto predicted = itm::PredictPointToPoint({p.spacing_m, p.heights_m}, itm::PathInputs{});
  if (const auto* refusal = std::get_if<itm::Refusal>(&predicted)) {
    Require(!refusal->reason.empty(), "a refused path says why");
    return 0;
  }
  const itm::Prediction& answer = std::get<itm::Prediction>(predicted);
  Require(std::isfinite(answer.basic_loss_dB), "the loss is a number");
  Require(answer.basic_loss_dB >= answer.free_space_loss_dB - 60.0,
          "the loss is not far below free space's");
  return 0;
}
