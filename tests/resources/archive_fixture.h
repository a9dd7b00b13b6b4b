// Helpers for the archive tests: reported errors captured instead of printed,
// and archives written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "resources/error_report.h"
#include "tests/support/headless.h"

struct ReportedError {
  ResourceError kind;
  std::string subject, text;
};

class ArchiveTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Reports().clear();
    SetResourceErrorReporter([](ResourceError kind, const char* subject, const char* text) {
      Reports().push_back({kind, subject, text});
    });
  }
  void TearDown() override {
    CloseArchive();
    SetResourceErrorReporter(nullptr);
    HeadlessTest::TearDown();
  }
  static std::vector<ReportedError>& Reports() {
    static std::vector<ReportedError> reports;
    return reports;
  }

  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::vector<uint8_t> Build(const char* root, const std::vector<ArchiveSource>& files) {
    std::vector<uint8_t> archive;
    EXPECT_EQ(BuildArchive(root, files, &archive), 0);
    return archive;
  }
  static std::vector<uint8_t> Chars(const std::string& text) { return {text.begin(), text.end()}; }

  TempDir dir;
};
