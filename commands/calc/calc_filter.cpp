// The filter: the lines that have arrived, in small batches answered on a pool of worker
// threads sized from the processors this process may use, written in input order, and all of
// them written before the filter waits for more input.
#include "commands/calc/calc_filter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/calc/answer_pool.h"
#include "commands/calc/calc_answer.h"
#include "commands/calc/calc_line.h"
#include "commands/calc/calc_output.h"
#include "commands/calc/usable_cores.h"

namespace brelix::commands {
namespace {

// Lines in a batch: enough that handing a batch over costs little beside answering it, few
// enough that a thread the system stops for a while holds little of the work.
constexpr std::size_t kBatchLines = 32;
// The lines held at most, answered or not: the workers have this much before them when the
// filter's own thread is stopped, and this much can be answered past a stopped worker's batch
// before that batch is answered again. About 3 MiB of JSON.
constexpr std::size_t kMostHeldLines = 4096;
constexpr unsigned kMostThreads = 64;
// A batch of long lines ends early, so that the batches held take little memory whatever the
// lines; a line keeps the room it grew to only while that is small.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kKeptLineRoom = 4096;

void AnswerBatch(LineBatch& batch, const CalcOptions& options) {
  auto too_long = batch.too_long.begin();
  for (std::size_t i = 0; i < batch.count; ++i) {
    LineReading reading;
    if (too_long != batch.too_long.end() && *too_long == i) {
      ++too_long;
      reading.error = "longer than " + std::to_string(kLongestLine) + " bytes";
    } else {
      reading = ReadCalcLine(batch.lines[i], options.inputs, options.countries);
      if (reading.passed_over) continue;
      if (reading.request && BelowMenuFrequencies(reading.request->inputs.frequency_MHz)) {
        batch.below_menu_frequencies = true;
      }
    }
    const std::size_t out_before = batch.out.size();
    const bool computed =
        AnswerLine(batch.first_number + i, reading, options, false, batch.out, batch.messages);
    batch.all_computed &= computed;
    if (!computed) batch.message_places.push_back({out_before, batch.messages.size()});
  }
}

// Reads into `batch` the next line, which may wait, and the lines after it that can be had
// without waiting, at most a batch. False at the end of the input. True in `full` when the
// batch holds all it may.
bool ReadBatch(LineInput& in, LineBatch& batch, bool& full) {
  batch.count = 0;
  batch.too_long.clear();
  std::size_t bytes = 0;
  do {
    if (batch.count == batch.lines.size()) batch.lines.emplace_back();
    std::string& line = batch.lines[batch.count];
    if (line.capacity() > kKeptLineRoom) std::string().swap(line);
    if (!in.ReadLine(line)) break;
    if (in.LineTooLong()) batch.too_long.push_back(batch.count);
    bytes += line.size();
    ++batch.count;
    full = batch.count == kBatchLines || bytes >= kBatchBytes;
  } while (!full && in.LineWaiting());
  return batch.count > 0;
}

// Batches whose answers have been written, kept for the next lines.
class SpareBatches {
 public:
  std::unique_ptr<LineBatch> Take(std::size_t first_number) {
    std::unique_ptr<LineBatch> batch;
    if (spare_.empty()) {
      batch = std::make_unique<LineBatch>();
    } else {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
    batch->first_number = first_number;
    batch->ClearAnswers();
    return batch;
  }
  void Give(std::unique_ptr<LineBatch> batch) { spare_.push_back(std::move(batch)); }

 private:
  std::vector<std::unique_ptr<LineBatch>> spare_;
};

}  // namespace

int RunFilter(const CalcOptions& options, LineInput& in, TextOutput& out, TextOutput& err) {
  std::string header;
  if (options.form == OutputForm::kTsv) {
    AppendTsvHeader(header, options.inputs.unit, options.sun_day_s.has_value(),
                    options.terrain.has_value());
  }
  out.Write(header);
  out.Flush();
  if (out.Error() != 0) return 1;

  // The pool starts with the first full batch, which says that more input is waiting: a
  // short input, or lines typed one by one, are answered on the filter's own thread, as they
  // are on one processor.
  const unsigned threads = std::min(UsableCores(), kMostThreads);
  std::optional<AnswerPool> pool;
  const std::size_t most_held = std::max(kMostHeldLines / kBatchLines, std::size_t{4} * threads);
  // While this many batches wait for a worker, the filter's thread answers one too; below it,
  // the thread reads on, so that the workers do not run out while the system has stopped it.
  const std::size_t deep_enough = most_held / 2;

  bool all_computed = true;
  SpareBatches spares;
  bool losses_left_out_told = false;
  // Each message goes out just before its line's answer, the answers before it already out, so
  // that `2>&1` reads in input order; messages are rare, and cost two writes each.
  auto write = [&](std::unique_ptr<LineBatch> batch) {
    if (batch->below_menu_frequencies && !losses_left_out_told) {
      out.Flush();
      err.Write(std::string(kMessagePrefix) + std::string(kLossesLeftOut) + "\n");
      err.Flush();
      losses_left_out_told = true;
    }
    const std::string_view answers = batch->out, messages = batch->messages;
    std::size_t written = 0, said = 0;
    for (const LineBatch::MessagePlace& place : batch->message_places) {
      out.Write(answers.substr(written, place.out_before - written));
      out.Flush();
      err.Write(messages.substr(said, place.message_end - said));
      err.Flush();
      written = place.out_before;
      said = place.message_end;
    }
    out.Write(answers.substr(written));
    all_computed &= batch->all_computed;
    spares.Give(std::move(batch));
  };
  std::unique_ptr<LineBatch> spare;  // for answering again the batch of a stopped worker
  std::size_t next_number = 1;
  for (;;) {
    if (!in.LineWaiting()) {  // the next read may wait: every answer goes out first
      if (pool) {
        while (auto batch = pool->TakeOldest()) write(std::move(batch));
      }
      err.Flush();
      out.Flush();
    }
    if (out.Error() != 0) break;  // nobody to answer (a closed pipe), or nowhere to put it
    std::unique_ptr<LineBatch> batch = spares.Take(next_number);
    bool full = false;
    if (!ReadBatch(in, *batch, full)) break;
    next_number += batch->count;
    if (!pool && threads > 1 && full) {
      // One worker fewer than processors: this thread answers batches too, and a thread more
      // than processors made every line cost more.
      pool.emplace(threads - 1, [&options](LineBatch& b) { AnswerBatch(b, options); });
    }
    if (!pool) {
      AnswerBatch(*batch, options);
      write(std::move(batch));
      continue;
    }
    // The bound: the oldest goes out first; a worker that has held it all the while the others
    // answered the batches after it has been stopped, and its batch is answered again here.
    while (pool->Held() >= most_held) {
      if (!spare) spare = spares.Take(0);
      write(pool->TakeOldestOvertaking(spare));
    }
    pool->Submit(std::move(batch));
    while (auto answered = pool->TakeOldestIfAnswered()) write(std::move(answered));
    if (pool->Waiting() > deep_enough) pool->AnswerWaiting();
  }
  if (pool) {
    while (auto batch = pool->TakeOldest()) write(std::move(batch));
  }
  err.Flush();
  out.Flush();
  return all_computed ? 0 : 1;
}

}  // namespace brelix::commands
