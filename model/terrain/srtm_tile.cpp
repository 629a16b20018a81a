// Opens an SRTM tile: the plain file memory-mapped (only the pages the path touches are read),
// the zipped one unpacked once into memory.
#include "model/terrain/srtm_tile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/posix_io/regular_file.h"
#include "model/terrain/mapped_read_guard.h"

#ifdef BRELIX_HAVE_LIBZIP
#include <zip.h>
#endif

namespace brelix::terrain {

namespace {

// The samples per side, squared, at two bytes each: 2884802 bytes for 3" and 25934402 for 1".
constexpr std::uint64_t kBytes3 = 1201ull * 1201ull * 2ull;
constexpr std::uint64_t kBytes1 = 3601ull * 3601ull * 2ull;

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The size in bytes alone decides the resolution, so it must match exactly.
std::optional<int> SamplesPerSide(std::uint64_t bytes) {
  if (bytes == kBytes3) return 1201;
  if (bytes == kBytes1) return 3601;
  return std::nullopt;
}

std::string WrongSize(const std::string& name, std::uint64_t bytes) {
  return name + ": " + std::to_string(bytes) + " bytes, not an SRTM tile (1\" " +
         std::to_string(kBytes1) + " bytes, 3\" " + std::to_string(kBytes3) + " bytes)";
}

// A tile is named by its south-west corner, while the grid counts from the north, hence the added
// degree. The outer samples lie on the borders, so 1201 of them make 1200 steps of 3".
GridPlacement PlacementOf(int south_deg, int west_deg, int side) {
  const double step = 1.0 / (side - 1);
  return {south_deg + 1.0, static_cast<double>(west_deg), step, step, side, side};
}

// Owns a memory map and is handed to the grid as its owner, so the map is released when the last
// holder lets go. A null address means there is nothing to release.
struct Mapping {
  void* address = nullptr;
  std::size_t length = 0;
  ~Mapping() {
    if (address != nullptr) munmap(address, length);
  }
};

// Only the text is folded to lower case, so `end` must be given in lower case: "N47E008.ZIP" ends
// with ".zip".
bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char a = text[text.size() - end.size() + i];
    if ((a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) != end[i]) return false;
  }
  return true;
}

// Looks for the first .hgt entry, unpacks it whole and gives the grid the buffer. That first entry
// settles the result: if its size is wrong the search does not go on to another.
std::variant<std::shared_ptr<const HeightGrid>, std::string> OpenZipped(const std::string& path,
                                                                        int south_deg,
                                                                        int west_deg) {
  const std::string name = BaseName(path);
#ifndef BRELIX_HAVE_LIBZIP
  (void)south_deg;
  (void)west_deg;
  return name + ": this build reads no zipped tiles (it was built without libzip); unzip it";
#else
  posix_io::OpenedFile file = posix_io::OpenRegularFile(path, 1ull << 31);
  if (file.fd < 0) return name + ": " + file.error;
  int zip_error = 0;
  zip_t* archive = zip_fdopen(file.fd, ZIP_RDONLY, &zip_error);
  if (archive == nullptr) {
    // The archive takes over the descriptor only when it opens, so after a failure it must be
    // closed here.
    close(file.fd);
    zip_error_t error;
    zip_error_init_with_code(&error, zip_error);
    std::string reason =
        name + ": not a zip archive that can be read (" + zip_error_strerror(&error) + ")";
    zip_error_fini(&error);
    return reason;
  }
  // Closes the archive, and the descriptor with it, on each return below. The error texts are
  // copied into strings before that happens.
  std::unique_ptr<zip_t, int (*)(zip_t*)> closer(archive, zip_close);
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
    if (stat.name == nullptr || !EndsWith(stat.name, ".hgt")) continue;
    const std::optional<int> side = SamplesPerSide(stat.size);
    if (!side) return WrongSize(name + " (" + stat.name + ")", stat.size);
    zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (member == nullptr) return name + ": " + zip_strerror(archive);
    auto bytes = std::make_shared<std::vector<unsigned char> >(stat.size);
    zip_uint64_t got = 0;
    // One read may return fewer bytes than asked for, so it repeats until the entry is full; zero
    // or a negative result ends it early and is reported below.
    while (got < stat.size) {
      const zip_int64_t n = zip_fread(member, bytes->data() + got, stat.size - got);
      if (n <= 0) break;
      got += static_cast<zip_uint64_t>(n);
    }
    // Copied before the member is closed, because the text belongs to it.
    const std::string read_error = got == stat.size ? "" : zip_file_strerror(member);
    zip_fclose(member);
    if (got != stat.size) {
      return name + ": the tile " + stat.name + " is corrupt in the archive (" + read_error + ")";
    }
    // Taken before the pointer to the vector is moved away. The move hands over ownership only, so
    // the buffer stays where it is, and the grid reads it without the guard.
    const unsigned char* data = bytes->data();
    return std::make_shared<const HeightGrid>(name, PlacementOf(south_deg, west_deg, *side), data,
                                              std::move(bytes));
  }
  return name + ": a zip archive with no .hgt tile in it";
#endif
}

}  // namespace

// Hemisphere letters with two digits of latitude and three of longitude: -3 and 8 give "S03E008",
// and zero counts as north or east.
std::string SrtmTileName(int south_deg, int west_deg) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%02d%c%03d", south_deg < 0 ? 'S' : 'N', std::abs(south_deg),
                west_deg < 0 ? 'W' : 'E', std::abs(west_deg));
  return text;
}

// Follows the same build switch as OpenZipped, so the answer agrees with what opening a zip will
// do.
bool ZippedTilesReadable() {
#ifdef BRELIX_HAVE_LIBZIP
  return true;
#else
  return false;
#endif
}

// Returns the grid or a message that starts with the file's name. Every path after a successful
// open closes the descriptor.
std::variant<std::shared_ptr<const HeightGrid>, std::string> OpenSrtmTile(const std::string& path,
                                                                          int south_deg,
                                                                          int west_deg) {
  if (EndsWith(path, ".zip")) return OpenZipped(path, south_deg, west_deg);
  const std::string name = BaseName(path);
  posix_io::OpenedFile file = posix_io::OpenRegularFile(path, kBytes1);
  if (file.fd < 0) {
    // A file larger than a 1" tile is refused by its size, as any other wrong size.
    return file.error_number == 0 && file.error.find("larger") != std::string::npos
               ? name + ": larger than an SRTM tile (1\" " + std::to_string(kBytes1) + " bytes)"
               : name + ": " + file.error;
  }
  const std::optional<int> side = SamplesPerSide(file.size_bytes);
  if (!side) {
    close(file.fd);
    return WrongSize(name, file.size_bytes);
  }
  // Another program may cut the file short while it is mapped: its reads are guarded.
  GuardMappedReads();
  auto mapping = std::make_shared<Mapping>();
  mapping->length = static_cast<std::size_t>(file.size_bytes);
  void* address = mmap(nullptr, mapping->length, PROT_READ, MAP_PRIVATE, file.fd, 0);
  // Saved at once, since close may overwrite errno before the message is made.
  const int map_errno = errno;
  // The map stays valid without the descriptor, so no file is held open for each tile.
  close(file.fd);
  if (address == MAP_FAILED) return name + ": " + std::strerror(map_errno);
  // Stored only after the check, because MAP_FAILED is not null and the destructor would try to
  // unmap it.
  mapping->address = address;
  // The final true sends the grid's reads through ReadMappedSamples.
  return std::make_shared<const HeightGrid>(name, PlacementOf(south_deg, west_deg, *side),
                                            static_cast<const unsigned char*>(address),
                                            std::move(mapping), true);
}

}  // namespace brelix::terrain
