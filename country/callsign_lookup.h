// A callsign to its entity, as the loggers resolve it from the country file: an exact call
// first, then the longest prefix that matches, with the usual portable forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "country/country_file.h"

namespace brelix::country {

// Where a callsign is: its entity with what the matching alias changes of it.
struct ResolvedCall {
  std::string callsign;  // in capitals, as given
  const Entity* entity = nullptr;
  double latitude_deg = 0;   // north positive
  double longitude_deg = 0;  // east positive
  int cq_zone = 0;
  int itu_zone = 0;
  std::string continent;
  double utc_offset_h = 0;  // ISO sign: Germany +1
};

struct CallResolution {
  std::optional<ResolvedCall> call;
  std::string error;  // why there is none: "W1AW/MM: maritime mobile, in no entity"
};

// The index of a country file's aliases. It refers to the file, which must outlive it.
class CallsignIndex {
 public:
  explicit CallsignIndex(const CountryFile& file);

  // Resolves a callsign in either case:
  // - an exact call of the file (`=CALL`), also with its portable suffix ("3D2AG/P");
  // - a portable suffix /P, /M, /A, /B, /QRP, /QRPP, /LH or a call-area digit ("W1AW/4"): the
  //   home call's entity;
  // - /MM (maritime mobile) and /AM (aeronautical mobile): refused, they are in no entity;
  // - a prefix before or after the call ("DL/W1AW", "W1AW/DL", "KH6/W1AW"): the prefix's entity.
  //   The prefix part is the shorter one; of two as long, the one that is a prefix of the file;
  // - otherwise the longest prefix of the file that begins the call.
  // A text of other characters than A-Z, 0-9 and '/', or that matches nothing, is refused.
  CallResolution Resolve(std::string_view callsign) const;

  // Whether `call` (either case) is an exact call of the file.
  bool IsExactCall(std::string_view call) const;

  std::size_t exact_calls() const { return exact_.size(); }
  std::size_t prefixes() const { return prefixes_.size(); }

 private:
  const Alias* Exact(std::string_view call) const;
  const Alias* LongestPrefix(std::string_view call) const;
  ResolvedCall Apply(const Alias& alias, std::string callsign) const;

  const CountryFile& file_;
  std::unordered_map<std::string_view, std::size_t> exact_;     // call -> alias
  std::unordered_map<std::string_view, std::size_t> prefixes_;  // prefix -> alias
  std::size_t longest_prefix_ = 0;
};

}  // namespace brelix::country
