// The map into a file: cairo draws onto an image (PNG), an SVG or a PDF surface that writes into
// a temporary file; the file is flushed to disk and renamed into place.
#include "map/map_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "map/png_encoding.h"

namespace brelix::map {
namespace {

std::string LowerCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return text;
}

// The temporary file that cairo writes to: removed unless Keep has renamed it over the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : name_(target + ".XXXXXX") {
    std::vector<char> name(name_.begin(), name_.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    opened_ = fd_ >= 0;
    if (opened_) name_ = name.data();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (opened_ && !kept_) ::unlink(name_.c_str());
  }
  bool Opened() const { return opened_; }

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<TemporaryFile*>(closure);
    while (length > 0) {
      const ssize_t n = ::write(self->fd_, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        self->write_error_ = n < 0 ? errno : ENOSPC;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += n;
      length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // Syncs, closes and renames over `target`; false with the reason in `error` otherwise.
  bool Keep(const std::string& target, std::string& error) {
    if (write_error_ != 0) return Fail("cannot write " + target, write_error_, error);
    // mkstemp makes the file readable by its owner only; a picture is for everyone to read.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    if (::fsync(fd_) != 0) return Fail("cannot write " + target, errno, error);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail("cannot write " + target, errno, error);
    if (::rename(name_.c_str(), target.c_str()) != 0) {
      return Fail("cannot write " + target, errno, error);
    }
    kept_ = true;
    return true;
  }

 private:
  static bool Fail(const std::string& what, int code, std::string& error) {
    error = what + ": " + std::strerror(code);
    return false;
  }
  std::string name_;
  int fd_ = -1;
  bool opened_ = false;
  int write_error_ = 0;
  bool kept_ = false;
};

}  // namespace

// Where a map for `path` goes: through a symbolic link to the file it names, so that the link
// stays a link (as a text editor saves through one).
std::string ResolvedTarget(const std::string& path) {
  std::error_code error;
  std::filesystem::path target = path;
  for (int links = 0; links < 40 && std::filesystem::is_symlink(target, error); ++links) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target.string();
}

std::optional<PictureFormat> FormatOfPath(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = LowerCase(path.substr(dot + 1));
  if (extension == "png") return PictureFormat::Png;
  if (extension == "svg") return PictureFormat::Svg;
  if (extension == "pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

PageFit FitOnPage(PictureSize picture, PaperSize paper) {
  const double margin_pt = 36;  // half an inch, inside what printers reach
  const double scale = std::min((paper.width_pt - 2 * margin_pt) / picture.width_px,
                                (paper.height_pt - 2 * margin_pt) / picture.height_px);
  return {scale, (paper.width_pt - scale * picture.width_px) / 2, margin_pt};
}

namespace {

// The PDF page: white paper, the map on it as on the screen.
void DrawMapPage(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines,
                 PictureSize size, PaperSize paper) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const PageFit fit = FitOnPage(size, paper);
  cairo_translate(cr, fit.left_pt, fit.top_pt);
  cairo_scale(cr, fit.scale, fit.scale);
  cairo_rectangle(cr, 0, 0, size.width_px, size.height_px);
  cairo_clip(cr);
  DrawMap(cr, request, coastlines);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool MapPngBytes(const MapRequest& request, const Coastlines& coastlines, std::string& bytes,
                 std::string& error) {
  const PictureSize size = MapPictureSize(request);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
  cairo_t* cr = cairo_create(surface);
  DrawMap(cr, request, coastlines);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  bytes.clear();
  if (status == CAIRO_STATUS_SUCCESS) status = WritePngStream(surface, &AppendToString, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot draw the map: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool WriteMapFile(const std::string& path, const MapRequest& request, const Coastlines& coastlines,
                  std::string& error, PaperSize paper) {
  const std::optional<PictureFormat> format = FormatOfPath(path);
  if (!format) {
    error = "the map file must end in .png, .svg or .pdf: " + path;
    return false;
  }
  const PictureSize size = MapPictureSize(request);
  const std::string target = ResolvedTarget(path);
  TemporaryFile file(target);
  if (!file.Opened()) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  cairo_surface_t* surface = nullptr;
  switch (*format) {
    case PictureFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
      break;
    case PictureFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(&TemporaryFile::Write, &file, size.width_px,
                                                    size.height_px);
      // Width and height in pixels, as --size gives them (cairo's default unit is the point).
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      break;
    case PictureFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(&TemporaryFile::Write, &file, paper.width_pt,
                                                    paper.height_pt);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  if (*format == PictureFormat::Pdf) {
    DrawMapPage(cr, request, coastlines, size, paper);
  } else {
    DrawMap(cr, request, coastlines);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && *format == PictureFormat::Png) {
    status = WritePngStream(surface, &TemporaryFile::Write, &file);
  }
  cairo_surface_finish(surface);  // an SVG surface writes its end here
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
    error = std::string("cannot draw the map: ") + cairo_status_to_string(status);
    return false;
  }
  return file.Keep(target, error);
}

}  // namespace brelix::map
