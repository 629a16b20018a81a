// Finding and reading the country file, once, and resolving callsigns with it.
#include "commands/country_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "commands/position_text.h"

namespace brelix::commands {

namespace {

// cty.dat is about 330 KB, cty.csv about 300 KB: a bound far above both that no real country
// file reaches.
constexpr off_t kLargestCountryFile = 16 << 20;

bool IsRegularFile(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The whole of a regular file of at most the bound, or the reason it is not read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat s {};
  if (::fstat(fd, &s) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(s.st_mode)) {
    why = "not a regular file";
  } else if (s.st_size > kLargestCountryFile) {
    why = "larger than any country file";
  } else {
    text.resize(static_cast<std::size_t>(s.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;  // shrank while read: take what there is
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return text;
}

std::string Beside(const std::string& file, std::string_view name) {
  const std::size_t slash = file.rfind('/');
  return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) +
         std::string(name);
}

std::string ShortestText(double x) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

}  // namespace

struct CountryData::Loaded {
  explicit Loaded(country::CountryFile f) : file(std::move(f)), index(file) {}
  country::CountryFile file;
  country::CallsignIndex index;
};

CountryData::CountryData(CountryFileChoice choice) : choice_(std::move(choice)) {}
CountryData::~CountryData() = default;

void CountryData::Load() {
  std::call_once(loaded_once_, [this] { LoadOnce(); });
}

void CountryData::LoadOnce() {
  if (!choice_.given.empty()) {
    path_ = choice_.given;
  } else if (IsRegularFile(std::string(kSystemCountryFile))) {
    path_ = std::string(kSystemCountryFile);
  } else {
    path_ = choice_.data_directory.empty() ? std::string("cty.dat")
                                           : choice_.data_directory + "/cty.dat";
  }
  std::string why;
  const std::optional<std::string> text = ReadWholeFile(path_, why);
  if (!text) {
    error_ = path_ + ": cannot read the country file: " + why;
    return;
  }
  country::CountryFileReading reading = country::ReadCountryFile(*text);
  if (!reading.file) {
    error_ = path_ + ": " + reading.error;
    return;
  }
  // The ADIF numbers are an extra: a missing or damaged cty.csv leaves them out.
  std::string csv_why;
  if (const auto csv = ReadWholeFile(Beside(path_, "cty.csv"), csv_why)) {
    country::AddAdifNumbers(*csv, *reading.file);
  }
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
  return loaded_ && loaded_->index.IsExactCall(text);
}

CallStationReading CountryData::Resolve(std::string_view callsign) {
  Load();
  if (!loaded_) return {std::nullopt, error_};
  country::CallResolution r = loaded_->index.Resolve(callsign);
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
