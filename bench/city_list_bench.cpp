// The city list at its largest: loading 2001 entries from CITYDATA.TXT, and sorting them by name.
// Each should take well under 50 milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "program/cities/city_file.h"
#include "program/cities/city_picker.h"

namespace {

// A file of 2001 places in an order far from sorted by name, so that the sort has work to do.
std::string WriteLargestCityFile() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("brelix_bench_citydata_" + std::to_string(::getpid()) + ".TXT");
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 2001; ++i) {
    const int scrambled = (i * 7919) % 2001;
    std::string name = "Place ";
    for (int k = scrambled; k > 0; k /= 26) name += static_cast<char>('a' + k % 26);
    name.resize(31, ' ');
    out << name << (i % 89) << ":12:34 N " << (i % 179) << ":56:07 W\r\n";
  }
  return path.string();
}

void BM_LoadCityList2001(benchmark::State& state) {
  const std::string path = WriteLargestCityFile();
  brelix::platform::Dos dos;
  for (auto _ : state) {
    brelix::cities::Cities c;
    c.CityFilePath = path;
    brelix::cities::LoadCityList(c, dos);
    benchmark::DoNotOptimize(c.CityLast);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadCityList2001)->Unit(benchmark::kMillisecond);

void BM_SortCityListByName2001(benchmark::State& state) {
  const std::string path = WriteLargestCityFile();
  brelix::platform::Dos dos;
  brelix::cities::Cities loaded;
  loaded.CityFilePath = path;
  brelix::cities::LoadCityList(loaded, dos);
  for (auto _ : state) {
    state.PauseTiming();
    brelix::cities::Cities c = loaded;
    c.SortByName = true;
    state.ResumeTiming();
    brelix::cities::SortCityList(c);
    benchmark::DoNotOptimize(c.CityList.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SortCityListByName2001)->Unit(benchmark::kMillisecond);

}  // namespace
