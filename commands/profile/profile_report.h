// What `brelix profile` writes: for people in 80 columns, one JSON object, or the profile's
// points as tab-separated values.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/profile/profile_options.h"
#include "model/itm/point_to_point.h"
#include "model/terrain/fresnel_clearance.h"

namespace brelix::profile {

using terrain::Clearance;
using terrain::ClearanceOf;
using terrain::ClearancePoint;
using terrain::EarthRadius_m;

struct ProfileReport {
  std::string label_a, label_b;  // the stations as given (empty with --pfl alone)
  std::optional<double> azimuth_a_deg, azimuth_b_deg;
  double spacing_m = 0.0;
  std::size_t points = 0;
  std::string source;                // "tiles in DIR" or "profile file FILE"
  std::set<std::string> sea_filled;  // missing tiles taken as sea level
  double ground_a_m = 0.0, ground_b_m = 0.0;
  itm::Prediction itm;
  double received_dBm = 0.0;
  Clearance clearance;
};

std::string ReportText(const ProfileReport& r, const ProfileOptions& o);
std::string ReportJson(const ProfileReport& r, const ProfileOptions& o);
std::string ReportTsv(const ProfileReport& r);
// The figures of the picture's legend, a line each.
std::vector<std::string> LegendLines(const ProfileReport& r, const ProfileOptions& o);

}  // namespace brelix::profile
