/*
 * Checks that CutAfterLastSeparator copies a path up to its last slash or backslash. A 0x5C byte
 * that trails a double-byte character is not taken as a separator, and the result is cut to fit
 * the output buffer.
 */
#include <gtest/gtest.h>

#include "shell/program_directory.h"

TEST(ProgramDirectory, CutsBeforeLastSeparatorButNotInsideDoubleByteCharacters) {
  struct Case {
    const char* path;
    const char* directory;
  } cases[] = {
      {"/opt/game/dreadhallow", "/opt/game"},
      {"C:\\Games\\DH\\dh.exe", "C:\\Games\\DH"},
      {"dreadhallow", ""},
      // 0x95 0x5C is one character whose trail byte looks like "\".
      {"/home/\x95\x5C/dh", "/home/\x95\x5C"},
      {"/a/\x95\x5C" "b", "/a"},
  };
  for (const Case& c : cases) {
    char out[64];
    CutAfterLastSeparator(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.directory) << c.path;
  }
  // With four bytes of room, only "/ab" and its terminator fit.
  char tiny[4];
  CutAfterLastSeparator("/abcdef/x", tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "/ab");
}
