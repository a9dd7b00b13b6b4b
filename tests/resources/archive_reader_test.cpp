/*
 * Tests the archive reader against archives built with BuildArchive or assembled by hand, written
 * into the fixture's temporary folder and opened with OpenArchiveAt. The first group shares one
 * archive rooted at "DATA" that holds ASCII, nested and Shift-JIS names. Against it, the tests
 * check backslash-path lookups, prefix checks, listing order, reads by listed entry and
 * LoadArchiveFile's open and close behaviour. The second group forges raw archives from a header,
 * an inverted packed directory and data. Each damaged archive must be refused with exactly one
 * report naming the file, or else read without harm.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/program_folders.h"
#include "platform/sjis.h"
#include "resources/lzss.h"
#include "tests/resources/archive_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

// ArchiveSource names are given in UTF-8 built from Shift-JIS bytes, while the lookups below pass
// the raw Shift-JIS bytes.
std::string Utf8(const std::string& sjis) {
  std::string utf8;
  EXPECT_TRUE(SjisToUtf8(sjis, utf8));
  return utf8;
}

// The fixed seed gives the same bytes on every run, and random bytes do not pack smaller, so
// rand.bin is stored with method 0 (checked at the end of the listing test).
Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

// Relies on size not counting the 0 byte that follows the contents.
std::string Contents(const ByteBuffer& b) { return std::string(b.Text(), b.size); }

class ArchiveReader : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    std::string text;
    // 200 similar lines give a file that packs, so x.txt is stored with method 1.
    for (int i = 0; i < 200; ++i) text += "row " + std::to_string(i) + "\n";
    files = {{"main.vha", Chars("main picture")},
             {"se01.ogg", Chars("sound")},
             {"sub/deep/x.txt", Chars(text)},
             {"sub/rand.bin", RandomBytes(3000, 1)},
             // 0x83 0x61: the second byte is 'a'; 0x95 0x5C: the second byte is '\'.
             {Utf8("\x83\x61.txt"), Chars("trail a")},
             {Utf8("\x95\x5C") + "/" + Utf8("\x95\x5C.txt"), Chars("trail backslash")}};
    // The root folder is named "DATA", so every lookup path below starts with "DATA\".
    path = WriteBytes("a.le7", Build("DATA", files));
    // A fatal failure in SetUp keeps gtest from running the test body.
    ASSERT_EQ(OpenArchiveAt(path.c_str(), 0), 0);
  }
  std::vector<ArchiveSource> files;
  std::string path;
};

TEST_F(ArchiveReader, FindsEntriesWithAsciiCaseFoldedOnBothSides) {
  // The entry is stored as "main.vha" under "DATA", so each of these spellings matching means
  // ASCII letters are compared without case.
  for (const char* p : {"DATA\\main.vha", "data\\MAIN.VHA", "Data\\Main.Vha"}) {
    ByteBuffer b;
    ASSERT_EQ(FindArchiveEntry(p, &b), ArchiveLookup::kFound) << p;
    EXPECT_EQ(Contents(b), "main picture");
    // Reads one byte past size, which is 0, so the contents can be used as a C string.
    EXPECT_EQ(b.data[b.size], 0) << "contents are followed by a 0";
  }
  ByteBuffer b;
  ASSERT_EQ(FindArchiveEntry("data\\SUB\\Deep\\X.TXT", &b), ArchiveLookup::kFound);
  EXPECT_EQ(b.size, files[2].bytes.size());
  ASSERT_EQ(FindArchiveEntry("DATA\\sub\\rand.bin", &b), ArchiveLookup::kFound);
  // Compared in full, since these bytes are stored unpacked.
  EXPECT_EQ(Bytes(b.data.get(), b.data.get() + b.size), files[3].bytes);
}

TEST_F(ArchiveReader, KeepsTheSecondByteOfTwoByteCharacters) {
  ByteBuffer b;
  // The trail byte 0x61 ('a') must match exactly; 0x41 ('A') is not treated as the same character.
  EXPECT_EQ(FindArchiveEntry("DATA\\\x83\x61.TXT", &b), ArchiveLookup::kFound);
  EXPECT_EQ(FindArchiveEntry("DATA\\\x83\x41.TXT", &b), ArchiveLookup::kNotFound);
  // The first 0x83 takes 'a' as its trail byte and the second takes the first 'z', so only the
  // last 'z' is a lone ASCII letter and becomes 'Z'.
  char name[] = "\x83\x61\x83zz";
  FoldArchiveName(name);
  EXPECT_STREQ(name, "\x83\x61\x83zZ");
  // A lead byte right before the terminator has no trail byte; 'a' is folded and 0x83 stays as it
  // is.
  char endsInLead[] = "a\x83";
  FoldArchiveName(endsInLead);
  EXPECT_STREQ(endsInLead, "A\x83");
}

TEST_F(ArchiveReader, ABackslashSecondByteIsNotAFolderSeparator) {
  ByteBuffer b;
  // The 0x5C trail byte inside 0x95 0x5C is part of the name, so the path splits only at the real
  // separators.
  ASSERT_EQ(FindArchiveEntry("DATA\\\x95\x5C\\\x95\x5C.txt", &b), ArchiveLookup::kFound);
  EXPECT_EQ(Contents(b), "trail backslash");
}

TEST_F(ArchiveReader, MissingFilesAndFoldersAreNotFound) {
  ByteBuffer b;
  ASSERT_EQ(b.Allocate(3), 0);
  // In order: a missing file, a missing folder, a wrong root, a shorter name, a longer name, a
  // folder named as a file, a path below a file, and the empty path.
  for (const char* p : {"DATA\\sub\\none.txt", "DATA\\none\\x.txt", "OTHER\\main.vha", "DATA\\main.vh",
                        "DATA\\main.vhaa", "DATA\\sub", "DATA\\sub\\deep\\x.txt\\y", ""}) {
    EXPECT_EQ(FindArchiveEntry(p, &b), ArchiveLookup::kNotFound) << p;
  }
  // The buffer was given 3 bytes beforehand and still has them after eight failed lookups.
  EXPECT_EQ(b.size, 3u) << "a failed lookup leaves the buffer alone";
  EXPECT_STREQ(OpenArchiveName(), path.c_str());
  // A plain miss is not an error: nothing is reported and the archive stays open.
  EXPECT_TRUE(Reports().empty());
}

// A stored path that is a prefix of the asked path counts: "SE01.OGGX" matches se01.ogg, while
// "SE01." is shorter than the stored name and does not.
TEST_F(ArchiveReader, HasEntryMatchesANameAtTheStartOfThePath) {
  EXPECT_TRUE(ArchiveHasEntry("DATA\\SE01.OGG"));
  EXPECT_TRUE(ArchiveHasEntry("DATA\\SE01.OGGX"));
  EXPECT_FALSE(ArchiveHasEntry("DATA\\SE01."));
  EXPECT_FALSE(ArchiveHasEntry("DATA\\SE02.OGG"));
  EXPECT_TRUE(ArchiveHasEntry("DATA\\SUB\\DEEP\\X.TXT"));
}

TEST_F(ArchiveReader, ListsEveryFileInDirectoryOrder) {
  const std::vector<ArchiveEntryInfo> list = ListArchive();
  ASSERT_EQ(list.size(), files.size());
  // A folder's files before its sub-folders, each sorted by their bytes.
  std::vector<std::string> paths;
  for (const ArchiveEntryInfo& e : list) paths.push_back(e.path);
  // Byte order in DATA: 'm' (0x6D) < 's' (0x73) < 0x83 for the files, then folder "sub" (0x73)
  // before 0x95 0x5C; inside sub, rand.bin comes before folder deep.
  EXPECT_EQ(paths, (std::vector<std::string>{"DATA\\main.vha", "DATA\\se01.ogg", "DATA\\\x83\x61.txt",
                                             "DATA\\sub\\rand.bin", "DATA\\sub\\deep\\x.txt",
                                             "DATA\\\x95\x5C\\\x95\x5C.txt"}));
  for (const ArchiveEntryInfo& e : list) {
    ByteBuffer b;
    // Reads through the listed entry's own record instead of looking up its path.
    ASSERT_EQ(ReadArchiveEntry(e, &b), ArchiveLookup::kFound) << e.path;
    EXPECT_EQ(b.size, e.size);
  }
  const auto find = [&](const char* p) {
    return *std::find_if(list.begin(), list.end(), [&](const ArchiveEntryInfo& e) { return e.path == p; });
  };
  // Method 0 is stored as-is and method 1 is LZSS-packed.
  EXPECT_EQ(find("DATA\\sub\\rand.bin").method, 0) << "random bytes do not pack smaller";
  EXPECT_EQ(find("DATA\\sub\\deep\\x.txt").method, 1);
}

TEST_F(ArchiveReader, PlacesFileDataAfterAPackedDirectory) {
  // Many similar names pack the directory well below its size, so every file
  // offset is moved by packedDirSize - dirSize.
  std::vector<ArchiveSource> many;
  for (int i = 0; i < 60; ++i) many.push_back({"folder/name_" + std::to_string(i) + ".txt", Chars("n" + std::to_string(i))});
  const Bytes archive = Build("DATA", many);
  // Header bytes 4-5 and 8-9 are the low halves of the little-endian packed and unpacked directory
  // sizes, which is enough for a directory of this size.
  const uint32_t packedDir = archive[4] | archive[5] << 8, dirSize = archive[8] | archive[9] << 8;
  ASSERT_LT(packedDir, dirSize / 2);
  ASSERT_EQ(OpenArchiveAt(WriteBytes("many.le7", archive).c_str(), 0), 0);
  ByteBuffer b;
  // Getting the right contents shows the record offsets were shifted by the difference between the
  // packed and unpacked directory sizes.
  ASSERT_EQ(FindArchiveEntry("DATA\\FOLDER\\NAME_59.TXT", &b), ArchiveLookup::kFound);
  EXPECT_EQ(Contents(b), "n59");
}

TEST_F(ArchiveReader, LoadArchiveFileOpensClosesAndKeepsTheBufferOnFailure) {
  // Archives are opened from the "dt" folder under the data directory, as the path reported
  // further down shows.
  SetDataDirectory(dir.path().c_str());
  std::filesystem::create_directories(dir.path() / "dt");
  std::filesystem::copy_file(path, dir.path() / "dt" / "TEST.LE7");
  // Closed so that the first load must open the archive by itself.
  CloseArchive();

  ByteBuffer b;
  // With a last argument of 1, the archive opened for this load is closed again; the calls with 0
  // below leave it open.
  ASSERT_EQ(LoadArchiveFile("DATA\\main.vha", &b, "TEST.LE7", 1), 0);
  EXPECT_EQ(Contents(b), "main picture");
  EXPECT_STREQ(OpenArchiveName(), "") << "opened for the load, closed after it";

  ASSERT_EQ(OpenArchive("TEST.LE7", 0), 0);
  ASSERT_EQ(LoadArchiveFile("DATA\\se01.ogg", &b, "TEST.LE7", 0), 0);
  EXPECT_STREQ(OpenArchiveName(), "TEST.LE7") << "already open: left open";

  CloseArchive();
  // The failed load leaves b as it was, still holding "sound" from the load before.
  EXPECT_EQ(LoadArchiveFile("DATA\\sub\\missing.txt", &b, "TEST.LE7", 0), -1);
  EXPECT_EQ(Contents(b), "sound");
  EXPECT_STREQ(OpenArchiveName(), "TEST.LE7") << "left open after a failure";
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].kind, ResourceError::kEntryMissing);
  EXPECT_EQ(Reports()[0].subject, "DATA\\sub\\missing.txt");

  EXPECT_EQ(LoadArchiveFile("DATA\\main.vha", &b, "NONE.LE7", 0), -1);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[1].kind, ResourceError::kArchiveOpen);
  // The report's subject is the full path built under dt.
  EXPECT_EQ(Reports()[1].subject, (dir.path() / "dt" / "NONE.LE7").string());
  // A second argument of 1 keeps the failed open quiet, so the count stays at 2.
  EXPECT_EQ(OpenArchive("NONE.LE7", 1), -1);
  EXPECT_EQ(Reports().size(), 2u) << "quiet";
}

// --- Damaged archives -----------------------------------------------------------

void Put32(Bytes& b, size_t at, uint64_t v) {
  // Writes the low 32 bits of v in little-endian order; negative offsets are cast to uint32_t
  // before they get here.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// File record as built here: byte 0 name length, byte 1 method, bytes 2-3 zero, then size, packed
// size and offset at 4, 8 and 12, then the name with no terminator.
Bytes FileRecord(const std::string& name, uint8_t method, uint32_t size, uint32_t packedSize, uint32_t offset) {
  Bytes r(16);
  r[0] = static_cast<uint8_t>(name.size());
  r[1] = method;
  Put32(r, 4, size);
  Put32(r, 8, packedSize);
  Put32(r, 12, offset);
  r.insert(r.end(), name.begin(), name.end());
  return r;
}

// Folder record: byte 0 name length, then the byte lengths (not counts) of its file records and
// sub-folder records at 4 and 8, then the name and both record runs.
Bytes FolderRecord(const std::string& name, const Bytes& files, const Bytes& folders) {
  Bytes r(12);
  r[0] = static_cast<uint8_t>(name.size());
  Put32(r, 4, files.size());
  Put32(r, 8, folders.size());
  r.insert(r.end(), name.begin(), name.end());
  r.insert(r.end(), files.begin(), files.end());
  r.insert(r.end(), folders.begin(), folders.end());
  return r;
}

// Header, the inverted packed directory, then the data; a file's data at
// `data` position p has the offset 16 + dir.size() + p.
Bytes RawArchive(const Bytes& dir, const Bytes& data) {
  // The directory is LZSS-packed and every byte inverted; the header is "LE-7", the packed size at
  // 4, the unpacked size at 8, and zeros at 12-15.
  Bytes packed(LzssMaxPackedSize(dir.size()));
  packed.resize(LzssEncode(dir.data(), dir.size(), packed.data()));
  for (auto& c : packed) c = static_cast<uint8_t>(~c);
  Bytes a(16 + packed.size() + data.size(), 0);
  std::memcpy(a.data(), "LE-7", 4);
  Put32(a, 4, packed.size());
  Put32(a, 8, dir.size());
  std::copy(packed.begin(), packed.end(), a.begin() + 16);
  std::copy(data.begin(), data.end(), a.begin() + 16 + static_cast<std::ptrdiff_t>(packed.size()));
  return a;
}

Bytes OneFile(uint8_t method, uint32_t size, uint32_t packedSize, int64_t dataPosition, const Bytes& data) {
  // The offset is a fixed 4 bytes, so the probe is as long as the final directory: 12+4+17 = 33
  // bytes, which puts data position p at offset 49 + p.
  const Bytes probe = FolderRecord("DATA", FileRecord("a", method, size, packedSize, 0), {});
  return RawArchive(
      FolderRecord("DATA", FileRecord("a", method, size, packedSize, static_cast<uint32_t>(16 + probe.size() + dataPosition)), {}),
      data);
}

TEST_F(ArchiveTest, ADamagedArchiveIsRefusedWithAMessage) {
  const Bytes good = OneFile(0, 3, 3, 0, Chars("abc"));
  Bytes deep = FolderRecord("D", FileRecord("a", 0, 0, 0, 0), {});
  // 101 nested folders named "D" with one file at the bottom.
  for (int i = 0; i < 100; ++i) deep = FolderRecord("D", {}, deep);
  Bytes wrongMagic = good;
  // "LE-8" instead of "LE-7".
  wrongMagic[3] = '8';
  Bytes hugeDirectory = good, bigPackedDirectory = good, shortDirectory = good;
  // No packed directory of this length could expand to 0xFFFFFFF0 bytes.
  Put32(hugeDirectory, 8, 0xFFFFFFF0u);
  // The packed directory would start at 16 and run the length of the whole file, past its end.
  Put32(bigPackedDirectory, 4, good.size());
  // Claims 20 more directory bytes than the packed bytes decode to: 33 becomes 53.
  Put32(shortDirectory, 8, (good[8] | good[9] << 8) + 20);
  Bytes filesPastFolder = FolderRecord("DATA", FileRecord("abcdef", 0, 0, 0, 0), {});
  Put32(filesPastFolder, 4, 18);  // the record is 22 bytes
  Bytes foldersPastParent = FolderRecord("DATA", {}, FolderRecord("S", {}, {}));
  // The sub-folder length reaches far past the parent record's 17 bytes.
  Put32(foldersPastParent, 8, 0x7FFFFFFF);

  struct Case {
    const char* name;
    Bytes archive;
    ResourceError kind;
  };
  const Case cases[] = {
      {"shorter than a header", Chars("LE-7abc"), ResourceError::kWrongFormat},
      {"wrong magic", wrongMagic, ResourceError::kWrongFormat},
      {"directory larger than its packed bytes allow", hugeDirectory, ResourceError::kCorrupt},
      {"packed directory past the end", bigPackedDirectory, ResourceError::kCorrupt},
      {"packed directory ends early", shortDirectory, ResourceError::kCorrupt},
      {"file record past its folder", RawArchive(filesPastFolder, {}), ResourceError::kCorrupt},
      {"sub-folders past their parent", RawArchive(foldersPastParent, {}), ResourceError::kCorrupt},
      {"file data past the end", OneFile(0, 4, 4, 0, Chars("abc")), ResourceError::kCorrupt},
      {"file data before the start", OneFile(0, 3, 3, -1000, Chars("abc")), ResourceError::kCorrupt},
      {"unpacked size out of reach", OneFile(1, 1000, 3, 0, Chars("abc")), ResourceError::kCorrupt},
      {"unknown method", OneFile(7, 3, 3, 0, Chars("abc")), ResourceError::kCorrupt},
      {"folders nested too deeply", RawArchive(deep, {}), ResourceError::kCorrupt},
  };
  // Each case reuses the name bad.le7; WriteBytes truncates the old file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reports().clear();
    EXPECT_EQ(OpenArchiveAt(WriteBytes("bad.le7", c.archive).c_str(), 0), -1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].kind, c.kind);
    // The message names the archive file.
    EXPECT_NE(Reports()[0].text.find("bad.le7"), std::string::npos) << Reports()[0].text;
    // A refused archive leaves nothing open.
    EXPECT_STREQ(OpenArchiveName(), "");
  }
  // The unaltered source of the OneFile cases opens, so each refusal comes from its one change.
  ASSERT_EQ(OpenArchiveAt(WriteBytes("good.le7", good).c_str(), 0), 0);
}

TEST_F(ArchiveTest, AFolderNameHoldingAZeroByteNeverMatchesPastTheLookedUpName) {
  // The root's name stops matching at its 0 byte, exactly where the looked-up
  // name ends; the name is long enough to live on the heap, so a step past
  // its end is caught.
  const std::string looked(24, 'D');
  const std::string damaged = looked + std::string(1, '\0') + "XYZ";
  // Built twice, as in OneFile: the record with offset 0 gives the directory size, which places
  // the data right after it.
  const auto root = [&](uint32_t offset) { return FolderRecord(damaged, FileRecord("a", 0, 1, 1, offset), {}); };
  const Bytes archive = RawArchive(root(static_cast<uint32_t>(16 + root(0).size())), Chars("x"));
  ASSERT_EQ(OpenArchiveAt(WriteBytes("z.le7", archive).c_str(), 0), 0);
  ByteBuffer b;
  // The whole path is just the root's name, with no separator after it.
  EXPECT_EQ(FindArchiveEntry(looked.c_str(), &b), ArchiveLookup::kNotFound);
  EXPECT_FALSE(ArchiveHasEntry(looked.c_str()));
}

TEST_F(ArchiveTest, APackedEntryThatEndsEarlyFailsWithAMessage) {
  // Three literals where eight bytes are promised.
  ASSERT_EQ(OpenArchiveAt(WriteBytes("a.le7", OneFile(1, 8, 4, 0, {0xFF, 'a', 'b', 'c'})).c_str(), 0), 0);
  ByteBuffer b;
  // kFailed, not kNotFound: the entry exists but its data cannot be unpacked, and b is left empty.
  EXPECT_EQ(FindArchiveEntry("DATA\\A", &b), ArchiveLookup::kFailed);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].kind, ResourceError::kCorrupt);
  EXPECT_EQ(b.size, 0u);
}

TEST_F(ArchiveTest, EveryTruncationOrByteChangeIsRefusedOrReadSafely) {
  std::vector<ArchiveSource> files = {{"a.txt", Chars("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")},
                                      {"s/b.bin", RandomBytes(40, 2)}};
  const Bytes good = Build("DATA", files);
  // Either the open fails with exactly one report, or every listed entry is read, looked up and
  // checked; an entry that reads must have its listed size.
  const auto tryArchive = [&](const Bytes& archive) {
    Reports().clear();
    if (OpenArchiveAt(WriteBytes("x.le7", archive).c_str(), 0) != 0) {
      EXPECT_EQ(Reports().size(), 1u);
      return;
    }
    for (const ArchiveEntryInfo& e : ListArchive()) {
      ByteBuffer b;
      const ArchiveLookup result = ReadArchiveEntry(e, &b);
      if (result == ArchiveLookup::kFound) {
        EXPECT_EQ(b.size, e.size);
      }
      // Only returning matters here; the results are not checked.
      FindArchiveEntry(e.path.c_str(), &b);
      ArchiveHasEntry(e.path.c_str());
    }
  };
  // Every prefix of the archive, from 0 bytes up to one byte short.
  for (size_t n = 0; n < good.size(); ++n) tryArchive(Bytes(good.begin(), good.begin() + n));
  for (size_t i = 0; i < good.size(); ++i) {
    // At each byte, flips the low bit, the high bit, and all eight bits.
    for (uint8_t x : {0x01, 0x80, 0xFF}) {
      Bytes changed = good;
      changed[i] ^= x;
      tryArchive(changed);
    }
  }
}
}  // namespace
