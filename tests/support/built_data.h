// Tests that read the archives the data builder made (build/bin/dt, or the
// folder the test tree was pointed at): the program folder is set there and
// the open archive is closed afterwards.
#pragma once

#include <filesystem>

#include "platform/program_folders.h"
#include "resources/archive.h"
#include "tests/support/headless.h"

class BuiltDataTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    const std::filesystem::path dt(DH_TEST_DATA_DIR);
    ASSERT_TRUE(std::filesystem::exists(dt / "DATA.LE7")) << "build the data first (target databuild)";
    SetDataDirectory(dt.parent_path().c_str());
  }
  void TearDown() override {
    CloseArchive();
    HeadlessTest::TearDown();
  }
};
