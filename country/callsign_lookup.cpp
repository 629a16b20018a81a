// Callsigns resolved through the country file's aliases.
#include "country/callsign_lookup.h"

#include <algorithm>
#include <array>
#include <vector>

namespace brelix::country {

namespace {

// Suffixes of a station away from home that leave the home call's entity.
constexpr std::array<std::string_view, 7> kPortableSuffixes = {"P",   "M",    "A", "B",
                                                               "QRP", "QRPP", "LH"};

// The comparison is with capitals only, which holds because Resolve has put the text in capitals
// first. The digit rule drops the "4" of "W1AW/4", so the call resolves as "W1AW".
bool IsPortableSuffix(std::string_view part) {
  if (part.size() == 1 && part[0] >= '0' && part[0] <= '9') return true;  // a call area
  return std::find(kPortableSuffixes.begin(), kPortableSuffixes.end(), part) !=
         kPortableSuffixes.end();
}

// An empty part is kept, so "W1AW/" gives "W1AW" and "", and Resolve can refuse it. The result has
// at least one part, which front() and back() in Resolve rely on. The parts are views into `call`
// and must not outlive it.
std::vector<std::string_view> Parts(std::string_view call) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t slash = call.find('/');
    parts.push_back(call.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    call.remove_prefix(slash + 1);
  }
}

}  // namespace

// The keys of both maps are views of the aliases' own texts, so the file's alias list must not
// change while the index is in use.
CallsignIndex::CallsignIndex(const CountryFile& file) : file_(file) {
  exact_.reserve(file.aliases.size());
  prefixes_.reserve(file.aliases.size() / 4);
  for (std::size_t i = 0; i < file.aliases.size(); ++i) {
    const Alias& a = file.aliases[i];
    // The first of two equal aliases counts, as in the file's order.
    if (a.exact_call) {
      exact_.emplace(a.text, i);
    } else {
      prefixes_.emplace(a.text, i);
      // Exact calls are left out, since this length only bounds the search in LongestPrefix.
      longest_prefix_ = std::max(longest_prefix_, a.text.size());
    }
  }
}

const Alias* CallsignIndex::Exact(std::string_view call) const {
  const auto found = exact_.find(call);
  return found == exact_.end() ? nullptr : &file_.aliases[found->second];
}

bool CallsignIndex::IsExactCall(std::string_view call) const {
  std::string capitals(call);
  for (char& c : capitals) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return Exact(capitals) != nullptr;
}

// With "DL" in the file and a longest prefix of 4, "DL1ABC" is tried as "DL1A", "DL1", then "DL",
// which matches. An empty text gives null.
const Alias* CallsignIndex::LongestPrefix(std::string_view call) const {
  for (std::size_t n = std::min(call.size(), longest_prefix_); n > 0; --n) {
    const auto found = prefixes_.find(call.substr(0, n));
    if (found != prefixes_.end()) return &file_.aliases[found->second];
  }
  return nullptr;
}

// Each field falls back to the entity's value on its own, so an alias that changes only the CQ
// zone keeps the entity's position. The result points into the file's entities.
ResolvedCall CallsignIndex::Apply(const Alias& alias, std::string callsign) const {
  const Entity& e = file_.entities[alias.entity];
  ResolvedCall r;
  r.callsign = std::move(callsign);
  r.entity = &e;
  r.latitude_deg = alias.latitude_deg.value_or(e.latitude_deg);
  r.longitude_deg = alias.longitude_deg.value_or(e.longitude_deg);
  r.cq_zone = alias.cq_zone.value_or(e.cq_zone);
  r.itu_zone = alias.itu_zone.value_or(e.itu_zone);
  r.continent = alias.continent.value_or(e.continent);
  r.utc_offset_h = alias.utc_offset_h.value_or(e.utc_offset_h);
  return r;
}

CallResolution CallsignIndex::Resolve(std::string_view text) const {
  std::string call;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
    // The size is tested before the character is added, so 20 characters pass and the 21st is
    // refused.
    if (!ok || call.size() == 20) {
      std::string why = "\"";
      why.append(text).append("\": not a callsign (up to 20 letters, digits and '/')");
      return {std::nullopt, std::move(why)};
    }
    call.push_back(c);
  }
  const auto refuse = [&](std::string_view why) {
    return CallResolution{std::nullopt, call + ": " + std::string(why)};
  };
  if (call.empty()) return refuse("an empty callsign");
  // The whole text is looked up before any suffix is judged, so a call the file lists with its
  // suffix keeps its own entry, even one ending in /MM.
  if (const Alias* a = Exact(call)) return {Apply(*a, call), {}};

  std::vector<std::string_view> parts = Parts(call);
  for (std::string_view part : parts) {
    if (part.empty()) return refuse("not a callsign (an empty part between '/')");
  }
  const std::string_view last = parts.back();
  if (parts.size() > 1 && last == "MM") return refuse("maritime mobile, in no entity");
  if (parts.size() > 1 && last == "AM") return refuse("aeronautical mobile, in no entity");
  while (parts.size() > 1 && IsPortableSuffix(parts.back())) parts.pop_back();
  // Suffixes are gone by now and do not count: "KH6/W1AW/P" has two parts left and goes on,
  // "DL/W1AW/KH6" has three and is refused.
  if (parts.size() > 2) return refuse("not a callsign (more than a prefix, a call and a suffix)");

  std::string_view home = parts.front();
  if (parts.size() == 2) {
    // The call itself may be in the file exactly ("3D2AG/P" is, "3D2AG" alone may be too).
    const std::string joined = std::string(parts[0]) + "/" + std::string(parts[1]);
    // The match is made without the dropped suffixes, but the result carries `call`, the full text
    // in capitals.
    if (const Alias* a = Exact(joined)) return {Apply(*a, call), {}};
    const std::string_view first = parts[0], second = parts[1];
    if (first.size() != second.size()) {
      home = first.size() < second.size() ? first : second;
    } else {
      // The second part is taken only when it alone is a prefix of the file; when both or neither
      // are, the first stands.
      home = prefixes_.contains(second) && !prefixes_.contains(first) ? second : first;
    }
  } else if (const Alias* a = Exact(home)) {
    return {Apply(*a, call), {}};
  }
  if (const Alias* a = LongestPrefix(home)) return {Apply(*a, call), {}};
  return refuse("no entity of the country file has this prefix");
}

}  // namespace brelix::country
