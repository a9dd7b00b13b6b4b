// dhqr-tool's save commands as a tester or modder runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace {

// The tool is looked for in the build's binary folder; SetUp skips every test when it is absent.
const std::string kTool = std::string(DH_BIN_DIR) + "/dhqr-tool";

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "dhqr-tool is not built";
  }
  // Exit status; standard output into *out, standard error into *err.
  int Run(const std::string& args, std::string* out, std::string* err) {
    // The shell sends standard error into a file in the temporary folder, while standard output is
    // read from the pipe until it ends.
    const std::string errPath = dir.File("stderr.txt");
    FILE* pipe = popen((kTool + " " + args + " 2>" + errPath).c_str(), "r");
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    *out = text;
    std::ifstream in(errPath);
    *err = std::string(std::istreambuf_iterator<char>(in), {});
    // WEXITSTATUS takes the exit code out of the status pclose returns.
    return WEXITSTATUS(status);
  }
  TempDir dir;
};

}  // namespace

TEST_F(SaveToolTest, NewSaveReadsBackAsOneLineOfJson) {
  const std::string save = dir.File("new.dat");
  std::string out, err;
  ASSERT_EQ(Run("save new --seed 12 " + save, &out, &err), 0) << err;
  ASSERT_EQ(Run("save info " + save, &out, &err), 0) << err;
  // The output must be one line of JSON with these leading fields in this order; the rank's value
  // is not checked.
  EXPECT_EQ(out.find("{\"valid\": true, \"playTime\": 1, \"funds\": 100, \"essence\": 100, \"renown\": 0, \"rank\": "), 0u)
      << out;
  EXPECT_NE(out.find("\"unlockedFloors\": 1, \"researchLevel\": 1, \"units\": [], \"installations\": []}\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1);

  // The same seed gives the same dungeon.
  const std::string again = dir.File("again.dat");
  // Two saves made with seed 12 must be identical byte for byte.
  ASSERT_EQ(Run("save new --seed 12 " + again, &out, &err), 0);
  std::ifstream a(save, std::ios::binary), b(again, std::ios::binary);
  const std::vector<char> first(std::istreambuf_iterator<char>(a), {}), second(std::istreambuf_iterator<char>(b), {});
  EXPECT_TRUE(first == second);
}

TEST_F(SaveToolTest, DamagedSavesGetOneLineOfReasonAndStatusOne) {
  const std::string save = dir.File("good.dat");
  std::string out, err;
  ASSERT_EQ(Run("save new --seed 5 " + save, &out, &err), 0);
  std::vector<char> bytes;
  {
    std::ifstream in(save, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Flipping one bit ten bytes from the end damages the data while keeping the file's length.
  bytes[bytes.size() - 10] ^= 0x40;
  const std::string bad = dir.File("bad.dat");
  std::ofstream(bad, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  // Both a damaged and a missing file must give status 1, nothing on standard output and exactly
  // one line on standard error.
  for (const std::string& file : {bad, dir.File("missing.dat")}) {
    EXPECT_EQ(Run("save info " + file, &out, &err), 1) << file;
    EXPECT_TRUE(out.empty()) << out;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
  // A seed that is not a number must end the tool with status 1.
  EXPECT_EQ(Run("save new --seed x " + save, &out, &err), 1);
  // This map render of the good save is expected to end with status 1 too.
  EXPECT_EQ(Run("map render " + save + " 6 " + dir.File("f.png"), &out, &err), 1);
}
