// Reads coastlines.bin: a header with the counts, then per segment its kind, its first point in
// 32-bit fixed point and 16-bit steps to the following ones (longitude wrapping round at 180
// degrees), all little-endian.
#include "commands/map/coastline_file.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "base/posix_io/regular_file.h"

namespace brelix::map {
namespace {

// Turns the bytes of a coastline file into flat arrays of points, segment starts and kinds, or
// into a message saying what is wrong. LoadCoastlines fetches the bytes and adds the path to the
// message; ParseCoastlines does the checking. ByteReader's reads do not test the length
// themselves, so each group of them must follow a size check that covers it. Nothing partly read
// is handed back.
constexpr char kMagic[8] = {'B', 'R', 'X', 'C', 'O', 'A', 'S', 'T'};
constexpr std::uint32_t kVersion = 2;
// The magic and the four 32-bit fields after it, 24 bytes.
constexpr std::size_t kHeaderBytes = 8 + 4 * 4;

// A cursor over the file's bytes that refuses to read past the end.
class ByteReader {
 public:
  ByteReader(std::span<const unsigned char> bytes, std::size_t at) : bytes_(bytes), at_(at) {}
  // Subtracting keeps a huge `n` from wrapping the sum round; it holds because at_ never passes
  // the end when reads are checked first.
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
  std::int16_t I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Unsigned(2))); }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Puts the value together byte by byte, lowest first, so the host's byte order does not matter:
  // 34 12 gives 0x1234.
  std::uint64_t Unsigned(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return v;
  }
  std::span<const unsigned char> bytes_;
  std::size_t at_;
};

}  // namespace

std::optional<Coastlines> LoadCoastlines(const std::string& path, std::string& error) {
  const posix_io::WholeFile file = posix_io::ReadWholeFile(path, kCoastlineFileMaxBytes);
  if (!file.bytes) {
    error = "cannot read the coastline file " + path + ": " + file.error;
    return std::nullopt;
  }
  std::optional<Coastlines> c = ParseCoastlines(*file.bytes, error);
  if (!c) error = "the coastline file " + path + " is damaged (" + error + ")";
  return c;
}

std::optional<Coastlines> ParseCoastlines(std::span<const unsigned char> bytes,
                                          std::string& error) {
  const auto broken = [&](const std::string& why) {
    error = why;
    return std::nullopt;
  };
  // The size is tested first, so memcmp and the four header reads stay inside the bytes.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return broken("not a coastline file");
  }
  ByteReader in(bytes, sizeof kMagic);
  const std::uint32_t version = in.U32();
  const std::uint32_t units_per_degree = in.U32();
  const std::uint32_t segment_count = in.U32();
  const std::uint32_t point_count = in.U32();
  if (version != kVersion) return broken("version " + std::to_string(version));
  if (units_per_degree == 0) return broken("no scale");
  // Each segment takes at least 16 bytes and each point 4: counts the file cannot hold are
  // refused before anything is allocated for them.
  if (!in.Has(std::uint64_t{segment_count} * 16) || !in.Has(std::uint64_t{point_count} * 4)) {
    return broken("counts larger than the file");
  }
  const double degrees_per_unit = 1.0 / units_per_degree;
  // 64 bits, because 180 times a large scale does not fit in 32.
  const std::int64_t lat_limit = std::int64_t{90} * units_per_degree;
  const std::int64_t lon_limit = std::int64_t{180} * units_per_degree;

  Coastlines c;
  c.points.reserve(point_count);
  c.starts.reserve(std::size_t{segment_count} + 1);
  c.kinds.reserve(segment_count);
  for (std::uint32_t s = 0; s < segment_count; ++s) {
    if (!in.Has(16)) return broken("a segment cut short");
    const std::uint32_t n = in.U32();
    const std::uint32_t kind = in.U32();
    std::int64_t lon = in.I32();
    std::int64_t lat = in.I32();
    if (kind < 1 || kind > 5) return broken("segment " + std::to_string(s) + " of no known kind");
    // A border is a line and needs two points; a ring needs three.
    const std::uint32_t fewest = kind == 5 ? 2 : 3;
    // Testing `n` first keeps n - 1 from wrapping at 0. The first point stands in the segment's 16
    // bytes, so only n - 1 steps of 4 bytes follow.
    if (n < fewest || c.points.size() + n > point_count || !in.Has((std::size_t{n} - 1) * 4)) {
      return broken("segment " + std::to_string(s) + " has a wrong length");
    }
    c.starts.push_back(c.points.size());
    c.kinds.push_back(static_cast<ShoreKind>(kind));
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i > 0) {
        // At 100 units per degree, 17990 plus a step of 20 is 18010, past the limit of 18000, and
        // becomes -17990.
        lon += in.I16();
        lat += in.I16();
        // A step across 180 degrees comes in from the other side.
        if (lon > lon_limit) lon -= 2 * lon_limit;
        if (lon < -lon_limit) lon += 2 * lon_limit;
      }
      // Also checks the first point, which has had no wrapping. Latitude never wraps, so a step
      // over a pole is refused.
      if (lat < -lat_limit || lat > lat_limit || lon < -lon_limit || lon > lon_limit) {
        return broken("a point off the globe in segment " + std::to_string(s));
      }
      c.points.push_back({static_cast<double>(lat) * degrees_per_unit,
                          static_cast<double>(lon) * degrees_per_unit});
    }
  }
  // The loop refuses too many points; this catches too few, and bytes left over.
  if (c.points.size() != point_count || !in.AtEnd()) return broken("counts that do not add up");
  // The closing entry gives the last segment its end, so that starts[i + 1] exists for every
  // segment.
  c.starts.push_back(c.points.size());
  return c;
}

}  // namespace brelix::map
