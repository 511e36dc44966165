/*
 * Builds whole messages by drawing names, words and line lengths from fixed tables. Every random
 * choice advances the one Random the caller passes in, so adding, dropping or reordering a draw,
 * or resizing a table, changes the text that follows. Dates are the exception: they depend on the
 * message index alone.
 */
#include "bench/packet_text.h"

#include <cstdio>

namespace bench {

namespace {

// A few carry a double quote (stored as an apostrophe) or a code page
// 437 letter; some are longer than the 20 columns of the header.
const char* const kNames[] = {
    "Marta Lindqvist", "Tom Okafor",   "Ingrid Halvorsen", "Bob \"Ace\" Miller",
    "J\x81rgen Stahl", "Priya Raman",  "Dmitri Volkov",    "Sue Ellen Fairweather-Lee",
    "Ken Watanabe",    "Alice Moreau", "Pat O'Neill",      "Rosa Delgado",
    "Hank Peterson",   "Mei Lin",      "Olu Adeyemi",      "Fran\x87ois Dubois",
    "Greta Nilsson",   "Sam Whitaker", "Yusuf Demir",      "Lena Kowalski",
};

const char* const kSubjectWords[] = {
    "Re:",      "starter", "tomatoes", "the",     "new",  "telescope", "question",
    "about",    "winter",  "\"best\"", "recipe",  "for",  "frost",     "mirror",
    "grinding", "trip",    "report",   "help",    "with", "antenna",   "tuning",
    "old",      "maps",    "club",     "meeting",
};

const char* const kWords[] = {
    "the",       "a",        "and",      "of",       "to",        "in",      "is",      "that",
    "it",        "was",      "for",      "on",       "with",      "as",      "I",       "you",
    "this",      "but",      "have",     "not",      "they",      "at",      "from",    "garden",
    "soil",      "weather",  "evening",  "sky",      "lens",      "focus",   "night",   "frost",
    "seedlings", "compost",  "caf\x82",  "station",  "signal",    "battery", "weekend", "because",
    "probably",  "remember", "actually", "together", "afternoon",
};

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// N is deduced from the array, so the range of the draw follows the table's size.
template <size_t N>
const char* pick(Random& random, const char* const (&from)[N]) {
  return from[random.below(N)];
}

// Adds whole words until length is reached, so the line may run past it by part of a word.
std::string words(Random& random, size_t length) {
  std::string line;
  while (line.size() < length) {
    if (!line.empty()) line += ' ';
    line += pick(random, kWords);
  }
  return line;
}

// Mostly lines of a wrapped paragraph, some short or empty, some quoted,
// and now and then an unwrapped paragraph of more than 255 characters.
std::string bodyLine(Random& random) {
  // Out of 100: 8 empty, 12 short and 12 quoted lines. The other 68 are ordinary, save for one in
  // 300 of them that becomes a long paragraph.
  size_t kind = random.below(100);
  if (kind < 8) return "";
  if (kind < 20) return words(random, 5 + random.below(30));
  if (kind < 32) return " > " + words(random, 30 + random.below(40));
  if (random.oneIn(300)) return words(random, 256 + random.below(500));
  return words(random, 45 + random.below(30));
}

std::string subject(Random& random) {
  std::string s;
  size_t length = 12 + random.below(60);
  while (s.size() < length) {
    if (!s.empty()) s += ' ';
    s += pick(random, kSubjectWords);
  }
  return s;
}

// Index 100 gives "17 Apr 88  00:01:40": day 1 + 100 % 28 = 17, month 100 / 28 = 3 counted from
// Jan as 0, and 100 seconds. Each month has 28 days, so no date is impossible, and the year stays
// within 88 to 97.
std::string date(size_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "%02zu %s %02zu  %02zu:%02zu:%02zu", 1 + index % 28,
                kMonths[index / 28 % 12], 88 + index / 336 % 10, index / 3600 % 24, index / 60 % 60,
                index % 60);
  return text;
}

std::string origin(Random& random) {
  char text[96];
  std::snprintf(text, sizeof text, " * Origin: The %s Board (%zu:%zu/%zu)", pick(random, kWords),
                1 + random.below(4), 100 + random.below(900), 1 + random.below(99));
  return text;
}

}  // namespace

// The state only steps by a constant, wrapping at 64 bits; the shifts and multiplications work on
// the copy z. They carry the high bits down into the low ones, on which the remainder in below
// depends.
uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

MessageText makeMessage(Random& random, size_t index) {
  MessageText m;
  m.from = pick(random, kNames);
  // The second name is drawn only when the message is not to "All".
  m.to = random.oneIn(3) ? "All" : pick(random, kNames);
  m.subject = subject(random);
  m.date = date(index);
  // 3 to 27 lines, not counting the two closing ones.
  size_t lines = 3 + random.below(25);
  for (size_t i = 0; i < lines; ++i) m.body.push_back(bodyLine(random));
  m.body.push_back("--- ");
  // A message now and then has lost its origin line in the capture.
  if (!random.oneIn(400)) m.body.push_back(origin(random));
  return m;
}

}  // namespace bench
