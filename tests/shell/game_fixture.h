// The whole program on the headless kit with the built archives, in a fresh
// program folder, driven one frame at a time: past the first start's options,
// the opening, the title and the tutorial offer, each step runs at the start of a frame in which
// its screen (the dungeon screen unless named) is the innermost one. A watchdog closes the window after ten virtual minutes, so a
// screen that never ends fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "game/game_init.h"
#include "game/startup.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "tests/support/headless.h"
#include "ui/dungeon_layout.h"

class GameTest : public HeadlessTest {
 protected:
  struct Step {
    template <class F>
    Step(F f, const char* on = "dungeon") : act(std::move(f)), screen(on) {}
    std::function<void(HeadlessKit&)> act;
    std::string screen;
  };

  void SetUp() override {
    HeadlessTest::SetUp();
    SetDataDirectory(std::filesystem::absolute(DH_TEST_DATA_DIR).parent_path().c_str());
    SetPlayerDirectory(folder.path().c_str());
  }
  void TearDown() override {
    ExitHook = nullptr;
    UnloadAllSounds();
    // The game's cursor would be drawn over the frames of the plain loop
    // tests that follow.
    CursorSheet.Release();
    SetDataDirectory(nullptr);
    SetPlayerDirectory(nullptr);
    HeadlessTest::TearDown();
  }

  static bool Innermost(const std::string& screen) {
    const auto& screens = RunningScreens();
    return !screens.empty() && screens.back() == screen;
  }

  // Runs the program (answering "window" to the first question) with the
  // steps, one per dungeon frame, then closes the window. Returns what the
  // program returned.
  int Play(std::vector<Step> steps, int maxFrames = 2000) {
    HeadlessKit k;
    KitUseBackend(&k);
    k.QueueMessageBoxAnswer(0);
    k.SetWatchdog(600'000'000);
    size_t next = 0;
    bool inGame = false, keyDown = false;
    std::string innermost;  // for the failure message
    for (int f = 0; f < maxFrames; ++f)
      k.AtFrame(f, [&](HeadlessKit& kit) {
        innermost = RunningScreens().empty() ? "" : RunningScreens().back();
        // The start screens, and the opening that a game set-up (a new
        // dungeon, a load, the way back from the title) shows where no step
        // expects it, are passed as a player in a hurry would.
        inGame = inGame || Innermost("dungeon");
        const bool expected = inGame && next < steps.size() && Innermost(steps[next].screen);
        if (!expected && PassStartScreens(kit, keyDown, acceptTutorial ? KitKeyEnter : KitKeyEscape)) return;
        if (next == steps.size()) {
          if (Innermost("dungeon")) kit.RequestClose();
        } else if (Innermost(steps[next].screen)) {
          steps[next++].act(kit);
        }
      });
    k.AtFrame(maxFrames, [](HeadlessKit& kit) { kit.RequestClose(); });
    const int result = RunProgram();
    EXPECT_EQ(next, steps.size()) << "the game ended before every step ran: step " << next << " waits for \""
                                  << (next < steps.size() ? steps[next].screen : "") << "\", the screen was \""
                                  << innermost << "\"";
    EXPECT_FALSE(k.WatchdogFired());
    sounds = k.SoundLog();
    KitUseBackend(&kit);
    return result;
  }

  // A key pressed on one frame and let go on the next over the screens before
  // the dungeon: Space over the first start's options (kept as they are), the
  // opening picture, the title and the tutorial's first notices, offerKey to a
  // new dungeon's tutorial offer (Escape: No).
  // True when one of those screens is the innermost.
  static bool PassStartScreens(HeadlessKit& kit, bool& keyDown, int offerKey = KitKeyEscape) {
    const bool offer = Innermost("message");
    if (keyDown) {
      kit.SetKey(KitKeySpace, false);
      kit.SetKey(offerKey, false);
    }
    if (!offer && !Innermost("options") && !Innermost("picture") && !Innermost("title") && !Innermost("notice")) {
      keyDown = false;
      return false;
    }
    keyDown = !keyDown;
    if (keyDown) kit.SetKey(offer ? offerKey : KitKeySpace, true);
    return true;
  }
  // Enter plays the tutorial when a new dungeon offers it.
  bool acceptTutorial = false;

  // Steps.
  static Step Move(int x, int y) {
    return [=](HeadlessKit& k) { k.SetMouse(x, y); };
  }
  static Step Down(int x, int y, int buttons = 1) {
    return [=](HeadlessKit& k) {
      k.SetMouse(x, y);
      k.SetMouseButtons(buttons);
    };
  }
  static Step Up() {
    return [](HeadlessKit& k) { k.SetMouseButtons(0); };
  }
  static Step Key(int code, bool down, const char* on = "dungeon") {
    return Step([=](HeadlessKit& k) { k.SetKey(code, down); }, on);
  }
  static Step Wheel(int notches) {
    return [=](HeadlessKit& k) { k.AddWheel(notches); };
  }
  static Step Check(std::function<void()> check) {
    return [check](HeadlessKit&) { check(); };
  }
  static Step Idle() {
    return [](HeadlessKit&) {};
  }
  // Over the centre of a command, then a press and a release there.
  static void Click(std::vector<Step>& steps, int command, int buttons = 1) {
    const Rect& r = kDungeonCommandRects[command];
    ClickAt(steps, r.x + r.width / 2, r.y + r.height / 2, buttons);
  }
  static void ClickAt(std::vector<Step>& steps, int x, int y, int buttons = 1) {
    steps.push_back(Move(x, y));
    steps.push_back(Down(x, y, buttons));
    steps.push_back(Up());
  }

  // Answers the message box a step has just opened with a key: the box first
  // presents its picture and waits for every key and button to be let go (a
  // dungeon step runs then), then reads the key in its own frames, and waits
  // for it to be let go again.
  static void Answer(std::vector<Step>& steps, int key) {
    steps.push_back(Idle());
    steps.push_back(Key(key, true, "message"));
    steps.push_back(Key(key, false));
  }

  // How often effect slot `slot` was played in a finished run.
  int Played(int slot) const { return Plays(sounds, slot); }
  // The same while the game runs, for a step.
  static int Plays(const std::vector<HeadlessKit::SoundEvent>& log, int slot) {
    int n = 0;
    const int handle = SoundSlotHandle(slot);
    for (const auto& e : log) n += e.what == "play" && e.handle == handle;
    return n;
  }

  TempDir folder;
  std::vector<HeadlessKit::SoundEvent> sounds;
};
