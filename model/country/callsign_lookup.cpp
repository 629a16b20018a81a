// Callsigns resolved through the country file's aliases, by the rules of the loggers that read
// the same file.
#include "model/country/callsign_lookup.h"

#include <algorithm>
#include <array>
#include <vector>

namespace brelix::country {

namespace {

// Suffixes of a station away from home that leave the call where it is.
constexpr std::array<std::string_view, 7> kPortableSuffixes = {"P",   "M",    "A", "B",
                                                               "QRP", "QRPP", "LH"};

bool IsPortableSuffix(std::string_view part) {
  return std::find(kPortableSuffixes.begin(), kPortableSuffixes.end(), part) !=
         kPortableSuffixes.end();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAreaDigit(std::string_view part) {
  return part.size() == 1 && IsDigit(part[0]);
}

std::vector<std::string_view> Parts(std::string_view call) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t slash = call.find('/');
    parts.push_back(call.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    call.remove_prefix(slash + 1);
  }
}

// The call moved to another call area: its last digit, the one before its suffix, replaced
// ("UA9ABC" to area 1 is "UA1ABC"). Empty for a call without a digit.
std::string InCallArea(std::string_view home, char area) {
  const std::size_t digit = home.find_last_of("0123456789");
  if (digit == std::string_view::npos) return {};
  std::string moved(home);
  moved[digit] = area;
  return moved;
}

// Whether `part` has the shape of a prefix rather than a call: no letter after its last digit
// ("DL", "KH6", "VE3", but not "W1AW").
bool HasPrefixShape(std::string_view part) {
  const std::size_t digit = part.find_last_of("0123456789");
  if (digit == std::string_view::npos) return true;
  return digit + 1 == part.size();
}

}  // namespace

namespace {

std::size_t ExactCalls(const CountryFile& file) {
  std::size_t count = 0;
  for (const Alias& a : file.aliases) count += a.exact_call ? 1 : 0;
  return count;
}

}  // namespace

CallsignIndex::CallsignIndex(const CountryFile& file)
    : file_(file),
      exact_(file.aliases, ExactCalls(file)),
      prefixes_(file.aliases, file.aliases.size() - ExactCalls(file)) {
  for (std::size_t i = 0; i < file.aliases.size(); ++i) {
    const Alias& a = file.aliases[i];
    std::size_t& kept = (a.exact_call ? exact_ : prefixes_).Add(i);
    // A text listed under two entities (4U1A under Vienna Intl Ctr and Austria) belongs to the
    // DXCC entity, not to the one on the WAE list only; of two alike, the first in the file.
    if (kept != i && file.entities[file.aliases[kept].entity].wae_only &&
        !file.entities[a.entity].wae_only) {
      kept = i;
    }
    if (!a.exact_call) longest_prefix_ = std::max(longest_prefix_, a.text.size());
  }
}

const Alias* CallsignIndex::Exact(std::string_view call) const {
  const std::size_t found = exact_.Find(call);
  return found == AliasTable::kNone ? nullptr : &file_.aliases[found];
}

bool CallsignIndex::IsExactCall(std::string_view call) const {
  std::string capitals(call);
  for (char& c : capitals) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return Exact(capitals) != nullptr;
}

const Alias* CallsignIndex::LongestPrefix(std::string_view call) const {
  for (std::size_t n = std::min(call.size(), longest_prefix_); n > 0; --n) {
    const std::size_t found = prefixes_.Find(call.substr(0, n));
    if (found != AliasTable::kNone) return &file_.aliases[found];
  }
  return nullptr;
}

const Alias* CallsignIndex::HomeCall(std::string_view call) const {
  if (const Alias* a = Exact(call)) return a;
  return LongestPrefix(call);
}

std::string_view CallsignIndex::PrefixPart(std::string_view first, std::string_view second) const {
  const auto likeness = [this](std::string_view part) {
    if (prefixes_.Find(part) != AliasTable::kNone) return 2;
    return HasPrefixShape(part) ? 1 : 0;
  };
  const int a = likeness(first), b = likeness(second);
  if (a != b) return a > b ? first : second;
  return second.size() < first.size() ? second : first;
}

ResolvedCall CallsignIndex::Apply(const Alias& alias, std::string callsign) const {
  const Entity& e = file_.entities[alias.entity];
  const AliasChanges changes = file_.ChangesOf(alias);
  ResolvedCall r;
  r.callsign = std::move(callsign);
  r.entity = &e;
  r.latitude_deg = changes.latitude_deg.value_or(e.latitude_deg);
  r.longitude_deg = changes.longitude_deg.value_or(e.longitude_deg);
  r.cq_zone = changes.cq_zone.value_or(e.cq_zone);
  r.itu_zone = changes.itu_zone.value_or(e.itu_zone);
  r.continent = changes.continent.value_or(e.continent);
  r.utc_offset_h = changes.utc_offset_h.value_or(e.utc_offset_h);
  return r;
}

CallResolution CallsignIndex::Resolve(std::string_view text) const {
  std::string call;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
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
  const auto found = [&](const Alias& a) { return CallResolution{Apply(a, call), {}}; };
  if (call.empty()) return refuse("an empty callsign");
  if (const Alias* a = Exact(call)) return found(*a);

  std::vector<std::string_view> parts = Parts(call);
  for (std::string_view part : parts) {
    if (part.empty()) return refuse("not a callsign (an empty part between '/')");
  }
  // The portable suffixes go first, from the end; what is left may be an exact call of the file
  // ("EA9CI/6/P" is "EA9CI/6").
  std::string_view rest = call;
  while (parts.size() > 1 && IsPortableSuffix(parts.back())) {
    rest.remove_suffix(parts.back().size() + 1);
    parts.pop_back();
    if (const Alias* a = Exact(rest)) return found(*a);
  }
  // With a prefix before the call, the prefix decides; an area digit after both says nothing more.
  if (parts.size() == 3 && IsAreaDigit(parts[2])) {
    rest.remove_suffix(2);
    parts.pop_back();
    if (const Alias* a = Exact(rest)) return found(*a);
  }
  // A maritime or aeronautical mobile is in no entity, also before /P ("W1AW/MM/P"); before the
  // call, MM and AM are prefixes of Scotland and Spain.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "MM") return refuse("maritime mobile, in no entity");
    if (parts[i] == "AM") return refuse("aeronautical mobile, in no entity");
  }
  if (parts.size() > 2) return refuse("not a callsign (more than a prefix, a call and a suffix)");

  const Alias* alias = nullptr;
  if (parts.size() == 1) {
    alias = LongestPrefix(parts[0]);
  } else if (IsAreaDigit(parts[1])) {
    // The call in another call area: "K1ABC/0" is where "K0ABC" is. Where the moved call has no
    // prefix of the file (a digit that is no call area, as in "3D2AG"), the call stays home.
    const std::string moved = InCallArea(parts[0], parts[1][0]);
    alias = moved.empty() ? nullptr : LongestPrefix(moved);
    if (alias == nullptr) alias = HomeCall(parts[0]);
  } else {
    alias = LongestPrefix(PrefixPart(parts[0], parts[1]));
  }
  if (alias != nullptr) return found(*alias);
  return refuse("no entity of the country file has this prefix");
}

}  // namespace brelix::country
