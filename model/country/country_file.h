// The country file that amateur loggers share (cty.dat, kept by AD1C): the DXCC entities, and
// the entities of the WAE list, each with its zones, position and the prefixes and calls that
// belong to it. A reader of the text only: the caller brings the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::country {

// One entity of the file. The file holds longitudes positive to the west and UTC offsets
// positive to the west as well; these fields hold both the other way round, as ISO 6709 and
// ISO 8601 do.
struct Entity {
  std::string name;            // "Fed. Rep. of Germany"
  int cq_zone = 0;             // 1 to 40
  int itu_zone = 0;            // 1 to 90
  std::string continent;       // AF, AN, AS, EU, NA, OC or SA
  double latitude_deg = 0;     // [-90, 90], north positive
  double longitude_deg = 0;    // [-180, 180], east positive
  double utc_offset_h = 0;     // local time minus UTC, in hours: Germany +1
  std::string primary_prefix;  // "DL", without the WAE mark
  bool wae_only = false;       // on the WAE list only (the file marks its prefix with '*')
  std::optional<int> adif;     // the ADIF entity number, from cty.csv where it was read
};

// What an alias changes of its entity's zones, position, continent or offset, whole.
struct AliasChanges {
  std::optional<int> cq_zone;
  std::optional<int> itu_zone;
  std::optional<double> latitude_deg;   // north positive
  std::optional<double> longitude_deg;  // east positive
  std::optional<std::string> continent;
  std::optional<double> utc_offset_h;  // ISO sign, as Entity's
};

// A prefix, or with `exact_call` one whole callsign, that belongs to an entity. Half the
// aliases change a zone, which they hold; few change more, and that is kept apart
// (CountryFile::ChangesOf gives all of it), so that an alias is small.
struct Alias {
  std::string_view text;  // in capitals, without its marks: "DL", "3D2AG/P"; in the file's texts
  bool exact_call = false;
  std::uint8_t cq_zone = 0;   // the zone it puts the call in; 0 where it keeps the entity's
  std::uint8_t itu_zone = 0;  // the same
  std::uint32_t changes = kNoChanges;  // its other changes: an index into CountryFile::changes
  std::size_t entity = 0;              // index into CountryFile::entities
  static constexpr std::uint32_t kNoChanges = UINT32_MAX;
};

struct CountryFile {
  std::vector<Entity> entities;  // in the file's order
  std::vector<Alias> aliases;    // in the file's order, each naming its entity
  // The changes of position, continent or offset of the few aliases that have them (zones
  // left out: the aliases hold those).
  std::vector<AliasChanges> changes;
  // The aliases' texts, one after another in one block that copies of the file share.
  std::shared_ptr<const std::string> texts;
  AliasChanges ChangesOf(const Alias& alias) const;
};

// The file read, or the first line that could not be read and why ("line 12: ...").
struct CountryFileReading {
  std::optional<CountryFile> file;
  std::string error;
};

// Reads cty.dat's text. Line ends may be LF or CR LF. A file with no entity, a record cut short
// (a truncated download) or a field out of its range is refused with the line it is on.
CountryFileReading ReadCountryFile(std::string_view text);

// Adds the ADIF entity numbers of cty.csv (one line an entity: primary prefix, name, ADIF
// number, ...) to the entities of `file` with the same primary prefix, WAE mark included. Lines
// that do not read are passed over: the numbers are an extra.
void AddAdifNumbers(std::string_view csv_text, CountryFile& file);

}  // namespace brelix::country
