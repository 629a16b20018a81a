// The filter: batches of the lines that have arrived, answered on worker threads, written in
// order before the next wait for input.
#include "commands/calc_filter.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "commands/calc_answer.h"
#include "commands/calc_line.h"
#include "commands/calc_output.h"

namespace brelix::commands {
namespace {

// A batch holds at most this many lines, so that answers go out steadily from a long input and
// the memory stays bounded; below the smaller figure one thread answers alone.
constexpr std::size_t kBatchLines = 16384;
constexpr std::size_t kLinesPerThread = 512;
constexpr unsigned kMostThreads = 8;

struct Slice {
  std::size_t first = 0, count = 0;
  std::string out, messages;
  bool all_computed = true;
};

void AnswerSlice(const std::vector<std::string>& lines, std::size_t first_number,
                 const CalcOptions& options, Slice& slice) {
  for (std::size_t i = slice.first; i < slice.first + slice.count; ++i) {
    const LineReading reading = ReadCalcLine(lines[i], options.inputs);
    if (reading.passed_over) continue;
    slice.all_computed &=
        AnswerLine(first_number + i, reading, options, false, slice.out, slice.messages);
  }
}

// Reads the lines that can be had without waiting, at least one, at most a batch; false at the
// end of the input with nothing read.
bool ReadBatch(LineInput& in, std::vector<std::string>& lines) {
  lines.clear();
  std::string line;
  while (lines.size() < kBatchLines && in.ReadLine(line)) {
    lines.push_back(std::move(line));
    if (!in.LineWaiting()) break;  // the next line would have to be waited for
  }
  return !lines.empty();
}

unsigned ThreadsFor(std::size_t lines) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t wanted = lines / kLinesPerThread;
  return static_cast<unsigned>(std::clamp<std::size_t>(wanted, 1, std::min(cores, kMostThreads)));
}

}  // namespace

int RunFilter(const CalcOptions& options, LineInput& in, TextOutput& out, TextOutput& err) {
  std::string header;
  if (options.form == OutputForm::kTsv) AppendTsvHeader(header);
  out.Write(header);
  out.Flush();
  bool all_computed = true;
  std::size_t next_number = 1;
  std::vector<std::string> lines;
  std::vector<Slice> slices;
  while (ReadBatch(in, lines)) {
    const unsigned threads = ThreadsFor(lines.size());
    slices.assign(threads, Slice{});
    const std::size_t per_slice = (lines.size() + threads - 1) / threads;
    for (unsigned t = 0; t < threads; ++t) {
      slices[t].first = std::min(lines.size(), t * per_slice);
      slices[t].count = std::min(per_slice, lines.size() - slices[t].first);
    }
    if (threads == 1) {
      AnswerSlice(lines, next_number, options, slices[0]);
    } else {
      std::vector<std::jthread> workers;
      for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back([&, t] { AnswerSlice(lines, next_number, options, slices[t]); });
      }
      AnswerSlice(lines, next_number, options, slices[0]);
    }  // the workers are joined here
    for (const Slice& slice : slices) {
      err.Write(slice.messages);
      out.Write(slice.out);
      all_computed &= slice.all_computed;
    }
    err.Flush();
    out.Flush();
    next_number += lines.size();
  }
  return all_computed ? 0 : 1;
}

}  // namespace brelix::commands
