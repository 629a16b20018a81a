// Waiting on the X connection (see x_events.h).
#include "hosts/window/x_events.h"

#ifdef BRELIX_HAVE_XLIB
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace brelix::platform {

#ifdef BRELIX_HAVE_XLIB
bool XEventsWaiting(void* connection) {
  if (connection == nullptr) return false;
  return XEventsQueued(static_cast<Display*>(connection), QueuedAfterFlush) > 0;
}

bool WaitForX(void* connection, int ms) {
  if (connection == nullptr) return false;
  auto* display = static_cast<Display*>(connection);
  // Sends what is still to go, and takes in the events read already, which the connection
  // would no longer show.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
  pollfd connection_fd{ConnectionNumber(display), POLLIN, 0};
  // A signal ends the sleep too (EINTR): the host looks at it straight after.
  return ::poll(&connection_fd, 1, ms) > 0;
}
#else
bool XEventsWaiting(void* /*connection*/) {
  return false;
}

bool WaitForX(void* /*connection*/, int /*ms*/) {
  return false;
}
#endif

}  // namespace brelix::platform
