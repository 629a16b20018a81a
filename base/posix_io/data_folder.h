// Where the running program's own files lie: its modules beside the executable, and its data
// (the city list, the coastlines, the country file) in share/brelix of the tree it is installed
// in, or beside the executable in a build or a folder it was copied into with its files. Every
// command, the module loader and the emulated PC's DOS find them here and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace brelix::posix_io {

// The running executable's path with every link resolved (/proc/self/exe); empty where the
// system does not tell.
std::string ExecutablePath();

// The folder of `path` without its final separator, empty when `path` names no folder.
std::string FolderOf(const std::string& path);

// The folder of the running executable, where its modules lie; empty when it is unknown.
std::string ExecutableFolder();

// Where an installed tree holds the executable and the data, each relative to the tree's prefix
// (lib/brelix and share/brelix by default) or absolute.
struct InstalledLayout {
  std::string_view program_folder;
  std::string_view data_folder;
};

// The layout this build installs (CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_DATADIR).
InstalledLayout BuiltLayout();

// The data folder of an executable in `executable_folder`: the data folder of the tree when the
// executable lies in the program folder of an installed tree (wherever the tree was moved) and
// that tree has it, else the executable's own folder. Empty when `executable_folder` is.
std::string DataFolderFor(const std::string& executable_folder, const InstalledLayout& layout);

// The running program's data folder: DataFolderFor the running executable in BuiltLayout().
std::string DataFolder();

// The file `name` in `folder`; empty when the folder is unknown (empty), so that a file of that
// name in the current directory is never taken by mistake.
std::string PathIn(const std::string& folder, std::string_view name);

}  // namespace brelix::posix_io
