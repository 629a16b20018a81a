// The executable's folder and the data folder, found once for every caller.
#include "base/posix_io/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace brelix::posix_io {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ExecutableFolder() {
  return FolderOf(ExecutablePath());
}

InstalledLayout BuiltLayout() {
  return {BRELIX_PROGRAM_FOLDER, BRELIX_DATA_FOLDER};
}

std::string DataFolderFor(const std::string& executable_folder, const InstalledLayout& layout) {
  if (executable_folder.empty()) return {};
  // The tree's prefix is what stands before the program folder; a tree installed with absolute
  // folders is found only where it was installed.
  std::string prefix;
  if (IsAbsolute(layout.program_folder)) {
    if (executable_folder != layout.program_folder) return executable_folder;
  } else {
    std::string tail(1, '/');  // built by appending: GCC 12 warns of "/" + string falsely
    tail += layout.program_folder;
    if (layout.program_folder.empty() || !executable_folder.ends_with(tail)) {
      return executable_folder;
    }
    prefix = executable_folder.substr(0, executable_folder.size() - tail.size());
  }
  std::string data;
  if (!IsAbsolute(layout.data_folder)) data = prefix + '/';
  data += layout.data_folder;
  return IsFolder(data) ? data : executable_folder;
}

std::string DataFolder() {
  return DataFolderFor(ExecutableFolder(), BuiltLayout());
}

std::string PathIn(const std::string& folder, std::string_view name) {
  if (folder.empty()) return {};
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

}  // namespace brelix::posix_io
