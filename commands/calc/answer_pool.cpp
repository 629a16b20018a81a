// The filter's worker threads: one queue of batches to answer, one of batches in input order.
#include "commands/calc/answer_pool.h"

#include <new>
#include <system_error>
#include <utility>

namespace brelix::commands {

AnswerPool::AnswerPool(unsigned threads, Answer answer) : answer_(std::move(answer)) {
  try {
    workers_.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // No more threads (a low limit on processes or on memory for their stacks): the workers
    // there are do the work, and the taker answers what they leave.
  } catch (const std::bad_alloc&) {
  }
}

AnswerPool::~AnswerPool() {
  {
    std::lock_guard hold(lock_);
    ending_ = true;
  }
  work_waiting_.notify_all();
  workers_.clear();  // joins
}

void AnswerPool::Submit(std::unique_ptr<LineBatch> batch) {
  {
    std::lock_guard hold(lock_);
    batch->answered = false;
    to_answer_.push_back(batch.get());
    in_order_.push_back(std::move(batch));
  }
  work_waiting_.notify_one();
}

std::unique_ptr<LineBatch> AnswerPool::TakeOldest() {
  std::unique_lock hold(lock_);
  if (in_order_.empty()) return nullptr;
  // Rather than wait, the caller answers batches no worker has taken yet: a worker that the
  // system has stopped for a while (a busy machine) then holds up less.
  while (!in_order_.front()->answered && !to_answer_.empty()) AnswerOne(hold);
  batch_answered_.wait(hold, [this] { return in_order_.front()->answered; });
  std::unique_ptr<LineBatch> oldest = PopOldest();
  hold.unlock();
  return Checked(std::move(oldest));
}

std::unique_ptr<LineBatch> AnswerPool::TakeOldestIfAnswered() {
  std::unique_lock hold(lock_);
  if (in_order_.empty() || !in_order_.front()->answered) return nullptr;
  std::unique_ptr<LineBatch> oldest = PopOldest();
  hold.unlock();
  return Checked(std::move(oldest));
}

std::unique_ptr<LineBatch> AnswerPool::PopOldest() {
  std::unique_ptr<LineBatch> oldest = std::move(in_order_.front());
  in_order_.pop_front();
  return oldest;
}

std::unique_ptr<LineBatch> AnswerPool::Checked(std::unique_ptr<LineBatch> batch) {
  if (!batch || !batch->failure) return batch;
  // A worker may find no memory where this thread still does (a thread's own heap cannot be
  // had under a low limit): the batch is answered again here, and what fails here is thrown.
  batch->failure = nullptr;
  batch->out.clear();
  batch->messages.clear();
  batch->all_computed = true;
  answer_(*batch);
  return batch;
}

void AnswerPool::AnswerOne(std::unique_lock<std::mutex>& hold) {
  LineBatch* batch = to_answer_.front();
  to_answer_.pop_front();
  hold.unlock();
  try {
    answer_(*batch);
  } catch (...) {
    batch->failure = std::current_exception();
  }
  hold.lock();
  batch->answered = true;
  // Only the filter's thread waits for an answer, and only for the oldest batch.
  if (batch == in_order_.front().get()) batch_answered_.notify_one();
}

void AnswerPool::Work() {
  std::unique_lock hold(lock_);
  for (;;) {
    work_waiting_.wait(hold, [this] { return ending_ || !to_answer_.empty(); });
    if (to_answer_.empty()) return;  // ending, and nothing left
    AnswerOne(hold);
  }
}

}  // namespace brelix::commands
