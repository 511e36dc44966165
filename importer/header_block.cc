#include "importer/header_block.h"

#include <algorithm>

#include "base/text.h"

namespace importer {

namespace {

constexpr std::string_view kStartMark = "Msg #: ";
constexpr std::string_view kOriginMark = "* Origin: ";
constexpr std::string_view kAreaLabel = "Area: ";
// Where the tag begins when the start line has no area label.
constexpr int kTagColumnWithoutLabel = 6;
constexpr int kTagWidth = 12;

struct Columns {
  int first;
  int width;
};
constexpr Columns kDateColumns{42, 20};
constexpr Columns kNameColumns{8, 20};
constexpr Columns kSubjectColumns{8, 56};

std::string cut(std::string_view line, Columns columns) {
  return mb::midPart(line, columns.first, columns.width);
}

// A double quote would end a quoted item of the message file early.
std::string withoutQuotes(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

std::string tagOf(std::string_view startLine) {
  int label = mb::findText(startLine, kAreaLabel);
  int first = label ? label + static_cast<int>(kAreaLabel.size()) : kTagColumnWithoutLabel;
  return mb::midPart(startLine, first, kTagWidth);
}

}  // namespace

bool isStartLine(std::string_view line) { return mb::findText(line, kStartMark) != 0; }

// The mark's first place is column 2 exactly when the line has it there:
// no place before overlaps that one, as the mark starts with '*' and
// goes on with a blank.
bool isOriginLine(std::string_view line) {
  return line.size() > 1 && line.substr(1).starts_with(kOriginMark);
}

HeaderBlock cutHeaderBlock(std::array<std::string, 4> lines) {
  HeaderBlock block;
  block.header.from = withoutQuotes(cut(lines[1], kNameColumns));
  block.header.to = withoutQuotes(cut(lines[2], kNameColumns));
  block.header.date = cut(lines[0], kDateColumns);
  block.header.subject = withoutQuotes(cut(lines[3], kSubjectColumns));
  block.tag = tagOf(lines[0]);
  block.lines = std::move(lines);
  return block;
}

void readHeaderBlock(ImportState& state, std::string startLine) {
  std::array<std::string, 4> lines;
  lines[0] = std::move(startLine);
  state.session.setStep(kStepReadHeader);
  for (size_t i = 1; i < lines.size(); ++i) lines[i] = state.session.files().readLine(kPacketFile);
  state.block = cutHeaderBlock(std::move(lines));
}

}  // namespace importer
