// What a host throws while it is set up when it cannot run in this place at all, whatever the
// user does there (a terminal that cannot move its cursor): the process says why in one line
// and ends with the status of a usage error, since only another host can help.
#pragma once

#include <stdexcept>

namespace brelix::platform {

class HostUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brelix::platform
