#include "base/read_ahead.h"

namespace mb {

ReadAhead::ReadAhead(std::unique_ptr<WholeFileReader> reader, NextName nextName, size_t depth,
                     size_t readers)
    : reader_(std::move(reader)), nextName_(std::move(nextName)), slots_(depth) {
  for (size_t i = 0; i < readers; ++i) threads_.emplace_back([this] { readAll(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  roomMade_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

// Each side, once it has to wait, waits until half the slots are ready
// for it: a wait and a wake-up for every file would cost more system
// time than the reads.
bool ReadAhead::takerMayGoOn() const {
  const size_t n = slots_.size();
  if (!slots_[released_ % n].ready) return ended_ && released_ == claimed_;
  // A slot not claimed yet is not ready: it was released.
  return ended_ || slots_[(released_ + (n + 1) / 2 - 1) % n].ready;
}

// The next name and its slot, waiting for room; none once all are named
// or the taker has left.
std::optional<std::pair<std::string, ReadAhead::Slot*>> ReadAhead::claim() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (claimed_ - released_ == slots_.size()) {
    ++readersWaiting_;
    roomMade_.wait(lock, [this] { return stop_ || claimed_ - released_ <= slots_.size() / 2; });
    --readersWaiting_;
  }
  if (stop_ || ended_) return std::nullopt;
  std::optional<std::string> name = nextName_();
  if (!name) {
    ended_ = true;
    if (takerWaits_) filesRead_.notify_one();
    return std::nullopt;
  }
  return std::make_pair(std::move(*name), &slots_[claimed_++ % slots_.size()]);
}

// A claimed slot belongs to its reader until it is ready, then to the
// taker until released: the bytes are touched without the lock.
void ReadAhead::readAll() {
  while (std::optional<std::pair<std::string, Slot*>> claimed = claim()) {
    Slot& slot = *claimed->second;
    slot.read = reader_->read(claimed->first, slot.bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    slot.ready = true;
    if (takerWaits_ && takerMayGoOn()) filesRead_.notify_one();
  }
}

const std::string* ReadAhead::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taking_) {
    slots_[released_++ % slots_.size()].ready = false;
    if (readersWaiting_ > 0 && claimed_ - released_ <= slots_.size() / 2) roomMade_.notify_all();
  }
  if (!slots_[released_ % slots_.size()].ready) {
    takerWaits_ = true;
    filesRead_.wait(lock, [this] { return takerMayGoOn(); });
    takerWaits_ = false;
  }
  const Slot& slot = slots_[released_ % slots_.size()];
  taking_ = slot.ready;
  return taking_ && slot.read ? &slot.bytes : nullptr;
}

}  // namespace mb
