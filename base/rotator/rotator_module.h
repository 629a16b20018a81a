// What the rotator's module (brelix-rotator.so), the only part of BRELIX that links hamlib, gives
// its callers (`brelix beam`, the window's and the terminal's Alt-R): one C entry point that
// returns its table. The executable loads it only when a rotator is asked for, so that no other
// run loads hamlib and what it brings in.
#pragma once

#include <string>

namespace brelix::rotator {

// Changed whenever what crosses between the executable and the module changes.
inline constexpr int kRotatorModuleInterface = 1;

// A rotator as hamlib knows it: its model number and the device (a serial port, or HOST:PORT of
// a rotctld for the network model, 2); an empty device leaves hamlib's default.
struct RotatorChoice {
  int model = 0;
  std::string device;
};

struct RotatorPosition {
  double azimuth_deg = 0;
  double elevation_deg = 0;
};

struct RotatorLink;  // an open rotator, the module's

struct RotatorModule {
  int interface = kRotatorModuleInterface;
  // Opens the rotator; null, with the reason in `error`, when it cannot.
  RotatorLink* (*open)(const RotatorChoice& choice, std::string& error) = nullptr;
  bool (*get)(RotatorLink* link, RotatorPosition& position, std::string& error) = nullptr;
  bool (*set)(RotatorLink* link, const RotatorPosition& position, std::string& error) = nullptr;
  // The azimuths the rotator takes, which may reach beyond 0 to 360 (-180 to 450).
  void (*azimuth_range)(RotatorLink* link, double& lowest_deg, double& highest_deg) = nullptr;
  void (*close)(RotatorLink* link) = nullptr;
};

}  // namespace brelix::rotator

// The one symbol the module exports.
extern "C" const brelix::rotator::RotatorModule* brelix_rotator_module();
