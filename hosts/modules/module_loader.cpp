// Loading a module with the dynamic loader, and telling the user plainly what is missing.
#include "hosts/modules/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string_view>

#include "base/posix_io/data_folder.h"

namespace brelix::platform {
namespace {

// The library named by a dynamic loader's message "libX.so.N: cannot open shared object file:
// ...", which is how it says that a library the module links is not there.
std::string MissingLibrary(std::string_view message) {
  constexpr std::string_view kNotThere = ": cannot open shared object file";
  // "libpng16.so.16: cannot open shared object file: No such file or directory" gives
  // "libpng16.so.16"; a message without the phrase gives an empty string, and LoadModule then
  // shows the message whole.
  const std::size_t end = message.find(kNotThere);
  if (end == std::string_view::npos) return {};
  return std::string(message.substr(0, end));
}

std::string ModulePath(const ModuleName& name, std::string directory) {
  if (directory.empty()) directory = posix_io::ExecutableFolder();
  return directory + "/" + name.file;
}

}  // namespace

LoadedModule LoadModule(const ModuleName& name, std::string directory) {
  LoadedModule loaded;
  const std::string path = ModulePath(name, std::move(directory));
  struct stat info {};
  // Checked before dlopen, whose message has the same form for an absent module as for an absent
  // library that the module links.
  if (::stat(path.c_str(), &info) != 0) {
    loaded.error = std::string("the ") + name.what + " is not installed (" + path + " is missing)";
    return loaded;
  }
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not at its
  // first call in mid-run.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // dlerror clears its state when called, so it is called once and its text copied.
    const char* error = ::dlerror();
    const std::string message = error != nullptr ? error : "unknown error";
    const std::string missing = MissingLibrary(message);
    // If the loader names the module's own path, no linked library is to blame, and its message is
    // given as it stands.
    if (!missing.empty() && missing != path) {
      loaded.error = std::string("the ") + name.user + " needs " + name.needs + " (" + missing +
                     "), which is not installed";
    } else {
      loaded.error = std::string("cannot load the ") + name.what + ": " + message;
    }
    return loaded;
  }
  loaded.entry = ::dlsym(module, name.symbol);
  if (loaded.entry == nullptr) loaded.error = path + " is not a " + name.what + " of this BRELIX";
  return loaded;
}

std::string ForeignModuleError(const ModuleName& name, std::string directory) {
  return ModulePath(name, std::move(directory)) + " is not a " + name.what + " of this BRELIX";
}

LoadedHostModule LoadHostModule(const ModuleName& name, std::string directory) {
  LoadedHostModule loaded;
  loaded.factory =
      LoadModuleTable<HostFactory>(name, kHostModuleInterface, loaded.error, directory);
  // A matching interface does not prove that the table is filled in; with this check, a caller
  // that gets a factory can call its open.
  if (loaded.factory != nullptr && loaded.factory->open == nullptr) {
    loaded.factory = nullptr;
    loaded.error = ForeignModuleError(name, directory);
  }
  return loaded;
}

}  // namespace brelix::platform
