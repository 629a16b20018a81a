// The four bit planes of the VGA adapter's graphics memory in one block taken zeroed from the
// system (calloc): memory the program never draws on is never touched, and a copy is made only
// where a picture of the screen is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace brelix::platform {

class VideoPlanes {
 public:
  static constexpr int kPlanes = 4;
  // Four planes of `plane_bytes`, all zero; none when `plane_bytes` is 0 (what a move leaves).
  explicit VideoPlanes(std::size_t plane_bytes);
  VideoPlanes(const VideoPlanes& other);
  VideoPlanes& operator=(const VideoPlanes& other);
  VideoPlanes(VideoPlanes&& other) noexcept = default;
  VideoPlanes& operator=(VideoPlanes&& other) noexcept = default;

  std::uint8_t* operator[](int plane) { return block_.get() + plane * plane_bytes_; }
  const std::uint8_t* operator[](int plane) const { return block_.get() + plane * plane_bytes_; }
  void Clear();  // every byte of every plane 0

 private:
  struct Free {
    void operator()(std::uint8_t* block) const { std::free(block); }
  };
  std::size_t plane_bytes_ = 0;
  std::unique_ptr<std::uint8_t, Free> block_;
};

}  // namespace brelix::platform
