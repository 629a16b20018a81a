// `brelix log` on a log of 100,000 QSOs, which should take well under a second on one core:
// the ADIF read alone, and the whole command (read, every QSO placed by its locators or its call
// through the country file, the summary, the log written again to a file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "commands/log/log_command.h"
#include "model/adif/adif_log.h"

namespace {

constexpr int kQsos = 100000;

// A log as loggers write it, from a fixed seed: a third of the QSOs with no GRIDSQUARE, placed
// by their call.
const std::string& BigLog() {
  static const std::string log = [] {
    std::mt19937 random(33);
    const char* calls[] = {"DL1ABC", "VK2XY", "JA1AA", "W1AW", "ZS6ABC", "PY2XX", "E73A", "4X4AA"};
    const char* bands[] = {"160m", "80m", "40m", "20m", "15m", "10m", "2m"};
    const auto letter = [&random](int n) { return static_cast<char>('A' + random() % n); };
    const auto digit = [&random] { return static_cast<char>('0' + random() % 10); };
    std::string text = "Generated\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\r\n";
    for (int i = 0; i < kQsos; ++i) {
      const std::string call = calls[random() % 8];
      const std::string band = bands[random() % 7];
      text += "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>20260101 ";
      text += "<TIME_ON:4>1200 <BAND:" + std::to_string(band.size()) + ">" + band;
      text += " <MODE:3>SSB <MY_GRIDSQUARE:6>JO62QM ";
      if (i % 3 != 0) {
        const std::string grid = {letter(18), letter(18), digit(), digit(), letter(24), letter(24)};
        text += "<GRIDSQUARE:6>" + grid + " ";
      }
      text += "<COMMENT:12>tnx 5<9 fer <EOR>\r\n";
    }
    return text;
  }();
  return log;
}

class NullOutput final : public brelix::commands::TextOutput {
 public:
  void Write(std::string_view text) override { bytes += text.size(); }
  void Flush() override {}
  std::size_t bytes = 0;
};

void BM_ReadAdi100kQsos(benchmark::State& state) {
  const std::string& log = BigLog();
  for (auto _ : state) {
    const brelix::adif::LogReading reading = brelix::adif::ReadAdi(log);
    benchmark::DoNotOptimize(reading.records.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_ReadAdi100kQsos)->Unit(benchmark::kMillisecond);

void BM_LogCommand100kQsos(benchmark::State& state) {
  const std::string& log = BigLog();
  char out_path[] = "/tmp/brelix-log-bench-XXXXXX";
  const int fd = mkstemp(out_path);
  if (fd >= 0) close(fd);
  const std::vector<std::string> args = {"log.adi", "-o", out_path, "--cty", BRELIX_COUNTRY_FILE};
  const std::vector<std::string_view> views(args.begin(), args.end());
  const brelix::commands::LogReader read = [&log](const std::string&) {
    brelix::commands::LogBytes bytes;
    bytes.bytes = log;
    bytes.read = true;
    return bytes;
  };
  for (auto _ : state) {
    NullOutput out, err;
    const int status = brelix::commands::RunLog(views, read, BRELIX_COUNTRY_DIR, out, err);
    if (status != 0) state.SkipWithError("brelix log failed");
    benchmark::DoNotOptimize(out.bytes);
  }
  std::remove(out_path);
  state.counters["QSOs"] = kQsos;
}
BENCHMARK(BM_LogCommand100kQsos)->Unit(benchmark::kMillisecond);

}  // namespace
