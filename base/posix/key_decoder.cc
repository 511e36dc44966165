/*
 * Turns terminal bytes into keys with a state machine that takes one byte at a time. feed hands
 * each byte to the handler of the current state, and finished keys wait in a queue for takeKey.
 * State and partial bytes outlive each call, so a sequence may arrive in pieces.
 */
#include "base/posix/key_decoder.h"

#include "base/utf8.h"

namespace mb {

namespace {
constexpr unsigned char kEscByte = 27;
constexpr unsigned char kBel = 7;
constexpr unsigned char kCan = 24;
constexpr unsigned char kSub = 26;

bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }
}  // namespace

void KeyDecoder::feed(unsigned char byte) {
  // Right after an ESC the two bytes cancel nothing: escape() gives Esc and then kOther.
  bool inSequence = state_ != State::kGround && state_ != State::kEscape;
  if (inSequence && (byte == kCan || byte == kSub)) {
    state_ = State::kGround;  // these two cancel a sequence
    return;
  }
  switch (state_) {
    case State::kGround:
      ground(byte);
      break;
    case State::kEscape:
      escape(byte);
      break;
    case State::kIntermediate:
    case State::kControl:
    case State::kSs3:
      sequence(byte);
      break;
    case State::kString:
    case State::kStringEsc:
      string(byte);
      break;
  }
}

void KeyDecoder::timeOut() {
  // In other states a time-out changes nothing: after ESC [ a late D is still Left Arrow.
  if (state_ != State::kEscape) return;
  emit(Key::kEsc);
  state_ = State::kGround;
}

Key KeyDecoder::takeKey() {
  // The queue must not be empty, so ask hasKey() first.
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::ground(unsigned char byte) {
  if (!partial_.empty() && (byte < 0x80 || byte > 0xBF)) partial_.clear();  // cut short
  // Cleared for whatever byte comes, so only an LF directly after the CR is absorbed: CR a LF
  // gives two Enters.
  bool lineFeedBelongsToCr = afterCr_;
  afterCr_ = false;
  if (byte == '\r') {
    emit(Key::kEnter);
    afterCr_ = true;
  } else if (byte == '\n') {
    if (!lineFeedBelongsToCr) emit(Key::kEnter);
  } else if (byte == 127 || byte == '\b') {
    emit(Key::kBackspace);
  } else if (byte == kEscByte) {
    state_ = State::kEscape;
  } else if (byte >= 32 && byte < 127) {
    keys_.push_back(Key::character(byte));
  } else if (byte < 32) {
    emit(Key::kOther);
  } else if (byte >= 0x80 && encoding_ == GlyphEncoding::kUtf8) {
    gather(byte);
  }
  // Elsewhere bytes 128-255 are no keys of the console.
}

// A C1 code is no key; bytes that are no UTF-8 are dropped.
void KeyDecoder::gather(unsigned char byte) {
  partial_ += static_cast<char>(byte);
  const Utf8Step step = decodeUtf8(partial_, 0);
  if (step.kind == Utf8Step::kCut && step.length == partial_.size()) return;  // more to come
  // C2 85 is U+0085 and is dropped; C2 A0 is U+00A0, the first code point let through.
  if (step.kind == Utf8Step::kCharacter && step.code >= 0xA0) {
    keys_.push_back(Key::ofText(partial_));
  }
  partial_.clear();
}

void KeyDecoder::escape(unsigned char byte) {
  parameters_ = false;
  if (byte == '[') {
    state_ = State::kControl;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
    state_ = State::kString;
  } else if (isIntermediate(byte)) {
    state_ = State::kIntermediate;
  } else if (isParameter(byte) || isFinal(byte)) {
    state_ = State::kGround;  // a two-byte sequence, such as Alt with a key
  } else {
    emit(Key::kEsc);
    // Must precede ground(), which may change the state again: with ESC ESC the first becomes Esc
    // and the second starts a new wait.
    state_ = State::kGround;
    ground(byte);
  }
}

void KeyDecoder::sequence(unsigned char byte) {
  bool intermediateOnly = state_ == State::kIntermediate;
  if (isIntermediate(byte) || (!intermediateOnly && isParameter(byte))) {
    // Keeps ESC [ 1 ; 5 D from counting as a plain Left Arrow.
    parameters_ = true;
  } else if (intermediateOnly && (isParameter(byte) || isFinal(byte))) {
    state_ = State::kGround;
  } else if (isFinal(byte)) {
    finishSequence(byte);
  } else {
    // A broken sequence: the byte counts on its own.
    state_ = State::kGround;
    ground(byte);
  }
}

void KeyDecoder::string(unsigned char byte) {
  if (state_ == State::kStringEsc) {
    // ESC \ ends the string (ST); ESC with anything else starts a sequence.
    state_ = State::kEscape;
    if (byte == '\\') {
      state_ = State::kGround;
    } else {
      // The ESC is already consumed, so the byte is judged as the one after it.
      escape(byte);
    }
  } else if (byte == kBel) {
    state_ = State::kGround;
  } else if (byte == kEscByte) {
    state_ = State::kStringEsc;
  }
}

void KeyDecoder::finishSequence(unsigned char final) {
  // The Linux console's F1-F5 are ESC [ [ and one more letter.
  bool linuxFunctionKey = state_ == State::kControl && final == '[' && !parameters_;
  // The borrowed state swallows one more letter: in ESC [ [ A, the A returns to ground without a
  // key.
  state_ = linuxFunctionKey ? State::kIntermediate : State::kGround;
  if (final == 'D' && !parameters_) emit(Key::kLeft);
}

}  // namespace mb
