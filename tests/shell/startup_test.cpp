#include <gtest/gtest.h>

#include "shell/game_init.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"

namespace {
int g_exitCalls = 0;
void CountExit(int) { ++g_exitCalls; }
}  // namespace

using StartupTest = ShellTest;

TEST_F(StartupTest, AsksForTheWindowModeAndShutsDownWhenClosed) {
  struct Case {
    int answer;
    bool windowed;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    HeadlessKit k;
    KitUseBackend(&k);
    k.QueueMessageBoxAnswer(c.answer);
    k.AtFrame(3, [](HeadlessKit& kit) { kit.RequestClose(); });
    g_exitCalls = 0;
    ExitHook = CountExit;
    EXPECT_EQ(RunProgram(), 0);
    ExitHook = nullptr;
    ASSERT_EQ(k.MessageBoxes().size(), 1u);
    EXPECT_EQ(k.MessageBoxes()[0].text, "Full Screen?\n(NO = Window Mode)");
    EXPECT_EQ(k.MessageBoxes()[0].caption, "Dreadhallow QR - Window Setting -");
    EXPECT_EQ(k.MessageBoxes()[0].kind, KitMessageYesNo);
    EXPECT_EQ(k.Windowed(), c.windowed);
    EXPECT_EQ(k.Title(), "迷宮経営SLG -Dreadhallow QR-");
    EXPECT_EQ(k.FramesPresented(), 3);
    EXPECT_EQ(FramePeriodUs, kGameFramePeriodUs);
    EXPECT_EQ(PresentFlags, kPresentEndsFrame);
    EXPECT_EQ(g_exitCalls, 1);
  }
  KitUseBackend(&kit);
}
