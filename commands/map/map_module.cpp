// `brelix map` as a module of its own (brelix-map.so): its table for the process entry.
#include "commands/map/map_module.h"

#include <optional>

#include "commands/map/map_file.h"
#include "commands/map/table_pdf.h"

namespace {

using namespace brelix::map;

MapCommandResult RunWithDataIn(const std::vector<std::string_view>& arguments,
                               const std::string& data_folder) {
  return RunMapCommand(arguments, MapDataFilesIn(data_folder));
}

bool PrintTable(const brelix::commands::PrintedTable& table, const std::string& path,
                const std::string& paper, std::string& error) {
  // The paper is looked up first, so an unknown name fails with its own error before WriteTablePdf
  // is called.
  const std::optional<PaperSize> size = PaperNamed(paper, false);
  if (!size) {
    error = "no paper named '" + paper + "'";
    return false;
  }
  return WriteTablePdf(table, path, *size, error);
}

// Holds the interface number compiled into this module; the entries are positional, in the order
// of MapModule's fields.
constexpr MapModule kMap{kMapModuleInterface, &RunWithDataIn, &WriteProfilePicture, &PrintTable};

}  // namespace

// C linkage keeps the symbol's name unmangled for lookup by name; the table is static, so the
// caller must not free it or use it after unloading the module.
extern "C" const MapModule* brelix_map_module() {
  return &kMap;
}
