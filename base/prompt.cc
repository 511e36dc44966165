// Prompted input: the entry typed after a prompt and the answer read
// from it.
#include "base/console.h"

namespace mb {

namespace {
// Characters typed beyond this length are neither kept nor echoed.
constexpr size_t kMaxEntry = 255;
}

// Blanks before the answer are dropped, those after it stay. A quote in front makes the answer run
// to the next quote, or to the end without one, commas included; otherwise it stops at the first
// comma, so "  ab,cd" gives "ab".
std::string textAnswer(std::string_view entry) {
  size_t start = entry.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  entry.remove_prefix(start);
  if (entry.front() == '"') {
    entry.remove_prefix(1);
    return std::string(entry.substr(0, entry.find('"')));
  }
  return std::string(entry.substr(0, entry.find(',')));
}

std::string Console::askText(std::string_view prompt) {
  writeCharacters(prompt);
  return textAnswer(readEntry());
}

Number Console::askNumber(std::string_view prompt) {
  writeCharacters(prompt);
  return textToNumber(readEntry());
}

// Entry and echo are kept in step: a character is shown only when it is stored.
std::string Console::readEntry() {
  std::string entry;
  for (;;) {
    Key key = waitForKey();
    switch (key.kind) {
      case Key::kEnter:
        endLine();
        return entry;
      case Key::kChar:
        if (entry.size() < kMaxEntry && key.ch >= 32 && key.ch <= 126) {
          entry += static_cast<char>(key.ch);
          show(key.ch);
        }
        break;
      case Key::kBackspace:
      case Key::kLeft:
        if (!entry.empty()) {
          entry.pop_back();
          eraseEcho(1);
        }
        break;
      case Key::kEsc:
        // Erased before the clear, while the entry still tells how many characters are shown.
        eraseEcho(static_cast<int>(entry.size()));
        entry.clear();
        break;
      default:
        break;
    }
  }
}

}  // namespace mb
