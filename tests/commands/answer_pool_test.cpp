// The filter's worker threads: batches taken back in the order they were handed in, whichever
// thread answered them and whichever finished first; and the thread count from the affinity
// mask.
#include "commands/calc/answer_pool.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "commands/calc/usable_cores.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace brelix::commands {
namespace {

std::string AnswerText(std::size_t n) {
  std::string text = "answer ";
  text += std::to_string(n);
  return text;
}

std::unique_ptr<LineBatch> BatchNumbered(std::size_t n) {
  auto batch = std::make_unique<LineBatch>();
  batch->first_number = n;
  return batch;
}

TEST(AnswerPool, GivesBatchesBackInTheOrderHandedIn) {
  AnswerPool pool(3, [](LineBatch& b) { b.out = AnswerText(b.first_number); });
  EXPECT_EQ(pool.TakeOldest(), nullptr);  // nothing held: no wait
  for (std::size_t n = 0; n < 200; ++n) pool.Submit(BatchNumbered(n));
  EXPECT_EQ(pool.Held(), 200u);
  for (std::size_t n = 0; n < 200; ++n) {
    const auto batch = pool.TakeOldest();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->first_number, n);
    EXPECT_EQ(batch->out, AnswerText(n));
  }
  EXPECT_EQ(pool.Held(), 0u);
}

// The first batch is answered only after the second: the second must wait for it all the same.
TEST(AnswerPool, ALaterBatchAnsweredFirstWaitsForTheOlder) {
  std::latch second_answered(1);
  AnswerPool pool(2, [&](LineBatch& b) {
    if (b.first_number == 0) second_answered.wait();
    if (b.first_number == 1) second_answered.count_down();
  });
  pool.Submit(BatchNumbered(0));
  pool.Submit(BatchNumbered(1));
  EXPECT_EQ(pool.TakeOldest()->first_number, 0u);  // waits for the first, answered last
  EXPECT_EQ(pool.TakeOldest()->first_number, 1u);
  EXPECT_EQ(pool.TakeOldestIfAnswered(), nullptr);
}

// A worker stopped while it holds the oldest batch (a processor shared with other work) holds up
// nobody: the taker answers the batch again from its lines and goes on; the stopped worker's
// answer, when it comes, is dropped.
TEST(AnswerPool, TheTakerOvertakesAWorkerStoppedOnTheOldestBatch) {
  const std::thread::id taker = std::this_thread::get_id();
  std::latch worker_has_it(1), worker_may_go(1);
  AnswerPool pool(1, [&](LineBatch& b) {
    b.out = AnswerText(b.first_number) + " " + b.lines[0];
    if (std::this_thread::get_id() != taker && b.first_number == 0) {
      worker_has_it.count_down();
      worker_may_go.wait();
      b.out = "late";
    }
  });
  for (std::size_t n = 0; n < 3; ++n) {
    auto batch = BatchNumbered(n);
    batch->lines = {"line " + std::to_string(n)};
    batch->count = 1;
    pool.Submit(std::move(batch));
  }
  worker_has_it.wait();
  for (std::size_t n = 0; n < 3; ++n) {
    auto spare = std::make_unique<LineBatch>();
    const auto batch = pool.TakeOldestOvertaking(spare);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->first_number, n);
    EXPECT_EQ(batch->out, AnswerText(n) + " line " + std::to_string(n));
    EXPECT_EQ(spare == nullptr, n == 0);  // used only for the stopped worker's batch
  }
  EXPECT_EQ(pool.Held(), 0u);
  worker_may_go.count_down();
}  // the worker drops the batch it answered late; the sanitizers watch that it is freed once

TEST(AnswerPool, EndsWithBatchesStillHeld) {
  AnswerPool pool(2, [](LineBatch& b) { b.out.push_back('x'); });
  for (std::size_t n = 0; n < 50; ++n) pool.Submit(BatchNumbered(n));
}  // the destructor lets the workers end; the sanitizers watch the rest

// A worker that finds no memory (a thread's heap under a low limit) leaves the batch to the
// taker, which answers it again on its own thread; what fails there too reaches the taker as
// the exception, and no worker ends the process.
TEST(AnswerPool, AnAnswerThatFailsOnAWorkerIsAnsweredAgainByTheTaker) {
  const std::thread::id taker = std::this_thread::get_id();
  AnswerPool pool(2, [taker](LineBatch& b) {
    if (b.first_number == 2 || std::this_thread::get_id() != taker) {
      b.out = "part of an answer";
      throw std::bad_alloc();
    }
    b.out = AnswerText(b.first_number);
  });
  for (std::size_t n = 0; n < 3; ++n) pool.Submit(BatchNumbered(n));
  for (std::size_t n = 0; n < 2; ++n) {
    const auto batch = pool.TakeOldest();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->out, AnswerText(n));  // the failed worker's part is gone
  }
  EXPECT_THROW(pool.TakeOldest(), std::bad_alloc);
  EXPECT_EQ(pool.Held(), 0u);
}

#if defined(__linux__)
TEST(UsableCores, FollowsTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(UsableCores(), static_cast<unsigned>(CPU_COUNT(&saved)));
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCores(), 1u);  // as under `taskset -c N`
  ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
}
#endif

}  // namespace
}  // namespace brelix::commands
