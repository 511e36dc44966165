/*
 * Spells area records and message files as bytes, writes them into the test platform and runs a
 * program there with two named sinks. define makes the directories that store writes into, so it
 * comes first. run hands back only the status: output() and errors() take the text from the
 * devices afterwards.
 */
#include "base/testing/stream_workspace.h"

#include "base/testing/area_bytes.h"

namespace mb::testing {

std::string recordOf(const WorkspaceArea& area) {
  return bytesOf(SpelledArea{area.areaId, area.path + "\\@", "Area " + area.areaId,
                             area.maxMessages, 0, area.lastMessage, 1, "07-14-1988 21:05:33"});
}

std::string messageBytes(const std::string& subject, const std::vector<std::string>& body) {
  std::string bytes =
      "\"Marta Lindqvist     \",\"All\",\"12 Mar 24  18:02:11 \",\"" + subject + "\"\r\n";
  for (const std::string& line : body) bytes += line + "\r\n";
  return bytes;
}

void StreamWorkspace::define(const std::vector<WorkspaceArea>& areas) {
  std::string bytes;
  for (const WorkspaceArea& a : areas) {
    bytes += recordOf(a);
    test.makeDir(a.path);
  }
  test.writeFile("MESSAGE.DAT", bytes);
}

void StreamWorkspace::store(const std::string& path, int slot, const std::string& bytes) {
  test.writeFile(path + "/" + std::to_string(slot) + ".MSG", bytes);
}

int StreamWorkspace::run(const StreamProgram& program) {
  // These two names are the keys that output() and errors() look up.
  auto output = test.devices.open("output");
  auto errors = test.devices.open("errors");
  return program(test.platform(), *output, *errors);
}

}  // namespace mb::testing
