// The rotator a user names (a running rotctld by HOST[:PORT], or a hamlib model and its device),
// and a heading turned into the azimuth that rotator takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/rotator/rotator_module.h"

namespace brelix::rotator {

inline constexpr int kNetworkModel = 2;    // hamlib's rotctld client
inline constexpr int kRotctldPort = 4533;  // rotctld's own port

// --rotator HOST[:PORT] (an IPv6 address in brackets: [::1]:4533); the reason when it is none.
std::optional<RotatorChoice> NetworkRotator(std::string_view address, std::string& error);
// --rotator-model N with --rotator-device DEV (which may be empty).
std::optional<RotatorChoice> DirectRotator(std::string_view model, std::string_view device,
                                           std::string& error);
// What the user is told the rotator is: "rotctld at localhost:4533", "hamlib model 1".
std::string RotatorName(const RotatorChoice& choice);

// The heading `heading_deg` (0 up to 360) as an azimuth from `lowest_deg` to `highest_deg`: the
// heading itself, or a turn more or less where the rotator's range reaches beyond north; none
// where the range has no such azimuth.
std::optional<double> AzimuthInRange(double heading_deg, double lowest_deg, double highest_deg);

// The heading of `azimuth_deg` back in 0 up to 360.
double HeadingOf(double azimuth_deg);

// Opens the rotator, turns it to `heading_deg` keeping its elevation and closes it; the reason
// when it could not.
std::optional<std::string> TurnRotator(const RotatorModule& module, const RotatorChoice& choice,
                                       double heading_deg);

}  // namespace brelix::rotator
