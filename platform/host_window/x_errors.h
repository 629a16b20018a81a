// What an X protocol error does to the window host: Xlib's own handler ends the process with
// status 1 on any error, even one for a window that SDL has just destroyed as the program ends.
#pragma once

struct SDL_Window;

namespace brelix::platform {

// Installs a handler that lets the window host go on after an X protocol error: a BadWindow
// (a request for a window already gone, as SDL can send while it shuts the window down) passes
// silently, any other error is said once on standard error. Does nothing where SDL does not
// draw through X11 or the build has no Xlib.
void KeepXErrorsFromEndingTheProgram();

// The X connection that SDL draws the window through; nullptr where it does not draw through
// X11 or the build has no Xlib.
void* XConnectionOf(SDL_Window* window);

// Lets the errors of the requests already sent on the connection arrive now, while the handler
// above is in place. SDL gives Xlib its own handler back as it shuts down, and an error that
// arrived after that (a BadWindow for the window just destroyed) would end the process with
// status 1: call this after the window is destroyed and before SDL shuts down.
void SettleXErrors(void* connection);

}  // namespace brelix::platform
