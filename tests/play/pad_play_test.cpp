// A game controller alone, through `dhqr-tool play`: the left stick takes the
// pointer across the map, A held while it moves digs a corridor, the stick
// and A open the roster from its button, and the d-pad and A summon a monster
// on the roster's first card; then the first minutes: stairs, the dialogs
// answered and time started, with the controller alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/png_io.h"
#include "tests/play/tool_run.h"

namespace {
// The stick tilted for some frames, then let rest (so the next move starts
// slow again). Positions follow from the stick's speed: from rest at full
// tilt 13, 29, 48, 69, 93, 119, 148, 179, 210, 241, 272 ... pixels.
std::string Stick(int x, int y, int frames) {
  return "stick left " + std::to_string(x) + " " + std::to_string(y) + "\nframes " + std::to_string(frames) +
         "\nstick left 0 0\nframes 2\n";
}
uint32_t RgbAt(const PngImage& png, int x, int y) {
  const uint8_t* p = &png.rgba[(static_cast<size_t>(y) * png.width + x) * 4];
  return p[0] << 16 | p[1] << 8 | p[2];
}
}  // namespace

TEST(PadPlayTest, TheSticksAndButtonsDigOpenTheRosterAndSummon) {
  TempDir dir;
  // To (272, 179) on the map, from the top-left corner.
  const std::string toCorridor = Stick(-100, -100, 40) + Stick(100, 0, 10) + Stick(0, 100, 8);
  // A held while the stick moves right 119 pixels: a corridor along the row.
  const std::string dig = "pad A down\n" + Stick(100, 0, 6) + "pad A up\nframes 10\n";
  // To (93, 491) on the Monster button, from the bottom-left corner.
  const std::string toRoster = Stick(-100, 100, 40) + Stick(100, 0, 5) + Stick(0, -100, 3);
  // The d-pad steps onto the first card; A chooses it, then the Slime.
  const std::string summon =
      "pad Right\nframes 3\npad A\nwait choice 60\nframes 3\npad Down\nframes 3\npad A\nwait roster 60\nframes 3\nstate\n";
  const ToolRun r = Play(dir, "start 300\n" + toCorridor + "frames 10\nshot before\n" + dig + "shot after\n" +
                                  toRoster + "pad A\nwait roster 60\nframes 3\nstate\n" + summon,
                         "--shots " + dir.File("."));
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const size_t roster = r.out.find("\"screens\":[\"dungeon\",\"roster\"]");
  ASSERT_NE(roster, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"monsters\":[]", roster), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"monsters\":[{\"id\":1,", roster), std::string::npos) << r.out;

  PngImage before, after;
  std::string error;
  ASSERT_EQ(ReadPng(dir.File("before.png"), before, error), 0) << error;
  ASSERT_EQ(ReadPng(dir.File("after.png"), after, error), 0) << error;
  // The rock along the way is open floor now, left of where the pointer stopped.
  int changed = 0;
  for (int x = 290; x <= 370; x += 16) changed += RgbAt(before, x, 179) != RgbAt(after, x, 179) ? 1 : 0;
  EXPECT_GE(changed, 5);
}

// The first minutes with the controller alone: the Stairs button chosen with
// the stick and A, stairs placed on a dug corridor, the floor's price and the
// gift egg answered with the stick and A on the OK buttons, and time started
// from the speed button.
TEST(PadPlayTest, TheControllerPlacesStairsAnswersDialogsAndStartsTime) {
  TempDir dir;
  const std::string toCorridor = Stick(-100, -100, 40) + Stick(100, 0, 10) + Stick(0, 100, 8);
  const std::string dig = "pad A down\n" + Stick(100, 0, 6) + "pad A up\nframes 10\n";
  // To (768, 510) on the Stairs button, from the bottom-left corner.
  const std::string toStairs = Stick(-100, 100, 40) + Stick(100, 0, 27) + Stick(0, -100, 2);
  // To (334, 179) on the corridor, from the top-left corner.
  const std::string onCorridor = Stick(-100, -100, 40) + Stick(100, 0, 13) + Stick(0, 100, 8);
  // From there to (382, 298) on the price's OK, then to (475, 367) on the gift's OK.
  const std::string payFloor = "wait message 60\nframes 3\n" + Stick(100, 0, 3) + Stick(0, 100, 6) + "pad A\nframes 10\n";
  const std::string takeGift = "wait message 60\nframes 3\n" + Stick(100, 0, 5) + Stick(0, 100, 4) + "pad A\nframes 10\n";
  // To (644, 29) on the speed button, from the top-left corner.
  const std::string toSpeed = Stick(-100, -100, 40) + Stick(100, 0, 23) + Stick(0, 100, 2);
  const ToolRun r = Play(dir, "start 300\n" + toCorridor + dig + toStairs + "pad A\nframes 5\n" + onCorridor +
                                  "pad A\n" + payFloor + takeGift + "wait dungeon 60\n" + toSpeed +
                                  "pad A\nframes 10\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("\"funds\":50,"), std::string::npos) << "the second floor was paid for: " << r.out;
  EXPECT_NE(r.out.find("\"kind\":12"), std::string::npos) << "the gift egg came: " << r.out;
  EXPECT_NE(r.out.find("\"gameSpeed\":1"), std::string::npos) << "time runs: " << r.out;
}
