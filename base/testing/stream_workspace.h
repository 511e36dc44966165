// The working directory of a test of a program that writes to standard
// output (areaexport, areasearch): areas defined in MESSAGE.DAT, message
// files stored in their directories, and the program run on the test
// platform with its two streams kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/testing/test_platform.h"

namespace mb::testing {

struct WorkspaceArea {
  std::string areaId;
  std::string path;
  int16_t maxMessages;
  int16_t lastMessage;
};

// The area's record as areasetup writes it, its directory marked.
std::string recordOf(const WorkspaceArea& area);

// A message file as the importer writes it, from Marta Lindqvist to All.
std::string messageBytes(const std::string& subject, const std::vector<std::string>& body = {});

using StreamProgram =
    std::function<int(Platform& platform, DeviceSink& output, DeviceSink& errors)>;

class StreamWorkspace {
 public:
  // MESSAGE.DAT of these areas, and their directories.
  void define(const std::vector<WorkspaceArea>& areas);
  void store(const std::string& path, int slot, const std::string& bytes);
  // The program's status; what it wrote is in output() and errors().
  int run(const StreamProgram& program);
  std::string output() { return test.devices.output["output"]; }
  std::string errors() { return test.devices.output["errors"]; }

  TestPlatform test;
};

}  // namespace mb::testing
