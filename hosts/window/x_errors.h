// What an X protocol error does to the window host: Xlib's own handler ends the process with
// status 1 on any error, even one for a window that SDL has just destroyed as the program ends.
#pragma once

struct SDL_Window;

namespace brelix::platform {

// Installs a handler that lets the window host go on after an X protocol error: a BadWindow
// (a request for a window already gone) passes silently, any other error is said once on
// standard error. Called before SDL opens the display: SDL chains its own handler to the one it
// finds and puts that one back before it closes the display, and the closing is when a BadWindow
// can still arrive (SDL wakes its event wait with an event sent to the window on a second
// connection, which the X server may handle after the window's destruction). Does nothing in a
// build without Xlib; harmless where SDL draws through another driver.
void KeepXErrorsFromEndingTheProgram();

// The X connection that SDL draws the window through; nullptr where it does not draw through
// X11 or the build has no Xlib.
void* XConnectionOf(SDL_Window* window);

// Lets the errors of the requests already sent on the connection arrive now, while the window
// host is still running: call it after the window is destroyed and before SDL shuts down. The
// errors that come on SDL's second connection as SDL closes it meet the handler above, which
// SDL puts back for them.
void SettleXErrors(void* connection);

}  // namespace brelix::platform
