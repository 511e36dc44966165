#include "importer/header_block.h"

#include <algorithm>

#include "base/charset.h"
#include "base/text.h"
#include "base/text_cells.h"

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

// The columns of a line, into the room of a field that served the
// message before: a packet has millions.
void cutInto(std::string& field, std::string_view line, Columns columns) {
  field.assign(mb::midView(line, columns.first, columns.width));
}

// The columns of a UTF-8 line hold cells: a character is taken only when
// all its cells lie inside them.
void cutColumnsInto(std::string& field, std::string_view line, Columns columns) {
  if (mb::charsetOf(line) == mb::Charset::kCp437) return cutInto(field, line, columns);
  field.assign(mb::midColumns(line, columns.first, columns.width));
}

// A double quote would end a quoted item of the message file early.
void withoutQuotes(std::string& text) { std::replace(text.begin(), text.end(), '"', '\''); }

void cutTag(std::string& tag, std::string_view startLine) {
  int label = mb::findText(startLine, kAreaLabel);
  int first = label ? label + static_cast<int>(kAreaLabel.size()) : kTagColumnWithoutLabel;
  cutInto(tag, startLine, {first, kTagWidth});
}

}  // namespace

// The mark's '#' is rare in a line, so it is looked for first.
bool isStartLine(std::string_view line) {
  constexpr size_t kHash = kStartMark.find('#');
  for (size_t at = line.find('#', kHash); at != std::string_view::npos;
       at = line.find('#', at + 1)) {
    if (line.substr(at - kHash).starts_with(kStartMark)) return true;
  }
  return false;
}

// The mark's first place is column 2 exactly when the line has it there:
// no place before overlaps that one, as the mark starts with '*' and
// goes on with a blank.
bool isOriginLine(std::string_view line) {
  return line.size() > 1 && line.substr(1).starts_with(kOriginMark);
}

void cutHeaderBlock(HeaderBlock& block) {
  const std::array<std::string, 4>& lines = block.lines;
  mb::MessageHeader& header = block.header;
  cutColumnsInto(header.from, lines[1], kNameColumns);
  withoutQuotes(header.from);
  cutColumnsInto(header.to, lines[2], kNameColumns);
  withoutQuotes(header.to);
  cutColumnsInto(header.date, lines[0], kDateColumns);
  cutColumnsInto(header.subject, lines[3], kSubjectColumns);
  withoutQuotes(header.subject);
  // The tag is compared as bytes, so it is cut as bytes in either set.
  cutTag(block.tag, lines[0]);
}

void readHeaderBlock(ImportState& state, std::string_view startLine) {
  HeaderBlock& block = state.block;
  block.lines[0].assign(startLine);
  state.session.setStep(kStepReadHeader);
  for (size_t i = 1; i < block.lines.size(); ++i) {
    state.packet.readLine(block.lines[i]);
  }
  cutHeaderBlock(block);
}

}  // namespace importer
