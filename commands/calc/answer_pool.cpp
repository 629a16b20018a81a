// The filter's worker threads: one queue of batches to answer, one of batches in input order.
#include "commands/calc/answer_pool.h"

#include <algorithm>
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
    batch->being_answered = false;
    batch->overtaken = false;
    to_answer_.push_back(batch.get());
    in_order_.push_back(std::move(batch));
  }
  work_waiting_.notify_one();
}

std::size_t AnswerPool::Held() const {
  std::lock_guard hold(lock_);
  return in_order_.size();
}

std::size_t AnswerPool::Waiting() const {
  std::lock_guard hold(lock_);
  return to_answer_.size();
}

std::unique_ptr<LineBatch> AnswerPool::TakeOldest() {
  std::unique_lock hold(lock_);
  if (in_order_.empty()) return nullptr;
  // Rather than wait, the caller answers batches no worker has taken yet.
  while (!in_order_.front()->answered && !to_answer_.empty()) AnswerOne(hold);
  batch_answered_.wait(hold, [this] { return in_order_.front()->answered; });
  std::unique_ptr<LineBatch> oldest = PopOldest();
  hold.unlock();
  return Checked(std::move(oldest));
}

std::unique_ptr<LineBatch> AnswerPool::TakeOldestOvertaking(std::unique_ptr<LineBatch>& spare) {
  std::unique_lock hold(lock_);
  if (in_order_.empty()) return nullptr;
  LineBatch* const oldest = in_order_.front().get();
  // Not taken yet: it is the first of those waiting, and this thread answers it.
  if (!oldest->answered && !oldest->being_answered) AnswerOne(hold);
  if (!oldest->answered) {
    // A worker has it: answered again here from its lines, which the worker only reads.
    spare->lines.resize(std::max(spare->lines.size(), oldest->count));
    for (std::size_t i = 0; i < oldest->count; ++i) spare->lines[i] = oldest->lines[i];
    spare->count = oldest->count;
    spare->too_long = oldest->too_long;
    spare->first_number = oldest->first_number;
    spare->below_menu_frequencies = false;
    hold.unlock();
    answer_(*spare);
    hold.lock();
    if (!oldest->answered) {
      oldest->overtaken = true;
      (void)in_order_.front().release();  // the worker lets go of it once done
      in_order_.pop_front();
      return std::exchange(spare, nullptr);
    }
    spare->ClearAnswers();  // the worker was first after all
  }
  std::unique_ptr<LineBatch> taken = PopOldest();
  hold.unlock();
  return Checked(std::move(taken));
}

std::unique_ptr<LineBatch> AnswerPool::TakeOldestIfAnswered() {
  std::unique_lock hold(lock_);
  if (in_order_.empty() || !in_order_.front()->answered) return nullptr;
  std::unique_ptr<LineBatch> oldest = PopOldest();
  hold.unlock();
  return Checked(std::move(oldest));
}

bool AnswerPool::AnswerWaiting() {
  std::unique_lock hold(lock_);
  if (to_answer_.empty()) return false;
  AnswerOne(hold);
  return true;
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
  batch->ClearAnswers();
  answer_(*batch);
  return batch;
}

void AnswerPool::AnswerOne(std::unique_lock<std::mutex>& hold) {
  LineBatch* batch = to_answer_.front();
  to_answer_.pop_front();
  batch->being_answered = true;
  hold.unlock();
  std::exception_ptr failure;
  try {
    answer_(*batch);
  } catch (...) {
    failure = std::current_exception();
  }
  hold.lock();
  if (batch->overtaken) {  // the taker has written its own answer and forgotten this one
    delete batch;
    return;
  }
  batch->failure = failure;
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
