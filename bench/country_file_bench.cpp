// The country file read once, as the first callsign of a run reads it: cty.dat's 340 entities
// and their 30,000 prefixes and calls parsed and indexed, which should take a few milliseconds;
// and one callsign resolved through the index.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model/country/callsign_lookup.h"
#include "model/country/country_file.h"

namespace {

std::string ShippedCountryFile() {
  std::ifstream in(BRELIX_COUNTRY_FILE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_ReadAndIndexCountryFile(benchmark::State& state) {
  const std::string text = ShippedCountryFile();
  for (auto _ : state) {
    auto reading = brelix::country::ReadCountryFile(text);
    const brelix::country::CallsignIndex index(*reading.file);
    benchmark::DoNotOptimize(index.prefixes());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndIndexCountryFile)->Unit(benchmark::kMillisecond);

void BM_ResolveCallsign(benchmark::State& state) {
  const auto reading = brelix::country::ReadCountryFile(ShippedCountryFile());
  const brelix::country::CallsignIndex index(*reading.file);
  for (auto _ : state) {
    auto r = index.Resolve("W1AW/KH6");
    benchmark::DoNotOptimize(r.call);
  }
}
BENCHMARK(BM_ResolveCallsign);

}  // namespace
