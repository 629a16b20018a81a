// The planes' block: zeroed by the system, copied whole.
#include "platform/video_planes.h"

#include <cstring>
#include <new>

namespace brelix::platform {

namespace {

// Keeps the planes in one calloc block; a size of zero gives a null block, which copying and
// clearing pass over.
std::uint8_t* ZeroedBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = std::calloc(bytes, 1);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(block);
}

}  // namespace

VideoPlanes::VideoPlanes(std::size_t plane_bytes)
    : plane_bytes_(plane_bytes), block_(ZeroedBlock(plane_bytes * kPlanes)) {}

VideoPlanes::VideoPlanes(const VideoPlanes& other) : plane_bytes_(other.plane_bytes_) {
  // A moved-from source still has its plane_bytes_ but no block, so the block is what is tested.
  if (!other.block_) return;
  block_.reset(static_cast<std::uint8_t*>(std::malloc(plane_bytes_ * kPlanes)));
  if (!block_) throw std::bad_alloc();
  std::memcpy(block_.get(), other.block_.get(), plane_bytes_ * kPlanes);
}

VideoPlanes& VideoPlanes::operator=(const VideoPlanes& other) {
  // The copy is complete before the move assignment frees the old block, so a bad_alloc leaves
  // these planes as they were.
  if (this != &other) *this = VideoPlanes(other);
  return *this;
}

void VideoPlanes::Clear() {
  if (block_) std::memset(block_.get(), 0, plane_bytes_ * kPlanes);
}

}  // namespace brelix::platform
