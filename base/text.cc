/*
 * Cuts, searches and pads byte strings, turning positions from 1 into offsets from 0. Where
 * require guards an argument, it must run before count, which would turn a negative number into a
 * huge size. A start or length past the end of the text is no failure and just gives less or
 * nothing.
 */
#include "base/text.h"

#include <algorithm>

#include "base/failure.h"

namespace mb {

namespace {

void require(bool inBounds) {
  if (!inBounds) throw Failure{code::kArgumentOutOfRange};
}

size_t count(int n) { return static_cast<size_t>(n); }

}  // namespace

std::string leftPart(std::string_view s, int n) {
  require(n >= 0);
  return std::string(s.substr(0, count(n)));
}

std::string rightPart(std::string_view s, int n) {
  require(n >= 0);
  // min keeps the subtraction from wrapping when n exceeds the length: the right 9 of abc are abc.
  return std::string(s.substr(s.size() - std::min(s.size(), count(n))));
}

std::string midPart(std::string_view s, int start, int n) {
  return std::string(midView(s, start, n));
}

std::string_view midView(std::string_view s, int start, int n) {
  require(start >= 1 && n >= 0);
  // substr would throw for an offset past the end, so such a start is answered here.
  if (count(start) > s.size()) return {};
  return s.substr(count(start) - 1, count(n));
}

std::string replaceAt(std::string_view t, int start, std::string_view s) {
  require(start >= 1);
  std::string result(t);
  if (count(start) > t.size()) return result;
  const size_t from = count(start) - 1;
  // Only what fits is written: xyz at 5 of abcdef has n = min(3, 2) and gives abcdxy.
  const size_t n = std::min(s.size(), t.size() - from);
  result.replace(from, n, s.substr(0, n));
  return result;
}

int findText(std::string_view s, std::string_view p, int start) {
  require(start >= 1);
  if (count(start) > s.size()) return 0;
  // An empty p is found at start itself, but only while start lies within s: in an empty s the
  // result is 0.
  if (p.empty()) return start;
  const size_t at = s.find(p, count(start) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// A negative count gives no blanks rather than a failure.
std::string blanks(int n) { return std::string(count(std::max(n, 0)), ' '); }

std::string charOf(int code) {
  require(code >= 0 && code <= 255);
  return std::string(1, static_cast<char>(code));
}

int lengthOf(std::string_view s) { return static_cast<int>(s.size()); }

std::string padTo(std::string_view s, size_t width) {
  std::string result(s.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string_view withoutFill(std::string_view field) {
  size_t end = field.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

}  // namespace mb
