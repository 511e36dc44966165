// Whole files read ahead, in the order they will be wanted, on a thread
// of their own, so that the opens and reads of the next files overlap the
// work on this one. The files waiting are few and their buffers reused,
// so the room it takes does not grow with the number of files.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/platform.h"

namespace mb {

class ReadAhead {
 public:
  // The name of the next file to read, called on the reading thread in
  // order, none once all are named.
  using NextName = std::function<std::optional<std::string>()>;

  // Reads the named files on `readers` threads at once (more than one
  // keeps a disk busy with several reads), holding at most depth of them,
  // the one taken among them. The reader is called on all of them.
  ReadAhead(std::unique_ptr<WholeFileReader> reader, NextName nextName, size_t depth,
            size_t readers);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The bytes of the next file in order, kept until the next call; nullptr
  // when the reader did not read it whole (or all were taken).
  const std::string* next();

 private:
  struct Slot {
    std::string bytes;
    bool read = false;   // the reader read it whole
    bool ready = false;  // read or given up, not yet released
  };
  std::optional<std::pair<std::string, Slot*>> claim();
  void readAll();
  // Whether the taker has a file, or all are taken: after a wait, only
  // once half the slots are ready.
  bool takerMayGoOn() const;

  std::unique_ptr<WholeFileReader> reader_;
  NextName nextName_;
  std::vector<Slot> slots_;  // file i in slot i % depth
  std::mutex mutex_;
  std::condition_variable roomMade_;   // for the readers
  std::condition_variable filesRead_;  // for the taker
  size_t claimed_ = 0;                 // files named to a reader, in order
  size_t released_ = 0;                // files taken and done with
  size_t readersWaiting_ = 0;
  bool takerWaits_ = false;
  bool taking_ = false;  // the file at released_ is taken
  bool ended_ = false;   // every name has been claimed
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace mb
