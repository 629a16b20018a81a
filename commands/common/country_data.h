// The country file for the commands: found (--cty, the system's copy, the copy in the data
// folder), read once on first use, and callsigns resolved to positions with it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "commands/common/menu_numbers.h"
#include "model/country/callsign_lookup.h"
#include "model/country/country_file.h"

namespace brelix::commands {

// cty.dat is about 330 KB, cty.csv about 300 KB: a bound far above both that no real country
// file reaches, for each of them.
inline constexpr std::uint64_t kCountryFileMaxBytes = 16u << 20;

// The system's copy, from Debian's hamradio-files.
inline constexpr std::string_view kSystemCountryFile = "/usr/share/hamradio-files/cty.dat";

// Where to look for cty.dat: the file named by --cty, or else the system's copy when it is
// there, or else the copy in `data_directory` (the program's data folder).
struct CountryFileChoice {
  std::string given;           // --cty FILE, empty when not given
  std::string data_directory;  // where the program's own copy lies
};

// A callsign's station: its position as `brelix calc` reads decimal degrees, and its label.
struct CallStation {
  Position position;
  std::string callsign;     // in capitals
  std::string entity_name;  // "Fed. Rep. of Germany"
  country::ResolvedCall call;
};

struct CallStationReading {
  std::optional<CallStation> station;
  std::string error;
};

// The file loaded once, on the first callsign, with its index. Safe to use from several threads
// at once (the filter's workers): the first use loads, the others wait for it.
class CountryData {
 public:
  explicit CountryData(CountryFileChoice choice);
  ~CountryData();
  CountryData(const CountryData&) = delete;
  CountryData& operator=(const CountryData&) = delete;

  // The file read (or why not: "brelix: FILE: line 12: ..."); loads it on the first call.
  const country::CountryFile* File();
  const std::string& LoadError();
  // The path read or tried.
  const std::string& Path();

  // Whether the file has this text (either case) as an exact call ("=GB100ZET"); false when the
  // file cannot be read.
  bool IsExactCall(std::string_view text);

  // A callsign to its station; the reason when the file cannot be read or the call resolves to
  // nothing.
  CallStationReading Resolve(std::string_view callsign);

 private:
  struct Loaded;
  void Load();
  void LoadOnce();
  CountryFileChoice choice_;
  std::once_flag loaded_once_;
  std::string path_;
  std::string error_;
  std::unique_ptr<Loaded> loaded_;
};

// The position of an entity or call in decimal degrees (north and east positive), read as
// `brelix calc` reads the same figures typed as "LAT,LON": the shortest text of each double,
// then the command's decimal reader.
Position PositionOfDegrees(double latitude_deg, double longitude_deg);

}  // namespace brelix::commands
