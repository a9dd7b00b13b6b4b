#include <gtest/gtest.h>

#include <string>

#include "resources/error_report.h"
#include "shell/system_messages.h"
#include "tests/shell/shell_fixture.h"
#include "text/text_table.h"

namespace {
class SystemMessagesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallResourceErrorMessages();
  }
  void TearDown() override {
    SetResourceErrorReporter(nullptr);
    SysText = {};
    ShellTest::TearDown();
  }
  void LoadTable(const std::string& text) { ASSERT_EQ(ParseTextTable(SysText, text.data(), text.size()), 0); }
};
}  // namespace

// The entries are Shift-JIS and the paths UTF-8 as the system names them: each
// piece reaches the box converted from its own encoding.
TEST_F(SystemMessagesTest, ArchiveErrorsShowTableTextAndNonAsciiPathsUnharmed) {
  // Entry 3 "テスト: %s (%s) 100%%", entry 7 "%s?".
  LoadTable("0\r\n1\r\n2\r\n\x83\x65\x83\x58\x83\x67: %s (%s) 100%%\r\n4\r\n5\r\n6\r\n%s?\r\n");
  const char* path = "/home/u/ゲーム/dt/DATA.LE7";
  ReportResourceError(ResourceError::kArchiveOpen, path, "cannot open the archive %s", path);
  ReportResourceError(ResourceError::kWrongVersion, "DATA.LE7", "other version");
  ASSERT_EQ(kit.MessageBoxes().size(), 2u);
  EXPECT_EQ(kit.MessageBoxes()[0].text, std::string("テスト: ") + path + " (" + path + ") 100%");
  EXPECT_EQ(kit.MessageBoxes()[1].text, "DATA.LE7?");

  // A damaged entry with other conversions shows them as text, never formats.
  LoadTable("0\r\n1\r\n2\r\n%d %n %s\r\n");
  ReportResourceError(ResourceError::kArchiveOpen, "a%sb", "cannot open the archive a%%sb");
  ASSERT_EQ(kit.MessageBoxes().size(), 3u);
  EXPECT_EQ(kit.MessageBoxes()[2].text, "%d %n a%sb");
}
