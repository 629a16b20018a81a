// Rotators named on a command line, and the azimuths they take.
#include "base/rotator/rotator_choice.h"

#include <charconv>
#include <cmath>

namespace brelix::rotator {
namespace {

// Takes decimal digits only, and the whole text must be the number: from_chars skips no leading
// blank or plus sign, "4533x" fails because the parse ends early, and too many digits give an
// error. A minus sign does parse, so "-5" is turned away by the range instead.
std::optional<int> WholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

}  // namespace

std::optional<RotatorChoice> NetworkRotator(std::string_view address, std::string& error) {
  std::string_view host = address, port;
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close == std::string_view::npos) {
      error = "--rotator " + std::string(address) + ": an IPv6 address ends with ]";
      return std::nullopt;
    }
    host = address.substr(0, close + 1);
    const std::string_view rest = address.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) {
      error = "--rotator " + std::string(address) + ": HOST[:PORT]";
      return std::nullopt;
    }
    if (!rest.empty()) port = rest.substr(1);
    if (rest == ":") port = ":";  // an empty port, refused below
  } else if (const std::size_t colon = address.rfind(':'); colon != std::string_view::npos) {
    // The last colon splits the text, so a bare "::1" leaves ":" as the host, which the colon test
    // below refuses; an IPv6 address needs its brackets.
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    // An empty port means the default further down, so "localhost:" gets a port that WholeNumber
    // refuses rather than quietly becoming 4533.
    if (port.empty()) port = ":";
  }
  const bool bracketed = host.starts_with('[');
  const bool blank_or_colon = host.find_first_of(" \t:") != std::string_view::npos;
  if (host.empty() || host == "[]" || (blank_or_colon && !bracketed)) {
    error = "--rotator " + std::string(address) + ": HOST[:PORT], as localhost or localhost:4533";
    return std::nullopt;
  }
  int port_number = kRotctldPort;
  if (!port.empty()) {
    const std::optional<int> number = WholeNumber(port, 1, 65535);
    if (!number) {
      error = "--rotator " + std::string(address) + ": the port is a number from 1 to 65535";
      return std::nullopt;
    }
    port_number = *number;
  }
  // The port is always written out and the brackets stay: "[::1]" gives "[::1]:4533".
  return RotatorChoice{kNetworkModel, std::string(host) + ":" + std::to_string(port_number)};
}

std::optional<RotatorChoice> DirectRotator(std::string_view model, std::string_view device,
                                           std::string& error) {
  const std::optional<int> number = WholeNumber(model, 1, 999999);
  if (!number) {
    error = "--rotator-model " + std::string(model) +
            ": a hamlib rotator model number (rotctl lists them)";
    return std::nullopt;
  }
  return RotatorChoice{*number, std::string(device)};
}

std::string RotatorName(const RotatorChoice& choice) {
  if (choice.model == kNetworkModel) return "rotctld at " + choice.device;
  std::string name = "hamlib rotator model " + std::to_string(choice.model);
  if (!choice.device.empty()) name += " on " + choice.device;
  return name;
}

std::optional<double> AzimuthInRange(double heading_deg, double lowest_deg, double highest_deg) {
  // The heading itself first, then the nearest turn around that fits.
  for (const double turns : {0.0, 1.0, -1.0}) {
    // With a range of -180 to 180, heading 270 fails as 270 and as 630, then fits as -90. With
    // -180 to 450, heading 30 stays 30 although 390 would fit too.
    const double azimuth = heading_deg + 360.0 * turns;
    if (azimuth >= lowest_deg && azimuth <= highest_deg) return azimuth;
  }
  return std::nullopt;
}

double HeadingOf(double azimuth_deg) {
  double heading = std::fmod(azimuth_deg, 360.0);
  // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
  if (heading < 0) heading += 360.0;
  // A tiny negative remainder plus 360 can round to exactly 360, which has to read as 0.
  return heading >= 360.0 ? 0.0 : heading;
}

std::optional<std::string> TurnRotator(const RotatorModule& module, const RotatorChoice& choice,
                                       double heading_deg) {
  std::string error;
  RotatorLink* link = module.open(choice, error);
  if (link == nullptr) return error;
  // Once the rotator is open, failures are gathered here instead of returned early, so that every
  // outcome reaches the close below.
  std::optional<std::string> failure;
  RotatorPosition position;
  double lowest = 0, highest = 360;
  module.azimuth_range(link, lowest, highest);
  const std::optional<double> azimuth = AzimuthInRange(heading_deg, lowest, highest);
  // The position is read before the turn because set takes azimuth and elevation together; only
  // the azimuth is replaced, and the elevation goes back as read.
  if (!module.get(link, position, error)) {
    failure = error;
  } else if (!azimuth) {
    failure = "the rotator turns from " + std::to_string(std::lround(lowest)) + " to " +
              std::to_string(std::lround(highest)) + " degrees only";
  } else {
    position.azimuth_deg = *azimuth;
    if (!module.set(link, position, error)) failure = error;
  }
  module.close(link);
  return failure;
}

}  // namespace brelix::rotator
