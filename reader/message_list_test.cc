/*
 * Checks the list at three levels: a single row from listRow, listMessages called on a prepared
 * store, and the whole reader with scripted answers for L and F. The middle level reads the slots
 * back from the screen rows and compares them with the expected hits of a shared table of
 * searches. The screen tests build their expected rows separately and compare MESSAGE.DAT before
 * and after, since listing must not change it.
 */
#include "reader/message_list.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/message_search.h"
#include "base/testing/search_store.h"
#include "reader/reader_test_support.h"
#include "reader/reading_position.h"

namespace reader {
namespace {

using testing::areaRecord;
using testing::kPromptRow;
using testing::messageBytes;
using testing::runReader;
using testing::writeAreas;
using testing::writeSlots;

// The slots of the list rows on a screen, top to bottom.
std::vector<int> listedSlots(const std::string& screen) {
  // Up to four blanks, the slot, then the mark between two blanks, as in "   12 * ". Anchored at
  // the start of the row, it passes over the prompt, the position line and "More...".
  static const std::regex kRow(R"(^ {0,4}(\d+) [* ] )");
  std::vector<int> slots;
  std::istringstream rows(screen);
  for (std::string row; std::getline(rows, row);) {
    std::smatch m;
    if (std::regex_search(row, m, kRow)) slots.push_back(std::stoi(m[1]));
  }
  return slots;
}

// The hits of one area of the store, "area:slot", as slots.
std::vector<int> slotsIn(int area, const std::vector<std::string>& hits) {
  std::vector<int> slots;
  // The colon belongs to the prefix, so that area 1 does not take the hits of an area 12.
  const std::string prefix = std::to_string(area) + ":";
  for (const std::string& hit : hits) {
    if (hit.starts_with(prefix)) slots.push_back(std::stoi(hit.substr(prefix.size())));
  }
  return slots;
}

// The list of one area of the search store, under a filter.
std::vector<int> listIn(int area, const ListFilter& filter) {
  // A new platform for each call, so no list depends on an earlier one. The areas must be open
  // before enterArea, and the area entered before its messages are listed.
  mb::testing::TestPlatform test;
  mb::testing::writeSearchStore(test);
  mb::Session session(test.platform());
  ReaderState state(session);
  state.areas.open();
  enterArea(state, area);
  int listed = 0;
  // An empty command means that no number was answered at a pause; no keys are typed here, so the
  // lists must fit one page.
  EXPECT_EQ(listMessages(state, filter, listed), Command{});
  session.console().finish();
  const std::vector<int> slots = listedSlots(test.screen());
  // The rows found on the screen must equal the count reported, which also shows that no earlier
  // page was cleared away.
  EXPECT_EQ(static_cast<int>(slots.size()), listed);
  return slots;
}

// F lists what areasearch prints for the same text, area by area; L every
// stored message, a header cut short among them.
TEST(MessageListTest, TheTableOfSearchesListsWhatAreasearchFinds) {
  // Each search runs through the same MessageSearch that F uses, once for each area, so a
  // difference points at the list and not at the matching.
  for (const mb::testing::SearchCase& c : mb::testing::searchCases()) {
    for (int area : {1, 2, 3}) {
      mb::MessageSearch search(c.text, c.scope);
      EXPECT_EQ(listIn(area, [&](const mb::StoredMessage& m) { return search.foundIn(m); }),
                slotsIn(area, c.hits))
          << c.name << ", area " << area;
    }
  }
  const ListFilter all = [](const mb::StoredMessage&) { return true; };
  EXPECT_EQ(listIn(1, all), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(listIn(2, all), std::vector<int>{});
  EXPECT_EQ(listIn(3, all), (std::vector<int>{1, 2}));
}

TEST(ListRowTest, SlotMarkSenderAndSubjectInTheirColumns) {
  struct Case {
    int slot;
    bool unread;
    mb::MessageHeader header;
    mb::Charset charset;
    std::string row;
  };
  const std::string longName(25, 'n');
  const std::string longSubject(60, 's');
  // The widest row is 5 + 3 + 20 + 1 + 50 = 79 columns. The last case shows that fill blanks after
  // the subject are dropped while the sender stays padded to its 20.
  const Case cases[] = {
      {1, false, {"Ann", "All", "d", "Hi"}, mb::Charset::kCp437, "    1   Ann                  Hi"},
      {32767,
       true,
       {longName, "All", "d", longSubject},
       mb::Charset::kCp437,
       "32767 * " + std::string(20, 'n') + " " + std::string(50, 's')},
      {12,
       true,
       {"Marta Lindqvist     ", "All", "d", "Sourdough   "},
       mb::Charset::kCp437,
       "   12 * Marta Lindqvist      Sourdough"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listRow(c.slot, c.unread, {c.header, "", c.charset, ""}), c.row) << c.row;
  }
  // Cut by cells: ten ideographs of two columns fill the sender's 20,
  // the eleventh is left out.
  std::string kanji;
  for (int i = 0; i < 11; ++i) kanji += "\u6771";
  // Each ideograph is 3 bytes and 2 columns, so 10 of them are 30 bytes and fill the sender's
  // column.
  EXPECT_EQ(listRow(3, false, {{kanji, "All", "d", "x"}, "", mb::Charset::kUtf8, ""}),
            "    3   " + kanji.substr(0, 10 * 3) + " x");
}

// MAIL\RING: slots 1 to 25 but 7, read up to 23.
class ListScreenTest : public ::testing::Test {
 protected:
  ListScreenTest() {
    // 30 slots, read up to 23, newest 25: slots 24 and 25 are the unread ones.
    writeAreas(test, {areaRecord("Ring", "MAIL\\RING", 30, 23, 25)});
    std::vector<int> slots;
    for (int slot = 1; slot <= 25; ++slot) {
      if (slot != 7) slots.push_back(slot);
    }
    writeSlots(test, "MAIL/RING", slots);
    // Taken after the store is written and before a run, as the state that a list must leave
    // alone.
    before = test.readFile("MESSAGE.DAT");
  }
  mb::testing::TestPlatform test;
  std::string before;
};

// Pads for slots of one or two digits only. The 12 letters of the sender are followed by 9 blanks:
// 8 to fill the column and one to separate it from the subject.
std::string rowOf(int slot, bool unread) {
  return std::string(slot < 10 ? "    " : "   ") + std::to_string(slot) + (unread ? " * " : "   ") +
         "Alice Cooper         Slot " + std::to_string(slot) + "\n";
}

TEST_F(ListScreenTest, TwentyRowsAPageThenMore) {
  auto result = runReader(test, {"1", "L", "", "X"});
  std::string first;
  // Twenty messages end at slot 21, not 20, because slot 7 is empty and takes no row.
  for (int slot : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
    first += rowOf(slot, false);
  }
  EXPECT_EQ(result.screens[2], first + "\nMore...\n");
  // The second page starts on a cleared screen and holds the remaining 4 of the 24 messages.
  EXPECT_EQ(result.screens[3], rowOf(22, false) + rowOf(23, false) + rowOf(24, true) +
                                   rowOf(25, true) + "\n" + kPromptRow + "\n");
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ListScreenTest, ANumberAtMoreOpensThatMessageAndOtherAnswersEndTheList) {
  auto opened = runReader(test, {"1", "l", "5", "X"});
  EXPECT_NE(opened.screens[3].find("Message # 5"), std::string::npos) << opened.screens[3];
  // The jump goes through the normal opening of a message, so the reading position moves from 23
  // back to 5.
  EXPECT_EQ(readArea(test, 1).lastRead, 5);

  mb::testing::TestPlatform other;
  // The first run has stored a new position in test, so the second starts on another platform from
  // the saved bytes.
  other.writeFile("MESSAGE.DAT", before);
  // 21 messages, just one more than a page, so that there is a pause to answer with "q".
  writeSlots(other, "MAIL/RING",
             {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
  auto ended = runReader(other, {"1", "L", "q", "X"});
  EXPECT_EQ(ended.screens[3].substr(ended.screens[3].find("More...")),
            std::string("More...q\n\n") + kPromptRow + "\n");
  EXPECT_EQ(other.readFile("MESSAGE.DAT"), before);
}

// The entry is trimmed at both ends and keeps its comma.
TEST_F(ListScreenTest, FindWithoutAHitSaysSoAndIsRepeated) {
  // The comma makes this search miss: without it, "slot 2" would match subjects such as "Slot 2".
  auto result = runReader(test, {"1", "F", "  slot 2,  ", "f", "", "X"});
  const std::string told = "No message in this area contains slot 2,\n\n" + std::string(kPromptRow);
  const std::string& asked = result.screens[4];
  EXPECT_EQ(asked.substr(asked.find("Search for")),
            "Search for >   slot 2,\n" + told + "f\n\nSearch for >\n");
  const std::string& repeated = result.screens[5];
  // The screen was not cleared and still shows the first search, so the last "Search for" is the
  // one to look at.
  EXPECT_EQ(repeated.substr(repeated.rfind("Search for")), "Search for >\n" + told + "\n");
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ListScreenTest, FindListsTheHitsCaseBlindAndRepeatsTheLastSearch) {
  auto result = runReader(test, {"1", "F", "SLOT 2", "F", "", "X"});
  // "SLOT 2" is found in "Slot 2" and in "Slot 20" to "Slot 25", which makes seven rows.
  const std::string list = rowOf(2, false) + rowOf(20, false) + rowOf(21, false) +
                           rowOf(22, false) + rowOf(23, false) + rowOf(24, true) + rowOf(25, true) +
                           "\n" + kPromptRow;
  EXPECT_EQ(result.screens[3], list + "\n");
  // The second F is echoed below the old list; the screen is cleared only when the repeated search
  // prints its first row.
  EXPECT_EQ(result.screens[4], list + "F\n\nSearch for >\n");
  EXPECT_EQ(result.screens[5], list + "\n");
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ListScreenTest, AnEmptyFirstSearchGivesThePromptAgain) {
  // With no earlier search to repeat, the empty answer lists nothing and tells nothing; the prompt
  // simply follows.
  auto result = runReader(test, {"1", "F", "", "X"});
  const std::string& screen = result.screens[3];
  EXPECT_EQ(screen.substr(screen.find("[ 23 ]")), "[ 23 ] Last Message is 25\n\n" +
                                                      std::string(kPromptRow) +
                                                      "F\n\nSearch for >\n\n" + kPromptRow + "\n");
}

std::string times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// MAIL\TEXT: a message in code page 437 and three in UTF-8, their
// senders and subjects wider than their columns, with codes below 32,
// a C1 code and a bidirectional override in them.
class TextListTest : public ::testing::Test {
 protected:
  TextListTest() {
    // Read up to 1 with newest 4, so slot 1 is shown as read and slots 2 to 4 as unread.
    writeAreas(test, {areaRecord("Text", "MAIL\\TEXT", 10, 1, 4)});
    test.makeDir("MAIL/TEXT");
    const mb::MessageHeader headers[] = {
        {"Jos\x82 M\x81ller", "All", "d", "\xC9\xCD\xBB caf\x82\t\x0C\x01 " + times("\xCD", 45)},
        {times("\u00c9", 22), "All", "d", "Cr\u00e8me br\u00fbl\u00e9e \u2014 \u2713"},
        {"a" + times("\u6771", 10), "All", "d", "a" + times("\u5b57", 25)},
        {"Jose\u0301 Mu\u0308ller", "All", "d", "Cafe\u0301\t|\u0085|\u202e|"},
    };
    for (int slot = 1; slot <= 4; ++slot) {
      // Headers count from 0 and slots from 1.
      test.writeFile("MAIL/TEXT/" + std::to_string(slot) + ".MSG",
                     messageBytes(headers[slot - 1], {"body"}));
    }
  }
  // The screen after the answers, as a UTF-8 terminal shows it.
  std::string shownAfter(const std::vector<std::string>& answers) {
    runReader(test, answers);
    return mb::testing::trimmedFrame(test.terminal.lastShownFrame());
  }
  mb::testing::TestPlatform test;
};

// Sender in columns 9 to 28, subject in 30 to 79: code page 437 through
// the table, UTF-8 as characters cut by cells (an ideograph across the
// edge left out), every code below 32 as its picture.
const std::string kTextRows[] = {
    "    1   Jos\u00e9 M\u00fcller          \u2554\u2550\u2557 caf\u00e9\u25cb\u2640\u263a " +
        times("\u2550", 38) + "\n",
    "    2 * " + times("\u00c9", 20) + " Cr\u00e8me br\u00fbl\u00e9e \u2014 \u2713\n",
    "    3 * a" + times("\u6771", 9) + "  a" + times("\u5b57", 24) + "\n",
    "    4 * Jose\u0301 Mu\u0308ller          Cafe\u0301\u25cb|\uFFFD|\uFFFD|\n",
};
const std::string kPromptAfterList = "\n" + std::string(kPromptRow) + "\n";

// In the first row, 12 columns of text and pictures leave room for 38 of the 45 double lines. In
// the third, "a" and 9 ideographs take 19 columns, so a fill blank precedes the separating one. In
// the fourth, the combining accents take no column.
TEST_F(TextListTest, LDrawsEachRowInItsMessagesSet) {
  EXPECT_EQ(shownAfter({"1", "L"}),
            kTextRows[0] + kTextRows[1] + kTextRows[2] + kTextRows[3] + kPromptAfterList);
}

// The one search finds "caf" in the code page 437 subject of slot 1 and, ignoring case, in the
// UTF-8 "Cafe" of slot 4.
TEST_F(TextListTest, FDrawsItsHitsAsLDoes) {
  EXPECT_EQ(shownAfter({"1", "F", "caf"}), kTextRows[0] + kTextRows[3] + kPromptAfterList);
}

TEST_F(TextListTest, FTellsATypedUtf8TextWithoutAHitAsCharacters) {
  // The first answers and the three characters are queued before the run. The "x" given to
  // shownAfter comes after them and completes the entry.
  test.keyboard.type("1\nF\n");
  for (const char* key : {"\u6771", "\u4eac", "\u2014"}) test.keyboard.press(mb::Key::ofText(key));
  const std::string shown = shownAfter({"x"});
  EXPECT_EQ(shown.substr(shown.find("Search for")),
            "Search for > \u6771\u4eac\u2014x\n"
            "No message in this area contains \u6771\u4eac\u2014x\n" +
                kPromptAfterList);
}

// GONE has no directory: L and F end the run with the report that N
// gets there.
TEST(ListMissingDirectoryTest, EndsAsTheNextMessageDoes) {
  std::vector<std::string> ends;
  std::vector<int> statuses;
  for (std::vector<std::string> answers :
       {std::vector<std::string>{"4", "N"}, {"4", "L"}, {"4", "F", "bob"}}) {
    mb::testing::TestPlatform test;
    mb::testing::writeSearchStore(test);
    auto result = runReader(test, answers);
    const std::string& screen = result.screens.back();
    // The screen ends with a line end, so the search starts one character before it and finds the
    // start of the last row.
    ends.push_back(screen.substr(screen.rfind('\n', screen.size() - 2)));
    statuses.push_back(result.status);
  }
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
  EXPECT_EQ(statuses, (std::vector<int>(3, statuses[0])));
  // Equal ends alone would also pass if all three runs stopped for some other reason.
  EXPECT_NE(ends[0].find("Error 76"), std::string::npos) << ends[0];
}

}  // namespace
}  // namespace reader
