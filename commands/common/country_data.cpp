// Finding and reading the country file, once, and resolving callsigns with it.
#include "commands/common/country_data.h"

#include <charconv>
#include <vector>

#include "base/posix_io/data_folder.h"
#include "base/posix_io/regular_file.h"
#include "commands/common/position_text.h"

namespace brelix::commands {

namespace {

std::string_view TextOf(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The file `name` in the folder of `file`, the current folder for a file named without one.
std::string Beside(const std::string& file, std::string_view name) {
  const std::string folder = posix_io::FolderOf(file);
  return posix_io::PathIn(folder.empty() ? std::string(".") : folder, name);
}

std::string ShortestText(double x) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

}  // namespace

// The index is built on the first callsign: a table of the entities (bearings) needs none.
struct CountryData::Loaded {
  explicit Loaded(country::CountryFile f) : file(std::move(f)) {}
  const country::CallsignIndex& Index() {
    std::call_once(indexed, [this] { index.emplace(file); });
    return *index;
  }
  country::CountryFile file;
  std::once_flag indexed;
  std::optional<country::CallsignIndex> index;
};

CountryData::CountryData(CountryFileChoice choice) : choice_(std::move(choice)) {}
CountryData::~CountryData() = default;

void CountryData::Load() {
  std::call_once(loaded_once_, [this] { LoadOnce(); });
}

void CountryData::LoadOnce() {
  if (!choice_.given.empty()) {
    path_ = choice_.given;
  } else if (posix_io::IsRegularFile(std::string(kSystemCountryFile))) {
    path_ = std::string(kSystemCountryFile);
  } else {
    // Never a cty.dat of the current folder when the data folder is unknown.
    path_ = posix_io::PathIn(choice_.data_directory, "cty.dat");
    if (path_.empty()) {
      error_ = "no country file: the program's data folder is unknown (give one with --cty FILE)";
      return;
    }
  }
  const posix_io::WholeFile text = posix_io::ReadWholeFile(path_, kCountryFileMaxBytes);
  if (!text.bytes) {
    error_ = path_ + ": cannot read the country file: " + text.error;
    return;
  }
  country::CountryFileReading reading = country::ReadCountryFile(TextOf(*text.bytes));
  if (!reading.file) {
    error_ = path_ + ": " + reading.error;
    return;
  }
  // The ADIF numbers are an extra: a missing or damaged cty.csv leaves them out.
  const posix_io::WholeFile csv =
      posix_io::ReadWholeFile(Beside(path_, "cty.csv"), kCountryFileMaxBytes);
  if (csv.bytes) country::AddAdifNumbers(TextOf(*csv.bytes), *reading.file);
  loaded_ = std::make_unique<Loaded>(std::move(*reading.file));
}

const country::CountryFile* CountryData::File() {
  Load();
  return loaded_ ? &loaded_->file : nullptr;
}

const std::string& CountryData::LoadError() {
  Load();
  return error_;
}

const std::string& CountryData::Path() {
  Load();
  return path_;
}

bool CountryData::IsExactCall(std::string_view text) {
  Load();
  return loaded_ && loaded_->Index().IsExactCall(text);
}

CallStationReading CountryData::Resolve(std::string_view callsign) {
  Load();
  if (!loaded_) return {std::nullopt, error_};
  country::CallResolution r = loaded_->Index().Resolve(callsign);
  if (!r.call) return {std::nullopt, r.error};
  CallStation s;
  s.position = PositionOfDegrees(r.call->latitude_deg, r.call->longitude_deg);
  s.callsign = r.call->callsign;
  s.entity_name = r.call->entity->name;
  s.call = std::move(*r.call);
  return {std::move(s), {}};
}

Position PositionOfDegrees(double latitude_deg, double longitude_deg) {
  const PositionReading reading =
      ReadPosition(ShortestText(latitude_deg) + "," + ShortestText(longitude_deg));
  // Both lie within their ranges (the country file's reader checks them), so they read.
  return reading.position.value_or(Position{});
}

}  // namespace brelix::commands
