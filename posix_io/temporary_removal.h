// Temporary files that a command must not leave behind when SIGINT, SIGTERM or SIGHUP ends it:
// while one is registered, those signals remove it and then end the process as they would have
// (the shell sees 128 + the signal). A signal that the command was started with ignored stays
// ignored.
#pragma once

namespace brelix::posix_io {

// Registers the file at `path` (an absolute or relative path of at most 4095 bytes) for removal;
// false when it cannot be registered (too long, or too many at once). The handlers are
// installed with the first registration.
bool RemoveOnEndSignals(const char* path);
// Forgets the file again (it was renamed into place or removed).
void ForgetTemporary(const char* path);

}  // namespace brelix::posix_io
