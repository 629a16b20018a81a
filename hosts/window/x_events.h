// Waiting on the window's X connection itself, for the quiet stretches when no event comes:
// SDL's wait runs its whole event pump, which reads the connection several times, at every
// wake-up of the tick.
#pragma once

namespace brelix::platform {

// Whether events from the X server wait on `connection` (an Xlib Display), after the requests
// made so far went out; false for nullptr.
bool XEventsWaiting(void* connection);

// Sleeps until the X server sends something on `connection`, a signal arrives or `ms` have
// passed; true when the server sent something.
bool WaitForX(void* connection, int ms);

}  // namespace brelix::platform
