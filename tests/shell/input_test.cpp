#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit_keys.h"
#include "resources/archive_writer.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "platform/program_folders.h"
#include "tests/shell/shell_fixture.h"

using InputTest = ShellTest;

TEST_F(InputTest, HeldKeyPulsesFirstFrameThenAfterElevenThenEveryFrame) {
  kit.SetKey(KitKeyUp, true);
  std::vector<int> pulsed;
  for (int frame = 0; frame < 31; ++frame) {
    Sample();
    if (InputRepeat & kInputUp) pulsed.push_back(frame);
    EXPECT_EQ(InputPressed, frame == 0 ? kInputUp : 0u) << frame;
  }
  std::vector<int> want = {0};
  for (int frame = 11; frame < 31; ++frame) want.push_back(frame);
  EXPECT_EQ(pulsed, want);
}

TEST_F(InputTest, ChangedCombinationPulsesAtOnceAndRestartsTheDelay) {
  kit.SetKey(KitKeyLeft, true);
  for (int frame = 0; frame < 14; ++frame) Sample();
  ASSERT_EQ(InputRepeat, kInputLeft);  // already repeating every frame
  kit.SetKey(KitKeyLeftCtrl, true);
  Sample();
  EXPECT_EQ(InputRepeat, kInputLeft | kInputCtrl);
  EXPECT_EQ(InputPressed, kInputCtrl);
  for (int frame = 1; frame < 11; ++frame) {
    Sample();
    EXPECT_EQ(InputRepeat, 0u) << frame;
  }
  Sample();
  EXPECT_EQ(InputRepeat, kInputLeft | kInputCtrl);
  // Released and pressed again: pulses on its first frame.
  kit.SetKey(KitKeyLeft, false);
  kit.SetKey(KitKeyLeftCtrl, false);
  Sample();
  Sample();
  kit.SetKey(KitKeyLeft, true);
  Sample();
  EXPECT_EQ(InputRepeat, kInputLeft);
}

TEST_F(InputTest, KeysAndButtonsMapToTheirBits) {
  struct Case {
    int key;
    uint32_t bit;
  } cases[] = {{KitKeyRightCtrl, kInputCtrl}, {KitKeyRightShift, kInputShift},
               {KitKeyEnter, kInputEnter},    {KitKeyEscape, kInputEscape},
               {KitKeyZ, kInputZ},            {KitKeyDown, kInputDown}};
  for (const Case& c : cases) {
    kit.SetKey(c.key, true);
    Sample();
    EXPECT_EQ(InputHeld, c.bit) << c.key;
    kit.SetKey(c.key, false);
  }
  kit.SetMouseButtons(2);
  Sample();
  EXPECT_EQ(InputHeld, kInputRightButton | kInputRightButtonCopy);
  kit.SetMouseButtons(0);
  Sample();
  EXPECT_EQ(InputHeld, 0u);
}

TEST_F(InputTest, TouchesMoveThePointer) {
  kit.SetMouse(100, 100);
  kit.SetTouches({{300, 200}, {500, 400}});
  Sample();
  EXPECT_EQ(InputHeld, kInputLeftButton);  // two touches: left button at the newest
  EXPECT_EQ(Input.mouseX, 500);
  EXPECT_EQ(Input.mouseY, 400);
  kit.SetTouches({{320, 210}});
  Sample();
  EXPECT_EQ(InputHeld, kInputLeftButton);  // one touch reads as the left button
  EXPECT_EQ(Input.mouseX, 320);
  // Lifted: the pointer stays where the touch ended, not where the mouse is.
  kit.SetTouches({});
  Sample();
  EXPECT_EQ(InputHeld, 0u);
  EXPECT_EQ(Input.mouseX, 320);
  Sample();
  EXPECT_EQ(Input.mouseX, 100);
}

TEST_F(InputTest, PointerMovedFlagWheelFlashesAndSystemPointer) {
  kit.SetMouse(400, 300);
  Sample();
  EXPECT_EQ(Input.moved, 1);
  Sample();  // nothing held: no pulse, so moved stays
  EXPECT_EQ(Input.moved, 1);
  kit.SetKey(KitKeyA, true);
  Sample();
  EXPECT_EQ(Input.moved, 0);
  EXPECT_FALSE(kit.CursorVisible());

  kit.AddWheel(-2);
  kit.SetMouseButtons(1);
  Sample();
  EXPECT_EQ(Input.wheel, -2);
  Sample();
  EXPECT_EQ(Input.wheel, 0);
  EXPECT_EQ(ClickFlashes[0].timer, 5);
  EXPECT_EQ(ClickFlashes[0].x, 400 - 37);
  EXPECT_EQ(ClickFlashes[0].y, 300 - 30);
  EXPECT_EQ(ClickFlashes[1].timer, 5);  // every held frame takes a free record

  kit.SetMouse(960, 10);
  Sample();
  EXPECT_TRUE(kit.CursorVisible());
}

TEST_F(InputTest, WaitInputReleaseEndsOnReleaseOrClose) {
  kit.SetKey(KitKeySpace, true);
  Sample();
  kit.SetKey(KitKeySpace, false);
  EXPECT_EQ(WaitInputRelease(), 0);
  EXPECT_EQ(kit.SleptUs(), 0);
  kit.SetKey(KitKeySpace, true);
  kit.RequestClose();
  EXPECT_EQ(WaitInputRelease(), -1);
}

// The confirm sound (effect 3) and the cancel sound (effect 5) come from a
// small DATA.LE7 whose files hold their own names.
class NameEntryTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    std::filesystem::create_directories(folder.path() / "dt");
    std::vector<ArchiveSource> sounds;
    for (std::string name : {"se03.ogg", "se05.ogg"}) sounds.push_back({name, {name.begin(), name.end()}});
    ASSERT_EQ(WriteArchive("DATA", sounds, folder.File("dt/DATA.LE7").c_str()), 0);
    SetDataDirectory(folder.path().c_str());
    Options = kDefaultOptions;
    ASSERT_EQ(LoadSoundSlot(3, "DATA\\se03.ogg", "DATA.LE7", 0), 0);
    ASSERT_EQ(LoadSoundSlot(5, "DATA\\se05.ogg", "DATA.LE7", 0), 0);
  }
  void TearDown() override {
    UnloadAllSounds();
    InputTest::TearDown();
  }
  // The effects played since the last call, by file.
  std::vector<std::string> Played() {
    std::vector<std::string> played;
    for (size_t i = seen_; i < kit.SoundLog().size(); ++i)
      if (kit.SoundLog()[i].what == "play") played.push_back(kit.SoundLabel(kit.SoundLog()[i].handle));
    seen_ = kit.SoundLog().size();
    return played;
  }
  TempDir folder;
  size_t seen_ = 0;
};

TEST_F(NameEntryTest, ResultsSoundsAndTheCutOfASplitPair) {
  char name[25];
  struct Case {
    int kitResult;
    std::string typed;
    int want;
    std::string kept;
    std::string sound;
  } cases[] = {
      {1, "Lord of Hollows", 0, "Lord of Hollows", "se03.ogg"},
      // 23 bytes of text and the lead byte of a pair whose trail did not fit.
      {1, std::string(23, 'a') + "\x82", 0, std::string(23, 'a'), "se03.ogg"},
      // A complete pair at the end stays whole.
      {1, std::string(22, 'a') + "\x82\xa0", 0, std::string(22, 'a') + "\x82\xa0", "se03.ogg"},
      {1, "", 1, "", "se03.ogg"},  // empty: like a cancel, with the confirm sound
      {0, "ignored", 1, "", "se05.ogg"},
  };
  for (const Case& c : cases) {
    kit.QueueTextEntry(c.kitResult, c.typed);
    ClickFlashes[3].timer = 4;
    EXPECT_EQ(InputName(name), c.want) << c.typed;
    EXPECT_EQ(std::string(name), c.kept);
    EXPECT_EQ(ClickFlashes[3].timer, c.want == 1 ? 0 : 4);
    EXPECT_EQ(Played(), std::vector<std::string>{c.sound}) << c.typed;
  }
  Options.optionFlags &= ~kOptionEffects;
  kit.QueueTextEntry(1, "quiet");
  EXPECT_EQ(InputName(name), 0);
  EXPECT_TRUE(Played().empty()) << "effects are off";
  kit.RequestClose();
  EXPECT_EQ(InputName(name), -1);
  EXPECT_TRUE(Played().empty());
}

// Pressed and released before a sample: held for that one sample, at the
// spot of the press, and released in the next. A second tap before a sample
// shows as a second press in the sample after (two finger taps in one frame
// read as two fingers at once).
TEST_F(InputTest, TapsBetweenSamplesActForOneFrame) {
  struct Case {
    const char* name;
    void (*tap)(HeadlessKit&);
    uint32_t held;
    bool pointer;  // the pointer goes where the tap was
    bool twice;    // a second tap within the frame shows as a second press
  } cases[] = {
      {"click", [](HeadlessKit& k) { k.TapMouseButtons(1); }, kInputLeftButton, true, true},
      {"right click", [](HeadlessKit& k) { k.TapMouseButtons(2); }, kInputRightButton | kInputRightButtonCopy, true,
       true},
      {"key", [](HeadlessKit& k) { k.TapKey(KitKeyEscape); }, kInputEscape, false, true},
      {"finger", [](HeadlessKit& k) { k.TapTouch(250, 150); }, kInputLeftButton, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit.SetMouse(250, 150);
    c.tap(kit);
    kit.SetMouse(600, 400);  // moved on before the frame
    Sample();
    EXPECT_EQ(InputHeld, c.held);
    EXPECT_EQ(InputPressed, c.held);
    EXPECT_EQ(Input.mouseX, c.pointer ? 250 : 600);
    Sample();
    EXPECT_EQ(InputHeld, 0u);
    if (!c.twice) continue;
    c.tap(kit);
    c.tap(kit);
    Sample();
    Sample();
    EXPECT_EQ(InputPressed, c.held) << "the second tap";
    Sample();
    EXPECT_EQ(InputHeld, 0u);
  }
}
