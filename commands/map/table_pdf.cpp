// The table measured in the font it is set in (widths grow with the size, so they are measured
// once at one point), then drawn page by page: the title, each block's heads, the rows with a
// hairline under every fifth, and the notes at the end.
#include "commands/map/table_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/posix_io/output_file.h"
#include "commands/map/map_layout.h"

namespace brelix::map {
namespace {

constexpr double kMargin_pt = 36;
constexpr double kLargestTablePoints = 12;
constexpr double kRowHeight = 1.25;  // of the font size
constexpr double kCellGap = 0.7;     // between the columns of a block, of the font size
constexpr double kBlockGap = 1.8;    // between blocks
constexpr double kTitleSize = 1.6;   // the title's font, of the table's
constexpr const char* kFace = "DejaVu Sans";

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double Advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// A cell cut to its column's most characters (whole UTF-8 characters), with "..." for the rest.
std::string Cut(const std::string& text, std::size_t most) {
  if (most == 0) return text;
  std::size_t characters = 0, i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == most) break;
    ++characters;
  }
  if (i >= text.size()) return text;
  std::size_t keep = 0, counted = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
    if (counted == most - 1) {
      keep = k;
      break;
    }
    ++counted;
  }
  return text.substr(0, keep) + "\u2026";
}

// The widths of each column at one point, the heads in bold.
struct Measured {
  std::vector<std::vector<std::string>> cells;  // cut
  std::vector<double> widths;                   // at 1 pt
  double block_width = 0;                       // at 1 pt, the gaps included
  double notes_width = 0;                       // the widest note, at 1 pt
};

Measured Measure(cairo_t* cr, const commands::PrintedTable& t) {
  Measured m;
  m.widths.assign(t.columns.size(), 0);
  Font(cr, 1, true);
  for (std::size_t c = 0; c < t.columns.size(); ++c) m.widths[c] = Advance(cr, t.columns[c].head);
  Font(cr, 1, false);
  for (const std::vector<std::string>& row : t.rows) {
    std::vector<std::string> cut;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
      cut.push_back(Cut(c < row.size() ? row[c] : std::string(), t.columns[c].most_characters));
      m.widths[c] = std::max(m.widths[c], Advance(cr, cut.back()));
    }
    m.cells.push_back(std::move(cut));
  }
  for (double w : m.widths) m.block_width += w;
  m.block_width += kCellGap * static_cast<double>(t.columns.size() - 1);
  for (const std::string& note : t.notes)
    m.notes_width = std::max(m.notes_width, Advance(cr, note));
  return m;
}

// The heights the page gives the rows: the title's line and the heads' above them.
double TopOfRows(double font) {
  return kMargin_pt + font * kTitleSize * 1.3 + font * kRowHeight * 1.4;
}

double NotesHeight(const commands::PrintedTable& t, double font) {
  return t.notes.empty() ? 0 : font * 0.8 + static_cast<double>(t.notes.size()) * font * kRowHeight;
}

TablePages PagesAt(const commands::PrintedTable& t, const Measured& m, PaperSize paper,
                   double font) {
  TablePages p;
  p.font_pt = font;
  const double width = paper.width_pt - 2 * kMargin_pt;
  const double block = m.block_width * font, gap = kBlockGap * font;
  p.blocks = std::max(1, static_cast<int>(std::floor((width + gap) / (block + gap))));
  const double bottom = paper.height_pt - kMargin_pt;
  const double row = font * kRowHeight;
  // Every page keeps the notes' room at its foot, so that the last has it wherever it ends.
  const double room = bottom - TopOfRows(font) - NotesHeight(t, font);
  p.rows_per_block = std::max(1, static_cast<int>(std::floor(room / row)));
  const int per_page = p.blocks * p.rows_per_block;
  const int rows = static_cast<int>(t.rows.size());
  p.pages = std::max(1, (rows + per_page - 1) / per_page);
  return p;
}

// Font options as the map's: the same text metrics on every surface.
struct MeasuringSurface {
  MeasuringSurface()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), cr(cairo_create(surface)) {
    SetMapFontOptions(cr);
  }
  ~MeasuringSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  MeasuringSurface(const MeasuringSurface&) = delete;
  MeasuringSurface& operator=(const MeasuringSurface&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

TablePages Arrange(const commands::PrintedTable& t, const Measured& m, PaperSize paper) {
  const TablePages smallest = PagesAt(t, m, paper, kSmallestTablePoints);
  TablePages best = smallest;
  // Larger type in steps of a quarter point while the pages stay as few.
  for (double font = kSmallestTablePoints + 0.25; font <= kLargestTablePoints; font += 0.25) {
    const TablePages p = PagesAt(t, m, paper, font);
    if (p.pages > smallest.pages) break;
    best = p;
  }
  return best;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<posix_io::OutputFile*>(closure);
  return file->Write(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void DrawPages(cairo_t* cr, const commands::PrintedTable& t, const Measured& m, PaperSize paper,
               const TablePages& p) {
  const double f = p.font_pt, row = f * kRowHeight;
  const double block = m.block_width * f, gap = kBlockGap * f;
  const std::size_t per_page = static_cast<std::size_t>(p.blocks * p.rows_per_block);
  std::size_t next = 0;
  for (int page = 0; page < p.pages; ++page) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Font(cr, f * kTitleSize, true);
    std::string title = t.title;
    if (p.pages > 1) {
      title += "  (page " + std::to_string(page + 1) + " of " + std::to_string(p.pages) + ")";
    }
    cairo_move_to(cr, kMargin_pt, kMargin_pt + f * kTitleSize);
    cairo_show_text(cr, title.c_str());
    const double heads_y = kMargin_pt + f * kTitleSize * 1.3 + f * kRowHeight;
    const std::size_t end = std::min(t.rows.size(), next + per_page);
    double bottom = TopOfRows(f);
    for (int b = 0; b < p.blocks && next < end; ++b) {
      const double left = kMargin_pt + b * (block + gap);
      // The heads, in bold, over a rule.
      Font(cr, f, true);
      double x = left;
      for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const double w = m.widths[c] * f;
        const double shift = t.columns[c].right_aligned ? w - Advance(cr, t.columns[c].head) : 0;
        cairo_move_to(cr, x + shift, heads_y);
        cairo_show_text(cr, t.columns[c].head.c_str());
        x += w + kCellGap * f;
      }
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, left, heads_y + f * 0.35);
      cairo_line_to(cr, left + block, heads_y + f * 0.35);
      cairo_stroke(cr);
      Font(cr, f, false);
      double y = TopOfRows(f);
      for (int r = 0; r < p.rows_per_block && next < end; ++r, ++next) {
        y += row;
        x = left;
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
          const double w = m.widths[c] * f;
          const std::string& cell = m.cells[next][c];
          const double shift = t.columns[c].right_aligned ? w - Advance(cr, cell) : 0;
          cairo_move_to(cr, x + shift, y - f * 0.25);
          cairo_show_text(cr, cell.c_str());
          x += w + kCellGap * f;
        }
        if (r % 5 == 4) {  // a hairline under every fifth row, to keep the eye on its row
          cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
          cairo_set_line_width(cr, 0.25);
          cairo_move_to(cr, left, y + f * 0.05);
          cairo_line_to(cr, left + block, y + f * 0.05);
          cairo_stroke(cr);
          cairo_set_source_rgb(cr, 0, 0, 0);
        }
      }
      bottom = std::max(bottom, y);
    }
    if (page == p.pages - 1) {
      Font(cr, f, false);
      // The notes set smaller where a line is wider than the page.
      const double width = paper.width_pt - 2 * kMargin_pt;
      const double size = m.notes_width * f > width ? width / m.notes_width : f;
      Font(cr, size, false);
      double y = bottom + f * 0.8;
      for (const std::string& note : t.notes) {
        y += row;
        cairo_move_to(cr, kMargin_pt, y);
        cairo_show_text(cr, note.c_str());
      }
    }
    cairo_show_page(cr);
  }
}

}  // namespace

TablePages ArrangeTable(const commands::PrintedTable& table, PaperSize paper) {
  MeasuringSurface measuring;
  return Arrange(table, Measure(measuring.cr, table), paper);
}

bool WriteTablePdf(const commands::PrintedTable& table, const std::string& path, PaperSize paper,
                   std::string& error) {
  MeasuringSurface measuring;
  const Measured measured = Measure(measuring.cr, table);
  const TablePages pages = Arrange(table, measured, paper);
  posix_io::OutputFile file(path);
  if (!file.Opened()) {
    error = "cannot write " + path + ": " + file.ErrorText();
    return false;
  }
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(&WriteToFile, &file, paper.width_pt, paper.height_pt);
  cairo_t* cr = cairo_create(surface);
  SetMapFontOptions(cr);
  DrawPages(cr, table, measured, paper, pages);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
    error = std::string("cannot draw the table: ") + cairo_status_to_string(status);
    return false;
  }
  if (!file.Finish()) {
    error = "cannot write " + path + ": " + file.ErrorText();
    return false;
  }
  return true;
}

}  // namespace brelix::map
