// A callsign to its entity, as the contest loggers resolve it from the country file: an exact
// call first, then the longest prefix that matches, with the usual portable forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/country/alias_table.h"
#include "model/country/country_file.h"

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

  // Resolves a callsign in either case, as the loggers that read the same file do:
  // - an exact call of the file (`=CALL`) first, as given or with its portable suffixes left
  //   out ("3D2AG/P" where the file lists it so; "EA9CI/6/P" as the file's "EA9CI/6");
  // - the portable suffixes /P, /M, /A, /B, /QRP, /QRPP and /LH left out;
  // - /MM (maritime mobile) and /AM (aeronautical mobile), also before /P: refused, they are in
  //   no entity;
  // - a call-area digit after the call ("UA9ABC/1"): the call in that area ("UA1ABC"), by its
  //   longest prefix; where that call has no prefix of the file, the call's own entity;
  // - a prefix before or after the call ("DL/W1AW", "W1AW/DL", "KH6/W1AW"): the prefix's entity.
  //   The prefix part is the one the file has as a prefix, or else the one shaped as a prefix
  //   (no letter after its last digit); of two alike, the shorter, then the first;
  // - otherwise the longest prefix of the file that begins the call.
  // A text listed under two entities belongs to the DXCC one rather than the one on the WAE list
  // only. A text of other characters than A-Z, 0-9 and '/', or that matches nothing, is refused.
  CallResolution Resolve(std::string_view callsign) const;

  // Whether `call` (either case) is an exact call of the file.
  bool IsExactCall(std::string_view call) const;

  std::size_t exact_calls() const { return exact_.size(); }
  std::size_t prefixes() const { return prefixes_.size(); }

 private:
  const Alias* Exact(std::string_view call) const;
  const Alias* LongestPrefix(std::string_view call) const;
  const Alias* HomeCall(std::string_view call) const;  // exact, else by its longest prefix
  std::string_view PrefixPart(std::string_view first, std::string_view second) const;
  ResolvedCall Apply(const Alias& alias, std::string callsign) const;

  const CountryFile& file_;
  AliasTable exact_;     // call -> alias
  AliasTable prefixes_;  // prefix -> alias
  std::size_t longest_prefix_ = 0;
};

}  // namespace brelix::country
