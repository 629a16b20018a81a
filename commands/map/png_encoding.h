// The PNG of a cairo image surface, compressed for speed: the map's flat colours pack well even
// at zlib's fast levels, where cairo's own PNG writer spends most of a map's time.
#pragma once

#include <cairo.h>

namespace brelix::map {

// Writes `surface` (CAIRO_FORMAT_RGB24) as an RGB PNG through `write`, the callback of cairo's
// stream writers. CAIRO_STATUS_WRITE_ERROR when `write` failed or libpng gave up.
cairo_status_t WritePngStream(cairo_surface_t* surface, cairo_write_func_t write, void* closure);

}  // namespace brelix::map
