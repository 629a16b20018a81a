// The rotator's module (brelix-rotator.so): hamlib's rotators behind the module's table, hamlib's
// own chatter on standard error silenced, its codes said in words.
#include <hamlib/rotator.h>

#include <string>

#include "base/rotator/rotator_module.h"

struct brelix::rotator::RotatorLink {
  ROT* rot = nullptr;
};

namespace {

using brelix::rotator::RotatorChoice;
using brelix::rotator::RotatorLink;
using brelix::rotator::RotatorModule;
using brelix::rotator::RotatorPosition;

std::string Said(int code) {
  // rigerror2: the message alone (rigerror appends hamlib's debug buffer).
  std::string text = rigerror2(code);
  const std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

bool Configure(ROT* rot, const char* name, const std::string& value) {
  const token_t token = rot_token_lookup(rot, name);
  return token != RIG_CONF_END && rot_set_conf(rot, token, value.c_str()) == RIG_OK;
}

RotatorLink* Open(const RotatorChoice& choice, std::string& error) {
  rig_set_debug(RIG_DEBUG_NONE);
  ROT* rot = rot_init(choice.model);
  if (rot == nullptr) {
    error = "hamlib has no rotator model " + std::to_string(choice.model);
    return nullptr;
  }
  if (!choice.device.empty() && !Configure(rot, "rot_pathname", choice.device)) {
    error = "hamlib does not take the device " + choice.device;
    rot_cleanup(rot);
    return nullptr;
  }
  // One try with a short wait: a rotator that does not answer is said at once, not after
  // hamlib's retries.
  Configure(rot, "timeout", "3000");
  Configure(rot, "retry", "0");
  const int code = rot_open(rot);
  if (code != RIG_OK) {
    error = "cannot open the rotator: " + Said(code);
    rot_cleanup(rot);
    return nullptr;
  }
  return new RotatorLink{rot};
}

bool Get(RotatorLink* link, RotatorPosition& position, std::string& error) {
  azimuth_t azimuth = 0;
  elevation_t elevation = 0;
  const int code = rot_get_position(link->rot, &azimuth, &elevation);
  if (code != RIG_OK) {
    error = "the rotator did not say where it points: " + Said(code);
    return false;
  }
  position = {azimuth, elevation};
  return true;
}

bool Set(RotatorLink* link, const RotatorPosition& position, std::string& error) {
  const int code = rot_set_position(link->rot, static_cast<azimuth_t>(position.azimuth_deg),
                                    static_cast<elevation_t>(position.elevation_deg));
  if (code != RIG_OK) {
    error = "the rotator refused the turn: " + Said(code);
    return false;
  }
  return true;
}

void AzimuthRange(RotatorLink* link, double& lowest_deg, double& highest_deg) {
  lowest_deg = link->rot->state.min_az;
  highest_deg = link->rot->state.max_az;
  // A backend that says nothing of its range: a whole turn from north.
  if (!(highest_deg > lowest_deg)) {
    lowest_deg = 0;
    highest_deg = 360;
  }
}

void Close(RotatorLink* link) {
  rot_close(link->rot);
  rot_cleanup(link->rot);
  delete link;
}

constexpr RotatorModule kRotator{
    brelix::rotator::kRotatorModuleInterface, &Open, &Get, &Set, &AzimuthRange, &Close};

}  // namespace

extern "C" const RotatorModule* brelix_rotator_module() {
  return &kRotator;
}
