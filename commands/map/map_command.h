// `brelix map`: the great-circle map of one station and the paths to others, as a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::map {

// Where the command finds its data: all in the program's data folder in a normal run.
struct MapDataFiles {
  std::string coastline_path;
  std::string city_path;          // CITYDATA.TXT, read only for --city
  std::string country_directory;  // where the program's own cty.dat lies, for callsigns
};

// The data files in `data_folder` (posix_io::DataFolder() in a run); none when it is empty.
MapDataFiles MapDataFilesIn(const std::string& data_folder);

std::string MapUsageText();

// What a run of `brelix map` gives: the exit status (0 when the map was written, 1 when a
// position, a city, a data file or the output file failed, with nothing written then, 2 for a
// usage error) and the texts for standard output and standard error, which the process entry
// writes (without the streams' start-up cost).
struct MapCommandResult {
  int status = 0;
  std::string out;
  std::string err;
};

// The system clock's time, for --time now.
std::int64_t NowUnixSeconds();

// Runs `brelix map` with the arguments after "map"; `now_unix_s` is the time --time now means.
// With -o - the PNG's bytes are the text for standard output.
MapCommandResult RunMapCommand(const std::vector<std::string_view>& arguments,
                               const MapDataFiles& files,
                               std::int64_t now_unix_s = NowUnixSeconds());

}  // namespace brelix::map
