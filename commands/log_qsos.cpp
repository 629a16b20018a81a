// Placing a QSO: a position the log gives (a locator, or ADIF's Location), else for the own
// station --from and for the other its call through the country file; then the path.
#include "commands/log_qsos.h"

#include <cmath>

#include "adif/adif_bands.h"
#include "adif/adif_location.h"
#include "commands/geodesic_wgs84.h"
#include "commands/heading_number.h"
#include "commands/position_text.h"

namespace brelix::commands {
namespace {

// Turns the records of a log into placed QSOs, one for each record and in the same order.
// PlaceQsos looks up the call, then reads the positions the log gives, which go before --from and
// before the call's own position, and has Measure work out the path between the two stations. A
// record that cannot be placed keeps its row, with the reason in `error` and no path measured.
// PlaceLog does the same from raw bytes and gathers the reader's problems as well. Capitals are
// made of ASCII letters only, whatever the locale.
std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Line ends are cut at the back only. A value of nothing but blanks comes out empty, and so counts
// as not given in the code below.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

QsoStation StationAt(const Position& where, std::string source) {
  return {where, std::move(source)};
}

// The positions of the texts read last: a log repeats its own station's locator in every QSO
// and its calls many times.
class RecentPositions {
 public:
  // Remembers one text only. The reference is to the member, so the next Read of another text
  // changes what it shows.
  const PositionReading& Read(const std::string& text) {
    // has_ makes the very first Read go through ReadPosition even for an empty text, which would
    // equal the empty text_.
    if (!has_ || text != text_) {
      reading_ = ReadPosition(text);
      text_ = text;
      has_ = true;
    }
    return reading_;
  }

 private:
  bool has_ = false;
  std::string text_;
  PositionReading reading_;
};

// A station from the log's fields: LAT/LON (ADIF's Location) first, the most precise, then the
// locator. Empty with the reason in `why` when neither is given or reads.
std::optional<QsoStation> LoggedStation(const adif::Record& record, std::string_view prefix,
                                        RecentPositions& recent, std::string& why) {
  const std::string lat_name = std::string(prefix) + "LAT", lon_name = std::string(prefix) + "LON";
  const std::string lat_text = Trimmed(record.Value(lat_name));
  const std::string lon_text = Trimmed(record.Value(lon_name));
  if (!lat_text.empty() || !lon_text.empty()) {
    const auto lat = adif::ReadLocation(lat_text), lon = adif::ReadLocation(lon_text);
    // Clearing bit 0x20 makes a small ASCII letter a capital (e, 0x65, becomes E, 0x45). The first
    // letter tells the axis, so an E or W value in LAT is refused here, as is an N or S value in
    // LON.
    const bool lat_ok = lat && (lat_text[0] & ~0x20) != 'E' && (lat_text[0] & ~0x20) != 'W';
    const bool lon_ok = lon && (lon_text[0] & ~0x20) != 'N' && (lon_text[0] & ~0x20) != 'S';
    if (lat_ok && lon_ok) {
      return StationAt(PositionOfDegrees(*lat, *lon), lat_name + "/" + lon_name);
    }
    // Not final: the locator is still tried, and this reason counts only if that gives no station
    // either.
    why = lat_name + "/" + lon_name + " \"" + lat_text + "\" \"" + lon_text +
          "\": not ADIF's XDDD MM.MMM";
  }
  const std::string grid_name = std::string(prefix) + "GRIDSQUARE";
  const std::string grid = Trimmed(record.Value(grid_name));
  if (!grid.empty()) {
    const PositionReading& reading = recent.Read(grid);
    // ReadPosition takes LAT,LON as well, so a filled `locator` is asked for too: the field has to
    // hold a locator, not just any position.
    if (reading.position && !reading.locator.empty()) {
      return StationAt(*reading.position, grid_name);
    }
    if (why.empty()) why = grid_name + " \"" + grid + "\": not a locator";
  }
  return std::nullopt;
}

// A BAND that the table knows wins and is given in the table's spelling. Any other, or none, falls
// back to FREQ, which ADIF gives in MHz; empty when that names no band either.
std::string BandOf(const adif::Record& record) {
  const std::string band = Trimmed(record.Value("BAND"));
  if (const adif::Band* named = adif::BandNamed(band)) return std::string(named->name);
  const std::string freq = Trimmed(record.Value("FREQ"));
  if (!freq.empty()) {
    if (const auto number = MenuDecimalNumber(freq)) {
      if (const adif::Band* of = adif::BandOfFrequency(static_cast<double>(*number))) {
        return std::string(of->name);
      }
    }
  }
  return {};
}

// Needs both qso.own and qso.other; PlaceQsos calls it only after it has checked the two.
void Measure(PlacedQso& qso, bool wgs84) {
  const Position& a = qso.own->where;
  const Position& b = qso.other->where;
  if (wgs84) {
    if (const auto geodesic = Wgs84Inverse(a, b)) {
      qso.distance_km = geodesic->distance_km;
      // Between equal points no heading has a meaning, so a distance of 0 stands without an
      // azimuth.
      if (geodesic->distance_km > 0) qso.azimuth_deg = geodesic->azimuth_deg;
    }
    return;
  }
  const MenuPath path = MenuPathBetween(a, b, PathInputs{});
  if (path.has_direction) {
    qso.distance_km = path.distance_km;
    qso.azimuth_deg = HeadingNumber_deg(path.azimuth_deg);
  } else {
    // Without a direction the distance still follows from the central angle times the radius, and
    // the azimuth is left unset.
    qso.distance_km = static_cast<double>(path.central_angle_rad * MenuEarthRadius());
  }
}

}  // namespace

std::vector<PlacedQso> PlaceQsos(const adif::LogReading& reading, const LogPlacing& placing,
                                 CountryData& countries) {
  std::vector<PlacedQso> qsos;
  qsos.reserve(reading.records.size());
  // One for each side: own and other locators take turns within a record, and a single shared
  // entry would be replaced at almost every read.
  RecentPositions own_grids, other_grids;
  for (std::size_t i = 0; i < reading.records.size(); ++i) {
    const adif::Record& record = reading.records[i];
    // Added before any check, so that qsos[i] belongs to records[i] even where the loop goes on
    // early.
    PlacedQso& qso = qsos.emplace_back();
    qso.record = i;
    qso.number = record.number;
    qso.call = Capitals(Trimmed(record.Value("CALL")));
    if (!record.problem.empty()) {
      // The reader names the record; the QSO's number says it already.
      const std::string named = "record " + std::to_string(record.number) + ": ";
      qso.error =
          record.problem.starts_with(named) ? record.problem.substr(named.size()) : record.problem;
      continue;
    }
    qso.band = BandOf(record);
    std::string call_error;
    if (!qso.call.empty()) {
      // Looked up even when the log gives a position, because the country, the zones and the
      // continent come from here too.
      const CallStationReading resolved = countries.Resolve(qso.call);
      if (resolved.station) {
        const country::ResolvedCall& c = resolved.station->call;
        QsoCountry country;
        if (!c.entity->wae_only) {
          country.country = c.entity->name;
          country.dxcc = c.entity->adif;
        }
        country.cq_zone = c.cq_zone;
        country.itu_zone = c.itu_zone;
        country.continent = c.continent;
        qso.country = country;
        // Stands only until a position from the log itself, read below, replaces it.
        qso.other = StationAt(resolved.station->position, "CALL");
      } else {
        // The resolver's reason names the call itself ("W1AW/MM: maritime mobile, ...").
        call_error = resolved.error.starts_with(qso.call + ":")
                         ? "CALL " + resolved.error
                         : "CALL " + qso.call + ": " + resolved.error;
      }
    }
    const std::string logged_continent = Capitals(Trimmed(record.Value("CONT")));
    qso.continent = !logged_continent.empty() ? logged_continent
                    : qso.country             ? qso.country->continent
                                              : std::string();
    std::string own_why, other_why;
    qso.own = LoggedStation(record, "MY_", own_grids, own_why);
    if (!qso.own && placing.from) qso.own = StationAt(*placing.from, "--from");
    if (auto logged = LoggedStation(record, "", other_grids, other_why)) {
      qso.other = std::move(logged);
    }
    if (!qso.own) {
      qso.error = "no own station: " +
                  (own_why.empty() ? std::string("no MY_GRIDSQUARE or MY_LAT/MY_LON") : own_why) +
                  ", and no --from";
      continue;
    }
    // With a CALL given, call_error is sure to be filled here: a call that resolved would have set
    // qso.other.
    if (!qso.other) {
      std::string why = other_why.empty() ? std::string("no GRIDSQUARE or LAT/LON") : other_why;
      why += qso.call.empty() ? std::string(", and no CALL") : ", and " + call_error;
      qso.error = "no position of the other station: " + why;
      continue;
    }
    Measure(qso, placing.wgs84);
  }
  return qsos;
}

// Made from the position, not from the logged text, so a longer locator in the log comes back as
// the Menu's six characters.
std::string QsoLocator(const QsoStation& station) {
  return MenuLocatorOf(station.where);
}

// The place in the order of adif::Bands(). An unknown or empty band gets bands.size(), which sorts
// it after the known ones.
std::size_t BandOrder(std::string_view band) {
  const auto bands = adif::Bands();
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].name == band) return i;
  }
  return bands.size();
}

// `problems` is replaced, not added to: first the problems of the log as a whole, then those of
// its records in order. The broken records still get their rows in the result.
std::vector<PlacedQso> PlaceLog(std::string_view bytes, const LogPlacing& placing,
                                CountryData& countries, std::vector<std::string>& problems) {
  const adif::LogReading reading = adif::ReadLog(bytes);
  problems = reading.problems;
  for (const adif::Record& record : reading.records) {
    if (!record.problem.empty()) problems.push_back(record.problem);
  }
  return PlaceQsos(reading, placing, countries);
}

}  // namespace brelix::commands
