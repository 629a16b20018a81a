// The forms of `brelix log`'s answer.
#include "commands/log_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "adif/adif_bands.h"
#include "commands/json_text.h"

namespace brelix::commands {
namespace {

// Turns a list of placed QSOs into the four forms the command can give: a summary for reading, one
// JSON object per line, a tab-separated table, and field edits for the log. The four functions
// share no state, and each walks the list in its order. A QSO that is not placed still gets its
// JSON and TSV row, with the reason in the error column; the summary lists it apart and keeps it
// out of the statistics. The small Append helpers add to the caller's string and write their own
// leading separator, so the order of the calls is the order of the output.
constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

// One decimal, as loggers write DISTANCE and ANT_AZ; a heading that rounds to a whole turn is 0.
std::string OneDecimal(double x) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// The test is on the rounded text, not the number: 359.96 prints as "360.0" and becomes "0.0",
// while 359.94 stays "359.9".
std::string HeadingText(double azimuth_deg) {
  std::string text = OneDecimal(azimuth_deg);
  return text == "360.0" ? "0.0" : text;
}

std::string Label(const PlacedQso& q) {
  std::string label = "record " + std::to_string(q.number);
  if (!q.call.empty()) label += " (" + q.call + ")";
  return label;
}

// The bands in the order of frequency, bands the table does not have last.
std::size_t BandRank(const std::string& band) {
  const auto bands = adif::Bands();
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].name == band) return i;
  }
  // One past the last index, so an unknown or empty band sorts after the known ones.
  return bands.size();
}

// Starts with a space because the caller's text ends without one: CALL 2 and GRIDSQUARE 5 give "
// CALL 2, GRIDSQUARE 5", in the map's alphabetical order.
void AppendCounts(const std::map<std::string, std::size_t>& counts, std::string& out) {
  bool first = true;
  for (const auto& [source, count] : counts) {
    out += first ? " " : ", ";
    out += source + " " + std::to_string(count);
    first = false;
  }
}

}  // namespace

std::string LogSummary(std::string_view name, const std::vector<PlacedQso>& qsos) {
  std::size_t placed = 0;
  std::map<std::string, std::size_t> own_sources, other_sources;
  // The rank puts bands in order of frequency; the name beside it keeps unknown bands apart, since
  // they all share one rank. The pointers lead into `qsos`, which must not change while they are
  // in use.
  std::map<std::pair<std::size_t, std::string>, const PlacedQso*> longest_of_band;
  std::map<std::string, std::size_t> continents;
  std::array<std::size_t, 12> sectors{};
  for (const PlacedQso& q : qsos) {
    if (!q.placed()) continue;
    ++placed;
    // This relies on a placed QSO having both its stations.
    ++own_sources[q.own->source];
    ++other_sources[q.other->source];
    // A band seen for the first time gets a null entry here, which the next line fills. The strict
    // comparison there keeps the earlier of two equally long QSOs.
    const PlacedQso*& best = longest_of_band[{BandRank(q.band), q.band}];
    if (best == nullptr || *q.distance_km > *best->distance_km) best = &q;
    if (!q.continent.empty()) ++continents[q.continent];
    if (q.azimuth_deg) {
      // Truncation puts a boundary in the upper sector: 29.9 falls in 0, 30 in 1 and 359.9 in 11.
      // A heading of exactly 360 would give 12 and is counted in sector 0.
      const auto sector = static_cast<std::size_t>(*q.azimuth_deg / 30);
      ++sectors[sector < sectors.size() ? sector : 0];
    }
  }
  std::string out(name);
  out += ": " + std::to_string(qsos.size()) + (qsos.size() == 1 ? " QSO read, " : " QSOs read, ") +
         std::to_string(placed) + " placed, " + std::to_string(qsos.size() - placed) +
         " not placed\n";
  if (placed > 0) {
    out += "Own station from";
    AppendCounts(own_sources, out);
    out += "; the other from";
    AppendCounts(other_sources, out);
    out += '\n';
  }
  if (placed < qsos.size()) {
    out += "Not placed:\n";
    for (const PlacedQso& q : qsos) {
      if (!q.placed()) out += "  " + Label(q) + ": " + q.error + "\n";
    }
  }
  // With nothing placed the tables below would be empty or all zeros, so the summary ends here.
  if (placed == 0) return out;
  out += "Longest QSO per band:\n";
  for (const auto& [band, q] : longest_of_band) {
    char line[160];
    // The string from HeadingText lives until the end of this statement, so its c_str() holds
    // through the call.
    std::snprintf(line, sizeof line, "  %-7s %-12s %9.1f km  az %5s  record %zu\n",
                  band.second.empty() ? "?" : band.second.c_str(), q->call.c_str(), *q->distance_km,
                  q->azimuth_deg ? HeadingText(*q->azimuth_deg).c_str() : "none", q->number);
    out += line;
  }
  out += "QSOs per continent:";
  for (std::string_view continent : kContinents) {
    const auto it = continents.find(std::string(continent));
    out += "  " + std::string(continent) + " " +
           std::to_string(it == continents.end() ? 0 : it->second);
  }
  // Counts continents logged under a name outside the fixed list. QSOs with no continent at all
  // were left out above, so the line can add up to less than the number placed.
  std::size_t unknown = 0;
  for (const auto& [continent, count] : continents) {
    bool known = false;
    for (std::string_view k : kContinents) known = known || continent == k;
    if (!known) unknown += count;
  }
  if (unknown > 0) out += "  other " + std::to_string(unknown);
  // The two escaped bytes are the degree sign in UTF-8. The space after them ends the escape; a
  // hex digit there would be read as part of it.
  out += "\nQSOs per 30\xC2\xB0 of heading:\n";
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    char line[64];
    // QSOs without a heading are in no sector, so these counts too can add up to less than the
    // number placed.
    std::snprintf(line, sizeof line, "  %3zu-%3zu  %zu\n", i * 30, i * 30 + 30, sectors[i]);
    out += line;
  }
  return out;
}

namespace {

// The name goes in unescaped, so it must be plain text, and the leading comma means another member
// must come before it.
void AppendJsonStation(std::string_view name, const std::optional<QsoStation>& s,
                       std::string& out) {
  out += ",\"";
  out += name;
  out += "\":";
  if (!s) {
    out += "null";
    return;
  }
  out += "{\"lat\":";
  AppendJsonNumber(static_cast<double>(s->where.latitude_deg), out);
  out += ",\"lon\":";
  AppendJsonNumber(static_cast<double>(s->where.longitude_deg), out);
  out += ",\"locator\":";
  AppendJsonString(QsoLocator(*s), out);
  out += ",\"source\":";
  AppendJsonString(s->source, out);
  out += '}';
}

void AppendJsonText(std::string_view name, std::string_view text, std::string& out) {
  out += ",\"";
  out += name;
  out += "\":";
  // Empty text means that the value is not known, so it becomes null and not "".
  if (text.empty()) {
    out += "null";
  } else {
    AppendJsonString(text, out);
  }
}

void AppendJsonInteger(std::string_view name, std::optional<int> value, std::string& out) {
  out += ",\"";
  out += name;
  out += "\":";
  out += value ? std::to_string(*value) : "null";
}

}  // namespace

std::string LogJson(const std::vector<PlacedQso>& qsos) {
  std::string out;
  for (const PlacedQso& q : qsos) {
    out += "{\"record\":" + std::to_string(q.number);
    AppendJsonText("call", q.call, out);
    AppendJsonText("band", q.band, out);
    AppendJsonStation("from", q.own, out);
    AppendJsonStation("to", q.other, out);
    out += ",\"distance_km\":";
    AppendJsonNumber(q.distance_km, out);
    out += ",\"azimuth_deg\":";
    AppendJsonNumber(q.azimuth_deg, out);
    // A null `c` makes the four country fields null. The zones are wrapped in optionals for this,
    // so that a missing country does not read as zone 0.
    const QsoCountry* c = q.country ? &*q.country : nullptr;
    AppendJsonText("country", c ? c->country : std::string(), out);
    AppendJsonInteger("dxcc", c ? c->dxcc : std::nullopt, out);
    AppendJsonInteger("cqz", c ? std::optional<int>(c->cq_zone) : std::nullopt, out);
    AppendJsonInteger("ituz", c ? std::optional<int>(c->itu_zone) : std::nullopt, out);
    AppendJsonText("cont", q.continent, out);
    AppendJsonText("error", q.error, out);
    out += "}\n";
  }
  return out;
}

namespace {

void AppendTsvText(std::string_view text, std::string& out) {
  out += '\t';
  // A tab or line break inside a value would shift the columns or split the row, so each becomes a
  // space.
  for (char c : text) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void AppendTsvNumber(const std::optional<double>& x, std::string& out) {
  out += '\t';
  // The tab is already written, so a missing or non-finite number leaves an empty cell and the
  // later columns stay in place.
  if (x && std::isfinite(*x)) AppendJsonNumber(*x, out);
}

void AppendTsvStation(const std::optional<QsoStation>& s, std::string& out) {
  if (!s) {
    // Four empty cells, one for each column that a station fills: latitude, longitude, locator and
    // source.
    out += "\t\t\t\t";
    return;
  }
  AppendTsvNumber(static_cast<double>(s->where.latitude_deg), out);
  AppendTsvNumber(static_cast<double>(s->where.longitude_deg), out);
  AppendTsvText(QsoLocator(*s), out);
  AppendTsvText(s->source, out);
}

}  // namespace

// The calls in the loop must follow the header's 19 columns one for one; a column added to one
// needs its cell in the other.
std::string LogTsv(const std::vector<PlacedQso>& qsos) {
  std::string out =
      "record\tcall\tband\tfrom_lat\tfrom_lon\tfrom_locator\tfrom_source\tto_lat\tto_lon\t"
      "to_locator\tto_source\tdistance_km\tazimuth_deg\tcountry\tdxcc\tcqz\tituz\tcont\terror\n";
  for (const PlacedQso& q : qsos) {
    out += std::to_string(q.number);
    AppendTsvText(q.call, out);
    AppendTsvText(q.band, out);
    AppendTsvStation(q.own, out);
    AppendTsvStation(q.other, out);
    AppendTsvNumber(q.distance_km, out);
    AppendTsvNumber(q.azimuth_deg, out);
    const QsoCountry* c = q.country ? &*q.country : nullptr;
    AppendTsvText(c ? c->country : std::string(), out);
    AppendTsvText(c && c->dxcc ? std::to_string(*c->dxcc) : std::string(), out);
    AppendTsvText(c ? std::to_string(c->cq_zone) : std::string(), out);
    AppendTsvText(c ? std::to_string(c->itu_zone) : std::string(), out);
    AppendTsvText(q.continent, out);
    AppendTsvText(q.error, out);
    out += '\n';
  }
  return out;
}

std::vector<adif::RecordEdit> LogEdits(const std::vector<PlacedQso>& qsos) {
  std::vector<adif::RecordEdit> edits;
  for (const PlacedQso& q : qsos) {
    adif::RecordEdit edit;
    // The index from 0, not the `number` from 1 that the reports show.
    edit.record = q.record;
    if (q.placed()) {
      edit.fields.push_back({"DISTANCE", OneDecimal(*q.distance_km)});
      if (q.azimuth_deg) edit.fields.push_back({"ANT_AZ", HeadingText(*q.azimuth_deg)});
    }
    // Independent of placing: a QSO that could not be placed still gets its country fields. An
    // entity without a name or number adds only its zones and continent.
    if (q.country) {
      if (!q.country->country.empty()) edit.fields.push_back({"COUNTRY", q.country->country});
      if (q.country->dxcc) edit.fields.push_back({"DXCC", std::to_string(*q.country->dxcc)});
      edit.fields.push_back({"CQZ", std::to_string(q.country->cq_zone)});
      edit.fields.push_back({"ITUZ", std::to_string(q.country->itu_zone)});
      // Takes the country file's continent, not q.continent, which prefers the one already logged.
      edit.fields.push_back({"CONT", q.country->continent});
    }
    // A record with nothing to add gets no edit, so the result can be shorter than `qsos`.
    if (!edit.fields.empty()) edits.push_back(std::move(edit));
  }
  return edits;
}

}  // namespace brelix::commands
