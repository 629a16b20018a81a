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

// The lines of a batch; their strings are kept from batch to batch, so that reading a line
// seldom allocates.
struct Batch {
  std::vector<std::string> lines;
  std::size_t count = 0;
  std::size_t first_number = 1;  // the line number of lines[0]
};

void AnswerSlice(const Batch& batch, const CalcOptions& options, Slice& slice) {
  for (std::size_t i = slice.first; i < slice.first + slice.count; ++i) {
    const LineReading reading = ReadCalcLine(batch.lines[i], options.inputs, options.countries);
    if (reading.passed_over) continue;
    slice.all_computed &=
        AnswerLine(batch.first_number + i, reading, options, false, slice.out, slice.messages);
  }
}

// Reads into `batch` the lines that can be had without waiting, at most a batch; when
// `may_wait`, the first line is waited for. False when it read nothing.
bool ReadBatch(LineInput& in, bool may_wait, Batch& batch) {
  batch.count = 0;
  while (batch.count < kBatchLines && (may_wait || in.LineWaiting())) {
    if (batch.count == batch.lines.size()) batch.lines.emplace_back();
    if (!in.ReadLine(batch.lines[batch.count])) break;
    ++batch.count;
    may_wait = false;  // the next line only if it has arrived
  }
  return batch.count > 0;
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
  Batch current, next;
  std::vector<Slice> slices;
  bool have = ReadBatch(in, true, current);
  while (have) {
    const unsigned threads = ThreadsFor(current.count);
    slices.assign(threads, Slice{});
    const std::size_t per_slice = (current.count + threads - 1) / threads;
    for (unsigned t = 0; t < threads; ++t) {
      slices[t].first = std::min(current.count, t * per_slice);
      slices[t].count = std::min(per_slice, current.count - slices[t].first);
    }
    next.first_number = current.first_number + current.count;
    bool have_next = false;
    if (threads == 1) {
      AnswerSlice(current, options, slices[0]);
    } else {
      // The workers answer this batch while the lines that have arrived meanwhile are read.
      std::vector<std::jthread> workers;
      for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] { AnswerSlice(current, options, slices[t]); });
      }
      have_next = ReadBatch(in, false, next);
    }  // the workers are joined here
    for (const Slice& slice : slices) {
      err.Write(slice.messages);
      out.Write(slice.out);
      all_computed &= slice.all_computed;
    }
    err.Flush();
    out.Flush();  // every answer out before the filter waits for input
    if (have_next) {
      std::swap(current, next);
    } else {
      const std::size_t first_number = next.first_number;
      have = ReadBatch(in, true, current);
      current.first_number = first_number;
    }
  }
  return all_computed ? 0 : 1;
}

}  // namespace brelix::commands
