// What an X protocol error does to the window host: Xlib's own handler ends the process with
// status 1 on any error, even one for a window that SDL has just destroyed as the program ends.
#pragma once

namespace brelix::platform {

// Installs a handler that lets the window host go on after an X protocol error: a BadWindow
// (a request for a window already gone, as SDL can send while it shuts the window down) passes
// silently, any other error is said once on standard error. Does nothing where SDL does not
// draw through X11 or the build has no Xlib.
void KeepXErrorsFromEndingTheProgram();

}  // namespace brelix::platform
