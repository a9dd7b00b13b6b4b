// The script runner on small test screens built from the real frame loop, so
// these tests do not depend on what the game shows first.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "render/png_io.h"
#include "tests/shell/shell_fixture.h"
#include "tools/dhqr/play_runner.h"

namespace {
// Everything one scripted run reports: the runner's status and failure text, the state lines it
// printed, the program's own return value, and whether the hang watch stopped the program.
struct Outcome {
  int status;           // the runner's
  std::string failure;  // the runner's
  std::string out;      // the state lines
  int result;           // the program's
  bool hung;
};
}  // namespace

class PlayRunnerTest : public ShellTest {
 protected:
  // Parses the script (a parse error fails the test but the run goes on with whatever was read)
  // and sends the runner's output to a memory stream. It then drives the program on whichever
  // backend is installed at the time of the call. The runner sees messages once before the program
  // starts, then on every message pump, and is told last that the program ended.
  Outcome Play(const char* script, const std::function<int()>& program, const std::string& shots = "") {
    std::vector<PlayAction> actions;
    std::string error;
    EXPECT_EQ(ParsePlayScript(script, actions, error), 0) << error;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    Outcome o{};
    // The cast requires the active backend to be a HeadlessKit; the failure test installs a fresh
    // one per case, and this call picks it up.
    HeadlessKit& installed = *static_cast<HeadlessKit*>(KitActiveBackend());
    {
      // The runner lives in this block so it is gone before the stream it writes to is closed
      // below.
      PlayRunner runner(actions, shots, out);
      runner.OnMessages(installed);
      o.hung = RunWatchingForHangs(installed, [&](HeadlessKit& k) { runner.OnMessages(k); }, program, &o.result);
      runner.ProgramEnded(installed);
      o.status = runner.Status();
      o.failure = runner.Failure();
    }
    std::fclose(out);
    // The buffer and size from open_memstream are only final after fclose, and the buffer is then
    // the caller's to free.
    o.out.assign(buffer, size);
    std::free(buffer);
    return o;
  }
};

// Trace: the left click lands on frame 1 at x 10, and two empty frames keep the pointer at 10. The
// right click on frame 4 opens the inner loop, so the first state reads frame 4. Escape ends the
// inner loop on frame 5, and the outer loop is innermost again for the second state. The outer
// callback never runs a fifth time, because the exhausted script closes the window first.
TEST_F(PlayRunnerTest, ActionsLandOnFrameBoundariesOfNestedScreens) {
  std::vector<uint32_t> held;
  std::vector<int> x;
  auto program = [&] {
    return RunFrameLoop("outer", [&](int) {
      held.push_back(InputHeld);
      x.push_back(Input.mouseX);
      if (!(InputPressed & kInputRightButton)) return 0;
      // A -1 from the inner loop, which is what a closed window gives, is passed up so the outer
      // loop ends too.
      return RunFrameLoop("inner", [](int) { return (InputPressed & kInputEscape) ? 1 : 0; }, 30) == -1 ? -1 : 0;
    }, 30);
  };
  const Outcome o = Play(
      "click 10 20\n"
      "frames 2\n"
      "click 30 40 right\n"
      "wait inner 5\n"
      "state\n"
      "press Escape\n"
      "wait outer 3\n"
      "state\n",
      program);
  EXPECT_EQ(o.status, 0) << o.failure;
  EXPECT_FALSE(o.hung);
  EXPECT_EQ(o.result, -1);  // the script ran out: the runner closed the window
  // A right button shows in the held bits as both of these flags.
  const uint32_t right = kInputRightButton | kInputRightButtonCopy;
  EXPECT_EQ(held, (std::vector<uint32_t>{kInputLeftButton, 0, 0, right}));
  EXPECT_EQ(x, (std::vector<int>{10, 10, 10, 30}));
  const size_t second = o.out.find('\n') + 1;
  // rfind(prefix, 0) == 0 holds only when the output starts with the prefix.
  EXPECT_EQ(o.out.rfind("{\"frame\":4,\"screens\":[\"outer\",\"inner\"],\"fps\":", 0), 0u) << o.out;
  EXPECT_EQ(o.out.find("{\"frame\":5,\"screens\":[\"outer\"],\"fps\":", second), second) << o.out;
}

// On frame 1 the program blocks in WaitInputRelease without presenting. The runner still moves the
// script on through idle periods of kIdleUs, so "up" arrives after two to three of them, and only
// one frame has been presented at release.
TEST_F(PlayRunnerTest, IdleTimeCarriesTheScriptThroughWaitsWithoutFrames) {
  int presentedAtRelease = -1;
  int64_t waitedUs = 0;
  auto program = [&] {
    return RunFrameLoop("outer", [&](int frame) {
      if (frame != 1) return 0;
      const int64_t start = kit.NowUs();
      if (WaitInputRelease() == -1) return -1;
      waitedUs = kit.NowUs() - start;
      presentedAtRelease = kit.FramesPresented();
      return 0;
    }, 30);
  };
  const Outcome o = Play("down 5 5\nframes 3\nup\nframes 1\n", program);
  EXPECT_EQ(o.status, 0) << o.failure;
  EXPECT_FALSE(o.hung);
  EXPECT_EQ(presentedAtRelease, 1);
  EXPECT_GE(waitedUs, 2 * FrameBoundaries::kIdleUs);
  EXPECT_LT(waitedUs, 3 * FrameBoundaries::kIdleUs);
}

// Each case uses a program that ends by itself on frame 3. Failures name their script line, and a
// state asked for after the end reports the last frame with no screens.
TEST_F(PlayRunnerTest, FailuresAndTheProgramsOwnEnd) {
  auto endsAfterThree = [] { return RunFrameLoop("outer", [](int frame) { return frame == 3 ? 1 : 0; }, 30); };
  struct Case {
    const char* script;
    int status;
    const char* failure;
    const char* out;
  } cases[] = {
      {"wait nowhere 2\n", 1, "line 1: wait nowhere: not the innermost screen after 2 frames (it is 'outer')", ""},
      {"shot early\n", 1, "line 1: shot: no frame has been shown yet", ""},
      {"frames 1\nwait later\n", 1, "line 2: wait later: the game ended first", ""},
      {"frames 10\nstate\n", 0, "", "{\"frame\":3,\"screens\":[]"},  // ended first: a last state
      {"frames 1\nclose\n", 0, "", "{\"frame\":1,\"screens\":[]"},
      {"until nothing 1 2\n", 1,
       "line 1: until nothing 1: no such field after 2 frames (the innermost screen is 'outer')", ""},
      {"until frame 2 1\n", 1, "line 1: until frame 2: it is 1 after 1 frames (the innermost screen is 'outer')", ""},
      {"until frame 10\n", 1, "line 1: until frame: the game ended first", ""},
  };
  for (const Case& c : cases) {
    HeadlessKit k;
    KitUseBackend(&k);
    ResetFrameLimiter();  // each case's clock starts afresh
    const Outcome o = Play(c.script, endsAfterThree);
    EXPECT_EQ(o.status, c.status) << c.script;
    EXPECT_EQ(o.failure, c.failure) << c.script;
    // With an empty expected prefix this holds for any output.
    EXPECT_EQ(o.out.rfind(c.out, 0), 0u) << c.script << " printed " << o.out;
    EXPECT_FALSE(o.hung);
  }
  // Each case's kit is destroyed with its loop iteration, so the fixture's own kit is installed
  // again.
  KitUseBackend(&kit);
}

// `until` clicks away the pop-ups between it and the state it waits for.
TEST_F(PlayRunnerTest, UntilClosesPopUpsOnItsWay) {
  // Counts the notices opened on outer frames 2 and 4; each one stays until Enter is pressed.
  int notices = 0;
  auto program = [&] {
    return RunFrameLoop("outer", [&](int frame) {
      if (frame != 2 && frame != 4) return 0;
      ++notices;
      return RunFrameLoop("notice", [](int) { return (InputPressed & kInputEnter) ? 1 : 0; }, 30) == -1 ? -1 : 0;
    }, 30);
  };
  // To reach frame 12 within 20 frames, until has to close both notices with Enter on its way; the
  // state then shows the outer screen alone.
  const Outcome o = Play("until frame 12 20\nstate\n", program);
  EXPECT_EQ(o.status, 0) << o.failure;
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(o.out.rfind("{\"frame\":12,\"screens\":[\"outer\"]", 0), 0u) << o.out;
}

// On frame 3 the callback keeps pumping messages and sleeping but never presents, so 1000 frames
// can't complete. The hang watch ends the run, the program gets -1, and the kit's clock shows
// about 60 seconds past the three shown frames, within 0.1 s.
TEST_F(PlayRunnerTest, AProgramThatStopsShowingFramesHangs) {
  auto program = [] {
    return RunFrameLoop("outer", [](int frame) {
      while (frame == 3) {  // waits for nothing, without frames
        if (KitProcessMessages() == -1) return -1;
        KitSleepUs(5000);
      }
      return 0;
    }, 30);
  };
  const int64_t start = kit.NowUs();
  const Outcome o = Play("frames 1000\n", program);
  EXPECT_TRUE(o.hung);
  EXPECT_EQ(o.result, -1);
  EXPECT_EQ(kit.FramesPresented(), 3);
  EXPECT_NEAR(static_cast<double>(kit.NowUs() - start), 60e6 + 3 * kGameFramePeriodUs, 1e5);
}

TEST_F(PlayRunnerTest, ShotWritesTheLastShownFrame) {
  TempDir shots;
  auto program = [] {
    return RunFrameLoop("outer", [](int frame) {
      // 0x7C00 sets the five red bits of a 15-bit colour, and the shot's red byte is 31 shifted
      // left by three, 248. Index 5 * 960 + 7 is pixel (7, 5) of the 960-wide surface.
      FrameSurface.pixels[5 * 960 + 7] = frame == 1 ? 0x7C00 : 0x001F;  // red on frame 1, blue after
      return 0;
    }, 30);
  };
  const Outcome o = Play("frames 2\nshot one\n", program, shots.path().string());
  ASSERT_EQ(o.status, 0) << o.failure;
  PngImage png;
  std::string error;
  ASSERT_EQ(ReadPng(shots.File("one.png"), png, error), 0) << error;
  ASSERT_EQ(png.width, 960);
  ASSERT_EQ(png.height, 540);
  const uint8_t* p = &png.rgba[(5 * 960 + 7) * 4];
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{248, 0, 0}));
}

// The first box, shown before any frame, takes the first "answer yes", and the second box takes
// the second. The third has no answer left and returns 0. The typed text keeps " 7" because only a
// '#' after a space starts a comment.
TEST_F(PlayRunnerTest, AnswersWaitForTheNextBoxAndTextEntry) {
  std::vector<int> boxes;
  std::string entered;
  auto program = [&] {
    boxes.push_back(KitMessageBox("before the first frame", "", KitMessageYesNo));
    return RunFrameLoop("outer", [&](int frame) {
      if (frame != 1) return 0;
      boxes.push_back(KitMessageBox("second", "", KitMessageYesNo));
      boxes.push_back(KitMessageBox("third, unanswered", "", KitMessageYesNo));
      char buffer[25] = {};
      if (KitInputText(0, 0, 24, buffer, 1) == 1) entered = buffer;
      return 0;
    }, 30);
  };
  const Outcome o = Play("answer yes\nframes 1\nanswer yes\ntype ドラゴン 7\nframes 2\n", program);
  EXPECT_EQ(o.status, 0) << o.failure;
  EXPECT_EQ(boxes, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(entered, "\x83\x68\x83\x89\x83\x53\x83\x93 7");  // Shift-JIS
}
