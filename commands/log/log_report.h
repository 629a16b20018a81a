// What `brelix log` tells of a log: a summary for people, one JSON object or TSV row per QSO;
// and the fields it fills in the log written again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/log/log_qsos.h"
#include "model/adif/log_edit.h"

namespace brelix::commands {

// The summary: QSOs read, placed and not placed (each with its record and why), where the
// stations were read from, per band the longest QSO, a count per continent and per 30 degrees
// of heading.
std::string LogSummary(std::string_view name, const std::vector<PlacedQso>& qsos);

// One JSON object per QSO, a line each.
std::string LogJson(const std::vector<PlacedQso>& qsos);

// A header line, then one row per QSO.
std::string LogTsv(const std::vector<PlacedQso>& qsos);

// The fields set in each placed QSO: DISTANCE (km) and ANT_AZ (degrees) from the path, COUNTRY,
// DXCC, CQZ, ITUZ and CONT from the country file where it knows them.
std::vector<adif::RecordEdit> LogEdits(const std::vector<PlacedQso>& qsos);

}  // namespace brelix::commands
