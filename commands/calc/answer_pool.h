// Worker threads for the `brelix calc` filter: small batches of lines handed in one after another
// are answered on whichever thread is free and taken back in the order they were handed in.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brelix::commands {

// Some lines of the input and, once answered, what they give. A batch is used again and again,
// so that its strings keep their room and reading a line seldom allocates.
struct LineBatch {
  std::vector<std::string> lines;  // the first `count` are this batch's
  std::size_t count = 0;
  std::vector<std::size_t> too_long;  // those of them too long to read, by index, in order
  std::size_t first_number = 1;       // the line number of lines[0]
  std::string out, messages;
  // Where each message goes among the answers: `out` up to `out_before` is written before
  // `messages` up to `message_end`, so that a reader of both in one pipe sees them in input order.
  struct MessagePlace {
    std::size_t out_before, message_end;
  };
  std::vector<MessagePlace> message_places;
  bool all_computed = true;
  bool below_menu_frequencies = false;  // a line computed below the Menu's frequencies
  // The rest is guarded by the pool's lock while the batch is in the pool.
  bool answered = false;
  bool being_answered = false;  // a worker has it
  bool overtaken = false;       // the taker answered it again; the worker drops it when done
  std::exception_ptr failure;   // what answering it on a worker threw (no memory left there)

  void ClearAnswers() {
    out.clear();
    messages.clear();
    message_places.clear();
    all_computed = true;
    below_menu_frequencies = false;
  }
};

class AnswerPool {
 public:
  using Answer = std::function<void(LineBatch&)>;
  // `threads` workers, each calling `answer` on one batch at a time; fewer when the system
  // gives no more threads (none at all: the batches are answered as they are taken).
  AnswerPool(unsigned threads, Answer answer);
  ~AnswerPool();  // the workers finish what they hold and end
  AnswerPool(const AnswerPool&) = delete;
  AnswerPool& operator=(const AnswerPool&) = delete;

  void Submit(std::unique_ptr<LineBatch> batch);
  // The oldest batch in the pool once it is answered (answering waiting batches on this thread
  // meanwhile, else waiting); null when none is. A batch whose answer failed on a worker is
  // answered again on this thread, and what fails here is thrown.
  std::unique_ptr<LineBatch> TakeOldest();
  // The same, but when a worker has the oldest batch and has not answered it, this thread
  // answers it again at once (into `spare`, which it then gives back) rather than wait: a worker
  // the system has stopped (a processor shared with other work) holds up nobody. Null when
  // nothing is held. `spare` is used up only when it is given back.
  std::unique_ptr<LineBatch> TakeOldestOvertaking(std::unique_ptr<LineBatch>& spare);
  // The oldest batch if it is answered already, else null.
  std::unique_ptr<LineBatch> TakeOldestIfAnswered();
  // Answers on this thread one batch no worker has taken; false when there is none.
  bool AnswerWaiting();
  std::size_t Held() const;     // handed in and not yet taken back
  std::size_t Waiting() const;  // handed in and taken by no thread yet

 private:
  void Work();
  // Takes the oldest batch out, answered; called with the lock held.
  std::unique_ptr<LineBatch> PopOldest();
  // The batch, answered on this thread if answering it failed on another.
  std::unique_ptr<LineBatch> Checked(std::unique_ptr<LineBatch> batch);
  // Takes the next batch no worker has taken and answers it; called and left with the lock held.
  void AnswerOne(std::unique_lock<std::mutex>& hold);

  Answer answer_;
  mutable std::mutex lock_;
  std::condition_variable work_waiting_, batch_answered_;
  std::deque<std::unique_ptr<LineBatch>> in_order_;  // every batch held, oldest first
  std::deque<LineBatch*> to_answer_;                 // those no worker has taken yet
  bool ending_ = false;
  std::vector<std::jthread> workers_;  // last: they start once the rest is built
};

}  // namespace brelix::commands
