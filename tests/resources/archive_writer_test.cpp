/*
 * Tests archive writing. BuildArchive's output must not depend on the order of its inputs. Names
 * the reader could not find are refused with exactly one report. PackFolder must pack a folder
 * under the folder's own name and leave an existing output file untouched when it fails.
 */
#include <filesystem>
#include <fstream>

#include "tests/resources/archive_fixture.h"

namespace {
TEST_F(ArchiveTest, SameFilesGiveTheSameBytesInAnyOrder) {
  std::vector<ArchiveSource> files = {{"b.txt", Chars("bbbbbbbbbbbbbbbbbbbbbbbb")},
                                      {"a/z.txt", Chars("z")},
                                      {"a/y.txt", Chars("yy")},
                                      {"c.bin", {1, 2, 3}}};
  const std::vector<uint8_t> first = Build("DATA", files);
  std::reverse(files.begin(), files.end());
  // Reversing the inputs gives identical bytes, so the writer orders entries itself.
  EXPECT_EQ(Build("DATA", files), first);
  // The header's reserved word and the unread bytes of the root folder record
  // (its directory is the first record) are zero; we can see the header here.
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 12, first.begin() + 16), std::vector<uint8_t>(4, 0));
}

TEST_F(ArchiveTest, WriterRefusesNamesTheGameCouldNotFind) {
  struct Case {
    const char* name;
    std::vector<ArchiveSource> files;
  };
  // Each case gives a name that cannot be stored in Shift-JIS, that collides with another once
  // ASCII case is folded, or that could not be reached through a backslash path split into
  // folders.
  const Case cases[] = {
      {"no Shift-JIS form", {{"\xF0\x9F\x98\x80.txt", {}}}},
      {"names differing only in case", {{"a.txt", {}}, {"A.TXT", {}}}},
      {"folders differing only in case", {{"f/a.txt", {}}, {"F/b.txt", {}}}},
      {"the same path twice", {{"a.txt", {}}, {"a.txt", {}}}},
      {"an empty component", {{"f//a.txt", {}}}},
      {"a parent reference", {{"../a.txt", {}}}},
      {"a backslash in a name", {{"a\\b.txt", {}}}},
      {"a name over 255 bytes", {{std::string(256, 'x'), {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reports().clear();
    std::vector<uint8_t> archive;
    EXPECT_EQ(BuildArchive("DATA", c.files, &archive), -1);
    ASSERT_EQ(Reports().size(), 1u);
  }
  std::vector<uint8_t> archive;
  // The root name is checked too: it has no Shift-JIS form.
  EXPECT_EQ(BuildArchive("\xF0\x9F\x98\x80", {}, &archive), -1) << "the root folder's name too";
}

TEST_F(ArchiveTest, PacksAFolderUnderItsOwnName) {
  const auto root = dir.path() / "DATA";
  std::filesystem::create_directories(root / "snd");
  std::ofstream(root / "snd" / "se.ogg") << "ogg";
  std::ofstream(root / "main.vha") << "vha";
  const std::string out = dir.File("out.le7");
  // The root is named after the folder, even with a trailing slash given, so its files are found
  // under "DATA\".
  ASSERT_EQ(PackFolder((root.string() + "/").c_str(), out.c_str()), 0);
  ASSERT_EQ(OpenArchiveAt(out.c_str(), 0), 0);
  ByteBuffer b;
  ASSERT_EQ(FindArchiveEntry("DATA\\SND\\SE.OGG", &b), ArchiveLookup::kFound);
  EXPECT_EQ(std::string(b.Text()), "ogg");
  EXPECT_EQ(ListArchive().size(), 2u);

  CloseArchive();
  // Leaves known contents in the output so the failed pack below can be shown not to touch it.
  std::ofstream(out) << "old archive";
  EXPECT_EQ(PackFolder(dir.File("missing").c_str(), out.c_str()), -1);
  std::ifstream kept(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old archive");
}
}  // namespace
