// The dungeon screen keeps its background (terrain, screen layer, fixed
// labels) in the scene buffer between frames. Every screen opened from the
// dungeon and closed again without a change must leave that picture exactly
// as it found it: anything it leaves there shows under the map afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "tests/shell/dialog_steps.h"

namespace {
class CachedBackgroundTest : public DialogGameTest {
 protected:
  static std::vector<Pixel> Scene() {
    return std::vector<Pixel>(SceneBuffer.pixels, SceneBuffer.pixels + kScreenWidth * kScreenHeight);
  }
  // A click that ends a wait: held a little while by the clock.
  static void ClickAway(std::vector<Step>& steps, const char* screen) {
    steps.push_back(Step(
        [](HeadlessKit& k) {
          k.SetMouseButtons(1);
          k.AtTime(k.NowUs() + 100'000, [](HeadlessKit& kit) { kit.SetMouseButtons(0); });
        },
        screen));
  }
  struct Visit {
    const char* name;
    std::function<void(std::vector<Step>&)> prepare;  // before the picture is kept (a tool chosen)
    std::function<void(std::vector<Step>&)> openAndClose;
  };
};
}  // namespace

TEST_F(CachedBackgroundTest, EveryScreenFromTheDungeonLeavesTheBackgroundAsItFoundIt) {
  const auto nothing = [](std::vector<Step>&) {};
  const Visit visits[] = {
      {"help pages", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandHelp);
         Row(s, 1);
         ClickAway(s, "click");
         s.push_back(Step([](HeadlessKit&) {}, "transition"));
         ClickAway(s, "click");
         Escape(s, "choice");
       }},
      {"options", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandOptions);
         Ok(s, "options");  // the difficulty notice of the first visit
         Escape(s, "options");
       }},
      {"score screen", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandStatus);
         s.push_back(Key(KitKeySpace, true, "score"));
         s.push_back(Key(KitKeySpace, false, "score"));
         s.push_back(Key(KitKeySpace, true, "notice"));  // no ranking server is set
         s.push_back(Key(KitKeySpace, false, "notice"));
       }},
      {"monster roster", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandMonster);
         Escape(s, "roster");
       }},
      {"item screen", [](std::vector<Step>& s) { Click(s, CommandBox); },
       [](std::vector<Step>& s) {
         ClickAt(s, CellScreenX(8), CellScreenY(14));
         Escape(s, "items");
       }},
      {"trap screen", [](std::vector<Step>& s) { Click(s, CommandTrap); },
       [](std::vector<Step>& s) {
         ClickAt(s, CellScreenX(8), CellScreenY(14));
         Escape(s, "traps");
       }},
      {"dungeon menu", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandMenu);
         Escape(s, "choice");
       }},
      {"floor menu", nothing,
       [](std::vector<Step>& s) {
         Click(s, CommandFloor0);
         Escape(s, "choice");
       }},
      {"chronicle", nothing,
       [](std::vector<Step>& s) {
         s.push_back(Key(KitKeyC, true));
         s.push_back(Key(KitKeyC, false, "chronicle"));
         Escape(s, "chronicle");
       }},
  };
  std::vector<Step> steps;
  std::vector<std::vector<Pixel>> kept(std::size(visits));
  for (size_t i = 0; i < std::size(visits); ++i) {
    const Visit& v = visits[i];
    v.prepare(steps);
    steps.push_back(Check([&kept, i] { kept[i] = Scene(); }));
    v.openAndClose(steps);
    steps.push_back(Idle());
    steps.push_back(Check([&kept, i, name = std::string(v.name)] {
      EXPECT_TRUE(Scene() == kept[i]) << "after the " << name;
    }));
  }
  EXPECT_EQ(Play(steps, 6000), 0);
}
