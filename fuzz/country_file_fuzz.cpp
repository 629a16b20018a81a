// Fuzzes the country file's reader with arbitrary bytes as cty.dat, then resolves callsigns
// taken from the input. After each input: a file is read or refused with a line number; a file
// read has every entity and alias within its ranges and every alias names an entity; every
// prefix and exact call of the file resolves, to an entity of the file; a refusal says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/country/callsign_lookup.h"
#include "model/country/country_file.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;

namespace {

bool InRanges(const brelix::country::Entity& e) {
  return e.cq_zone >= 1 && e.cq_zone <= 40 && e.itu_zone >= 1 && e.itu_zone <= 90 &&
         e.latitude_deg >= -90 && e.latitude_deg <= 90 && e.longitude_deg >= -180 &&
         e.longitude_deg <= 180 && e.utc_offset_h >= -24 && e.utc_offset_h <= 24 &&
         !e.name.empty() && !e.primary_prefix.empty() && e.continent.size() == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto reading = brelix::country::ReadCountryFile(text);
  if (!reading.file) {
    Require(!reading.error.empty(), "a refused file without a reason");
    Require(reading.error.starts_with("line ") || reading.error == "no entity in the file",
            "a refusal that names no line");
    return 0;
  }
  const auto& file = *reading.file;
  Require(!file.entities.empty(), "a file read without an entity");
  for (const auto& e : file.entities) Require(InRanges(e), "an entity outside its ranges");
  for (const auto& a : file.aliases) {
    Require(a.entity < file.entities.size(), "an alias of no entity");
    Require(!a.text.empty(), "an empty alias");
  }
  const brelix::country::CallsignIndex index(file);
  for (const auto& a : file.aliases) {
    const auto r = index.Resolve(a.text);
    if (!r.call) {
      // Only a text that is no callsign by itself may fail: "/MM" forms or empty parts.
      Require(!r.error.empty(), "a refused callsign without a reason");
      Require(a.text.find('/') != std::string::npos, "a plain prefix of the file did not resolve");
      continue;
    }
    Require(r.call->entity >= file.entities.data() &&
                r.call->entity < file.entities.data() + file.entities.size(),
            "a callsign resolved outside the file");
  }
  // The input's last line as a callsign: any bytes resolve or are refused, with a reason.
  const std::size_t last_line = text.rfind('\n');
  const auto r =
      index.Resolve(last_line == std::string_view::npos ? text : text.substr(last_line + 1));
  Require(r.call.has_value() != !r.error.empty(), "a resolution both found and refused");
  return 0;
}
