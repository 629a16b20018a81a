// Temporary files that a command must not leave behind when SIGINT, SIGTERM or SIGHUP ends it:
// while one is registered, those signals remove it and then end the process as they would have
// (the shell sees 128 + the signal). A signal that the command was started with ignored stays
// ignored.
#pragma once

#include <signal.h>

namespace brelix::posix_io {

// Registers the file at `path` (an absolute or relative path of at most 4095 bytes) for removal;
// false when it cannot be registered (too long, or too many at once). The handlers are
// installed with the first registration.
bool RemoveOnEndSignals(const char* path);
// Forgets the file again (it was renamed into place or removed).
void ForgetTemporary(const char* path);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (they arrive when it goes): between the
// making of a temporary file and its registration no signal may end the process.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace brelix::posix_io
