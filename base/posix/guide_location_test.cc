/*
 * Lays out a small install tree on disk for each test and compares the path that guideBeside
 * returns with the fully resolved path of the guide. The fixture makes the program and the guide's
 * directory but no guide, so each test decides whether a file, a link or nothing lies there.
 */
#include "base/posix/guide_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/testing/test_platform.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// An install under prefix/: the program in bin/, the guide where the
// install puts it.
class GuideLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.makeDir("prefix/bin");
    // An empty file will do: its path is resolved, but it is never run.
    test.writeFile("prefix/bin/importer", "");
    fs::create_directories(guide().parent_path());
  }
  fs::path at(const std::string& name) const { return fs::path(test.root()) / name; }
  fs::path guide() const { return at("prefix/bin") / MB_DOC_FROM_BIN / "READER.DOC"; }
  // Throws when the file is missing, so it can be asked only while the guide exists.
  std::string real(const fs::path& file) const { return fs::canonical(file).string(); }

  testing::TestPlatform test{testing::Storage::kDisk};
};

TEST_F(GuideLocationTest, IsTheInstalledGuideFoundFromTheProgramsRealFile) {
  std::ofstream(guide()) << "the guide";
  test.makeDir("elsewhere");
  fs::create_symlink(at("prefix/bin/importer"), at("elsewhere/importer"));
  fs::create_directory_symlink(at("prefix/bin"), at("linked-bin"));
  // The file itself, a link to it, and a path through a linked directory must all lead to one
  // guide.
  for (const char* program : {"prefix/bin/importer", "elsewhere/importer", "linked-bin/importer"}) {
    EXPECT_EQ(guideBeside(at(program)), real(guide())) << program;
  }
}

// The build tree holds a link to the source's guide where an install
// holds the guide.
TEST_F(GuideLocationTest, InTheBuildTreeIsTheSourcesGuide) {
  test.makeDir("source/doc");
  test.writeFile("source/doc/READER.DOC", "the guide");
  fs::create_symlink(at("source/doc/READER.DOC"), guide());
  EXPECT_EQ(guideBeside(at("prefix/bin/importer")), real(at("source/doc/READER.DOC")));
  fs::remove(at("source/doc/READER.DOC"));
  EXPECT_EQ(guideBeside(at("prefix/bin/importer")), kGuideName) << "the link leads nowhere";
}

TEST_F(GuideLocationTest, WithoutAGuideIsTheGuidesNameAlone) {
  test.writeFile("prefix/bin/READER.DOC", "not where an install puts it");
  // The first program resolves but has no guide; the second fails already when its own path is
  // resolved.
  for (const char* program : {"prefix/bin/importer", "missing/importer"}) {
    EXPECT_EQ(guideBeside(at(program)), kGuideName) << program;
  }
}

}  // namespace
}  // namespace mb
