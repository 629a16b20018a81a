// The band table of the ADIF format (its Band enumeration).
#include "adif/adif_bands.h"

namespace brelix::adif {
namespace {

// Finds a band by name or by frequency with a front-to-back scan of one constant table, and hands
// out pointers into it that stay valid for the whole run. The names are stored in lower case
// because SameName folds only its first argument, so a row with a capital in its name could not be
// found. The ranges are in MHz, ascend and do not overlap, so at most one row fits a frequency.
constexpr Band kBands[] = {
    {"2190m", 0.1357, 0.1378}, {"630m", 0.472, 0.479},  {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},        {"80m", 3.5, 4.0},       {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},         {"30m", 10.1, 10.15},    {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},   {"15m", 21.0, 21.45},    {"12m", 24.890, 24.99},
    {"10m", 28.0, 29.7},       {"8m", 40, 45},          {"6m", 50, 54},
    {"5m", 54.000001, 69.9},   {"4m", 70, 71},          {"2m", 144, 148},
    {"1.25m", 222, 225},       {"70cm", 420, 450},      {"33cm", 902, 928},
    {"23cm", 1240, 1300},      {"13cm", 2300, 2450},    {"9cm", 3300, 3500},
    {"6cm", 5650, 5925},       {"3cm", 10000, 10500},   {"1.25cm", 24000, 24250},
    {"6mm", 47000, 47200},     {"4mm", 75500, 81000},   {"2.5mm", 119980, 123000},
    {"2mm", 134000, 149000},   {"1mm", 241000, 250000}, {"submm", 300000, 7500000},
};

bool SameName(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const Band> Bands() {
  return kBands;
}

const Band* BandNamed(std::string_view name) {
  for (const Band& band : kBands) {
    if (SameName(name, band.name)) return &band;
  }
  return nullptr;
}

const Band* BandOfFrequency(double frequency_MHz) {
  for (const Band& band : kBands) {
    // Both edges belong to the band: 54 gives 6m, as 5m starts just above it, while 7.35 falls
    // between 40m and 30m and gives null.
    if (frequency_MHz >= band.lowest_MHz && frequency_MHz <= band.highest_MHz) return &band;
  }
  return nullptr;
}

}  // namespace brelix::adif
