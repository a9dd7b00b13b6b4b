/*
 * Checks where the program looks for its data and player files. ParentFolder cuts an executable
 * path. The data and player settings fall back to ProgramDirectory whenever they are cleared, and
 * XdgPlayerDirectory builds the XDG data path. IsPortableCopy needs a "dt" folder and write
 * access, and ChoosePlayerDirectory creates a private folder or reports an error and keeps the
 * fallback. The last test runs the built dhqr-tool from folders with non-ASCII names to show the
 * program folder is found from its own path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/program_folders.h"
#include "tests/support/headless.h"

TEST(ProgramFolders, ParentFolderCutsAtTheLastSlashOnly) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/opt/game/dreadhallow", "/opt/game"},
      {"dreadhallow", ""},
      {"/dreadhallow", "/"},
      // Last bytes 0xA0 (ム), 0x97 (プ) and 0x9F (ß) were once taken for
      // Shift-JIS lead bytes, which dropped the folder.
      {"/home/u/ゲーム/dh", "/home/u/ゲーム"},
      {"/home/u/デスクトップ/dh", "/home/u/デスクトップ"},
      {"/home/u/ß/dh", "/home/u/ß"},
      {"/home/u/ゲーム", "/home/u"},
      // A backslash is an ordinary byte of a Linux name.
      {"/home/u/a\\b/dh", "/home/u/a\\b"},
  };
  // The folder is everything before the last '/': "/opt/game/dreadhallow" gives "/opt/game", a
  // path whose only slash is the first gives "/", and a name with no slash gives "".
  for (const Case& c : cases) EXPECT_EQ(ParentFolder(c.path), c.folder) << c.path;
}

TEST(ProgramFolders, DataAndPlayerFilesFollowTheProgramFolderUntilSet) {
  // ProgramDirectory is the fallback the later checks compare against, so it must not be empty.
  EXPECT_NE(std::string(ProgramDirectory()), "");
  SetDataDirectory("/data");
  SetPlayerDirectory("/player");
  EXPECT_STREQ(DataDirectory(), "/data");
  EXPECT_STREQ(PlayerDirectory(), "/player");
  // Both nullptr and an empty string clear the setting, after which each getter returns
  // ProgramDirectory again.
  SetDataDirectory(nullptr);
  SetPlayerDirectory("");
  EXPECT_STREQ(DataDirectory(), ProgramDirectory());
  EXPECT_STREQ(PlayerDirectory(), ProgramDirectory());
}

TEST(ProgramFolders, XdgFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/dreadhallow-qr"},
      {nullptr, "/home/p", "/home/p/.local/share/dreadhallow-qr"},
      {"", "/home/p", "/home/p/.local/share/dreadhallow-qr"},
      // A relative XDG_DATA_HOME is to be ignored.
      {"data", "/home/p", "/home/p/.local/share/dreadhallow-qr"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  // An absolute XDG_DATA_HOME is used as given; otherwise HOME + "/.local/share" is used, and a
  // missing or relative HOME gives "".
  for (const Case& c : cases)
    EXPECT_EQ(XdgPlayerDirectory(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Only a copy with its archives beside it keeps its files there, and only
// while it may write into its folder.
TEST(ProgramFolders, APortableCopyHasItsArchivesBesideItAndMayWriteThere) {
  TempDir dir;
  const std::string folder = dir.path().string();
  // An empty folder is not portable; adding "dt" makes it so, until write permission is taken
  // away.
  EXPECT_FALSE(IsPortableCopy(folder.c_str()));
  std::filesystem::create_directory(dir.path() / "dt");
  EXPECT_TRUE(IsPortableCopy(folder.c_str()));
  chmod(folder.c_str(), 0555);
  if (geteuid() != 0) {  // root may write anyway
    EXPECT_FALSE(IsPortableCopy(folder.c_str()));
  }
  // Gives write permission back so the folder's contents can be removed again afterwards.
  chmod(folder.c_str(), 0755);
}

TEST(ProgramFolders, ANamedPlayerFolderIsMadePrivateAndUsed) {
  TempDir dir;
  // Neither "a" nor "a/b" exists yet, so both levels have to be created.
  const std::string named = (dir.path() / "a/b").string();
  std::string error;
  ASSERT_EQ(ChoosePlayerDirectory(true, named.c_str(), error), 0) << error;
  EXPECT_STREQ(PlayerDirectory(), named.c_str());
  struct stat info {};
  ASSERT_EQ(stat(named.c_str(), &info), 0);
  // Only the owner may read, write or enter the created folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Cleared so that later tests start from the program-folder fallback.
  SetPlayerDirectory(nullptr);

  const std::string underFile = (dir.path() / "a/b/f").string();
  // An empty regular file, so no folder can be made beneath it.
  std::fclose(std::fopen(underFile.c_str(), "w"));
  // Fails with -1, names the blocking file in the error text and leaves the player folder at the
  // fallback.
  EXPECT_EQ(ChoosePlayerDirectory(false, (underFile + "/x").c_str(), error), -1);
  EXPECT_NE(error.find(underFile), std::string::npos) << error;
  EXPECT_STREQ(PlayerDirectory(), ProgramDirectory());
}

// The tool copied into folders with such names finds its options file there.
TEST(ProgramFolders, AProgramInANonAsciiFolderFindsItsFilesThere) {
  const std::filesystem::path tool = std::filesystem::path(DH_BIN_DIR) / "dhqr-tool";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "dhqr-tool is not built";
  TempDir dir;
  for (const char* name : {"ゲーム", "デスクトップ", "ß"}) {
    const std::filesystem::path folder = dir.path() / name;
    std::filesystem::create_directories(folder);
    std::error_code linked;
    // The error_code overload reports failure instead of throwing; a plain copy is used when a
    // hard link cannot be made, for example across file systems.
    std::filesystem::create_hard_link(tool, folder / "dhqr-tool", linked);
    if (linked) std::filesystem::copy_file(tool, folder / "dhqr-tool");
    FILE* options = std::fopen((folder / "opt.sys").c_str(), "wb");
    ASSERT_NE(options, nullptr);
    // Writes a 12-byte options file beside the tool, for the tool to report it.
    std::fwrite("\x03\x64\x02\x00\x01\x00\x00\x00\xF0\xFF\x00\x00", 1, 12, options);
    std::fclose(options);

    // The single quotes keep the path one shell word; 2>&1 puts any error text into `out` for the
    // failure messages.
    FILE* pipe = popen(("'" + (folder / "dhqr-tool").string() + "' options show 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
    // The tool must report the opt.sys that sits in its own folder, followed by a newline.
    EXPECT_NE(out.find("file: " + (folder / "opt.sys").string() + "\n"), std::string::npos) << out;
  }
}
