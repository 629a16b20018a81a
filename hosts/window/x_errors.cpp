// The window host's X protocol error handler (see x_errors.h).
#include "hosts/window/x_errors.h"

#ifdef BRELIX_HAVE_XLIB
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#endif

namespace brelix::platform {

#ifdef BRELIX_HAVE_XLIB
namespace {

bool said_once = false;  // Xlib's handler is process-wide; so is what it has said

int GoOnAfterXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || said_once) return 0;
  said_once = true;
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "brelix: the X server refused a request of the window (%s)\n", text);
  return 0;
}

}  // namespace

void KeepXErrorsFromEndingTheProgram() {
  XSetErrorHandler(&GoOnAfterXError);
}

void* XConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return nullptr;
  if (info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

void SettleXErrors(void* connection) {
  if (connection != nullptr) XSync(static_cast<Display*>(connection), False);
}
#else
void KeepXErrorsFromEndingTheProgram() {}
void* XConnectionOf(SDL_Window* /*window*/) {
  return nullptr;
}
void SettleXErrors(void* /*connection*/) {}
#endif

}  // namespace brelix::platform
