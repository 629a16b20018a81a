// Writes the map to a PNG, SVG or PDF file, chosen by the file's extension, or a PNG to a
// stream. The picture goes into a temporary file beside the target (the file a symbolic link
// names, for a link), which is renamed over it only once it is whole; a device or a FIFO (or a
// link to one) is written in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/map/map_picture.h"

namespace brelix::map {

enum class PictureFormat { Png, Svg, Pdf };

// The page of a PDF map, in points.
struct PaperSize {
  double width_pt = 595.276;  // A4
  double height_pt = 841.890;
};
inline constexpr PaperSize kA4{595.276, 841.890};
inline constexpr PaperSize kLetter{612, 792};
inline constexpr PaperSize kA3{841.890, 1190.551};

// A paper by its name (a4, a3, letter), upright or turned on its side; none for another name.
std::optional<PaperSize> PaperNamed(std::string_view name, bool landscape);

// The shape of what a page holds inside its margins, its height over its width: the picture
// that fills it (MapRequest::page_aspect).
double PageAspect(PaperSize paper);

// The format of `path` by its extension (.png, .svg or .pdf, either case); nothing for another.
std::optional<PictureFormat> FormatOfPath(const std::string& path);

// Where the map lies on a PDF page: its scale from the picture's pixels to points and its top
// left corner, the whole picture inside the margins and centred across the page.
struct PageFit {
  double scale = 1, left_pt = 0, top_pt = 0;
};
PageFit FitOnPage(PictureSize picture, PaperSize paper);

// The PNG's bytes, for standard output; false with `error` when they cannot be made.
bool MapPngBytes(const MapRequest& request, const Coastlines& coastlines, std::string& bytes,
                 std::string& error);

// False, with `error` saying why, when the file cannot be written; the target is then as it was
// and no temporary file is left.
bool WriteMapFile(const std::string& path, const MapRequest& request, const Coastlines& coastlines,
                  std::string& error, PaperSize paper = kA4);

}  // namespace brelix::map
