// The whole tutorial played through `dhqr-tool play` as a new player plays it,
// in each language: at every step a command the step does not teach yet is
// refused and the one it teaches moves it on, up to the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "render/png_io.h"
#include "resources/options.h"
#include "tests/play/tool_run.h"
#include "tools/dhqr/play_runner.h"

namespace {
// Command buttons (their middles) and the map's cells on the shown floor (the
// view starts scrolled by one cell).
struct Point {
  int x, y;
};
constexpr Point kSpeed{585, 25}, kMonster{106, 505}, kBox{228, 505}, kTrap{350, 505}, kDig{626, 505},
    kStairs{765, 505}, kMenu{887, 505}, kFloor2{98, 170};
Point Cell(int x, int y) { return {x * 16 + 8 + 188 - 16, y * 16 + 8 + 66 - 16}; }

class Script {
 public:
  explicit Script(bool shots) : shots_(shots) {}
  // A pointer moved onto a spot before it is clicked, as a hand does.
  Script& Tap(Point p, const char* button = "") {
    text_ += Move(p) + "frames 2\nclick " + At(p) + button + "\nframes 3\n";
    return *this;
  }
  Script& Line(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  // The next notice of a guided sequence, read and clicked away; its picture
  // is kept when every step's is asked for, or always.
  Script& Notice(const std::string& name, bool keep = false) {
    text_ += "wait notice 60\nframes 20\n";
    if (shots_ || keep) text_ += "shot " + name + "\n";
    text_ += "press Space\nframes 6\n";
    return *this;
  }
  // A message answered with Enter; its picture kept like a notice's.
  Script& Message(const std::string& name) {
    text_ += "wait message 60\nframes 12\n";
    if (shots_) text_ += "shot " + name + "\n";
    text_ += "press Enter\nframes 4\n";
    return *this;
  }
  Script& BackInDungeon() {
    text_ += "wait dungeon 60\nframes 3\n";
    if (shots_) text_ += "shot after-" + std::to_string(states_) + "\n";
    return *this;
  }
  // A state line; its number in the output.
  Script& State(int* index) {
    text_ += "state\n";
    *index = states_++;
    return *this;
  }
  // A left drag along the cells given.
  Script& Drag(const std::vector<Point>& cells) {
    text_ += Move(cells[0]) + "frames 2\ndown " + At(cells[0]) + "\nframes 1\n";
    for (const Point& p : cells) text_ += Move(p) + "frames 1\n";
    text_ += "up\nframes 3\n";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  static std::string At(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  static std::string Move(Point p) { return "move " + At(p) + "\n"; }
  bool shots_;
  std::string text_;
  int states_ = 0;
};

long long Field(const std::string& state, const std::string& name) {
  long long value = -1;
  EXPECT_TRUE(StateNumber(state, name, &value)) << name << " in " << state;
  return value;
}
bool InDungeonOnly(const std::string& state) {
  return state.find("\"screens\":[\"dungeon\"]") != std::string::npos;
}
PngImage Shot(const std::string& path) {
  PngImage png;
  std::string error;
  EXPECT_EQ(ReadPng(path, png, error), 0) << error;
  if (png.width != 960 || png.height != 540) png = PngImage{960, 540, std::vector<uint8_t>(960 * 540 * 4), {}, {}};
  return png;
}
uint32_t RgbAt(const PngImage& png, int x, int y) {
  const uint8_t* p = &png.rgba[(static_cast<size_t>(y) * 960 + x) * 4];
  return p[0] << 16 | p[1] << 8 | p[2];
}
// The status panel's top-left corner, where nothing but the panel belongs.
bool SameCorner(const PngImage& a, const PngImage& b) {
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      if (RgbAt(a, x, y) != RgbAt(b, x, y)) return false;
  return true;
}
// The gauges' legend across the foot of the screen: its plain fill at three
// spots clear of its text.
bool LegendShown(const PngImage& png) {
  const uint32_t fill = RgbAt(png, 790, 440);
  return RgbAt(png, 790, 510) == fill && RgbAt(png, 170, 515) == fill;
}
}  // namespace

TEST(TutorialPlayTest, EveryStepTeachesItsCommandAndRefusesTheOthers) {
  struct Case {
    const char* name;
    int languageClicks;  // on the first start's language button (Japanese is the default)
    int language;
  } cases[] = {{"english", 1, 0}, {"japanese", 0, 1}};
  // DH_TUTORIAL_SHOTS=DIR keeps a picture of every notice and step for a look.
  const char* shotsDir = std::getenv("DH_TUTORIAL_SHOTS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script s(shotsDir != nullptr);
    s.Line("wait options 100");
    for (int i = 0; i < c.languageClicks; ++i) s.Line("click 404 160").Line("frames 2");
    s.Line("press Enter").Line("start tutorial 300").Line("frames 3").Line("press Enter");
    s.Notice("297-entrance").Notice("298-box").Notice("299-dig").BackInDungeon();
    int opened, step1, step2, refusedTime, step3, step5, step7, step8, step8Refused, step9, step9Refused, step11,
        step11Refused, boxBuilding, worthShown, step12, step12Refused, step13, step13Refused, step14, step15, finished,
        trapAfter;
    s.State(&opened);

    // 1: digging only; time and the monsters wait.
    s.Tap(kSpeed).Tap(kMonster).Line("frames 5").State(&step1);
    s.Tap(kDig).Notice("300-digging").BackInDungeon().State(&step2);
    // 2: time is refused until a path leads from the entrance to the box.
    s.Tap(kSpeed).Notice("302-no-path").BackInDungeon().Tap(kMonster).Line("frames 5").State(&refusedTime);
    std::vector<Point> path;
    for (int y = 4; y <= 13; ++y) path.push_back(Cell(33, y));
    for (int x = 32; x >= 19; --x) path.push_back(Cell(x, 13));
    s.Drag(path).Tap(kSpeed).State(&step3);
    // 3, 4: the first hero takes the box; the party list is explained.
    s.Line("until tutorialStep 4 3000").Notice("303-parties", true).BackInDungeon().State(&step5);
    // 5, 6: the hero leaves; Renown, then the monster button.
    s.Line("until tutorialStep 6 3000").Notice("304-renown", true).Notice("305-monsters").BackInDungeon();
    s.Tap(kSpeed, " right").Tap(kBox).Tap(kDig).State(&step7);
    // 7: a Zombie bought and chosen for placing.
    s.Tap(kMonster).Line("wait roster 60").Tap({90, 86}).Line("wait choice 60").Tap({480, 210});
    s.Line("wait roster 60").Tap({90, 86}).Line("wait choice 60").Tap({643, 93});
    s.Notice("306-place").BackInDungeon().State(&step8);
    // 8: only the monster goes down; then the ground may be shaped.
    s.Tap(kDig).Tap(kBox).State(&step8Refused);
    s.Tap(Cell(33, 8)).Line("wait choice 60").Tap({475, 279});
    s.Notice("313-ready").BackInDungeon().State(&step9);
    // 9, 10: time runs until the first kill; then the box button.
    s.Tap(kBox).State(&step9Refused).Tap(kSpeed);
    s.Line("until tutorialStep 10 6000").Notice("307-kill").Notice("308-research").Notice("309-box");
    s.BackInDungeon().State(&step11);
    // 11: a second box on the first floor.
    s.Tap(kSpeed, " right").Tap(kMenu).Tap(kStairs).Tap(kTrap).State(&step11Refused);
    s.Tap(kBox).Tap(Cell(26, 13)).Line("wait items 60").Tap({108, 44}).Line("wait message 60");
    s.Line("frames 3").Line("press Enter").BackInDungeon().State(&boxBuilding);
    // The worth goes up once the box is built, which takes time.
    s.Tap(kSpeed).Line("until tutorialStep 12 6000").Line("wait notice 60").State(&worthShown);
    s.Notice("310-worth").Notice("311-treasure").Notice("312-renown").Notice("314-help").BackInDungeon();
    s.Tap(kSpeed, " right").State(&step12);
    // 12: Renown past 1000 opens the stairs; the other floors stay shut.
    s.Tap(kStairs).Tap(kTrap).Tap(kFloor2).State(&step12Refused);
    s.Tap(kSpeed).Tap(kSpeed).Line("until tutorialStep 13 30000").Notice("316-stairs").BackInDungeon();
    s.State(&step13);
    // 13: stairs down from the first floor.
    s.Tap(kSpeed, " right").Tap(kTrap).Tap(kFloor2).State(&step13Refused);
    s.Tap(kStairs).Tap(Cell(30, 13)).Message("354-open-floor").Message("375-gift-egg");
    s.Notice("317-floor2").BackInDungeon().State(&step14);
    // 14: the new floor shown from its button.
    s.Tap(kFloor2).Notice("318-floor2-shown").BackInDungeon().State(&step15);
    // 15: Renown up to 2000; then the traps and the dungeon menu, and the end.
    s.Tap(kSpeed).Tap(kSpeed).Line("until tutorialStep 16 30000");
    s.Notice("320-traps").Notice("321-advice", true).Notice("322-menu").BackInDungeon().Line("shot end");
    s.State(&finished);
    s.Tap(kTrap).State(&trapAfter);

    TempDir dir;
    const std::string shots = shotsDir ? std::string(shotsDir) + "/" + c.name : dir.File("shots");
    const ToolRun r = Play(dir, s.Text(), "--dir " + dir.File("player") + " --shots " + shots);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> st;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) st.push_back(line);
    ASSERT_GE(st.size(), static_cast<size_t>(trapAfter + 1)) << r.out;
    OptionsRecord options;
    ASSERT_EQ(ReadOptionsFile(dir.File("player/opt.sys").c_str(), &options), 0);
    EXPECT_EQ(OptionLanguage(options.optionFlags), c.language);

    auto step = [&](int i) { return Field(st[i], "tutorialStep"); };
    auto tool = [&](int i) { return Field(st[i], "buildTool"); };
    auto speed = [&](int i) { return Field(st[i], "gameSpeed"); };
    EXPECT_EQ(step(opened), 1);
    EXPECT_EQ(tool(opened), 0);
    EXPECT_EQ(Field(st[opened], "treasureWorth"), 1) << "the tutorial's box is placed";
    EXPECT_EQ(step(step1), 1);
    EXPECT_EQ(speed(step1), 0) << "time is not taught yet";
    EXPECT_TRUE(InDungeonOnly(st[step1])) << "the monster list is not open yet: " << st[step1];
    EXPECT_EQ(step(step2), 2);
    EXPECT_EQ(tool(step2), 9);
    EXPECT_EQ(step(refusedTime), 2);
    EXPECT_EQ(speed(refusedTime), 0) << "no path to the box";
    EXPECT_TRUE(InDungeonOnly(st[refusedTime])) << st[refusedTime];
    EXPECT_GE(step(step3), 3) << "time runs";
    EXPECT_LE(step(step3), 4) << "the first party may already be at the gate";
    EXPECT_EQ(speed(step3), 1);
    EXPECT_EQ(step(step5), 5);
    EXPECT_EQ(step(step7), 7);
    EXPECT_EQ(tool(step7), 0) << "neither the box nor the dig tool yet";
    EXPECT_EQ(speed(step7), 0);
    EXPECT_EQ(step(step8), 8);
    EXPECT_EQ(tool(step8), 6);
    EXPECT_EQ(step(step8Refused), 8);
    EXPECT_EQ(tool(step8Refused), 6);
    EXPECT_EQ(step(step9), 9);
    EXPECT_NE(st[step9].find("\"hero\":false"), std::string::npos) << "a monster is placed: " << st[step9];
    EXPECT_EQ(tool(step9Refused), 0);
    EXPECT_EQ(step(step11), 11);
    EXPECT_TRUE(InDungeonOnly(st[step11Refused])) << "the dungeon menu is not open yet: " << st[step11Refused];
    EXPECT_EQ(tool(step11Refused), 0);
    EXPECT_EQ(step(boxBuilding), 11) << "the new box is still being built";
    EXPECT_EQ(Field(st[boxBuilding], "treasureWorth"), 1);
    EXPECT_EQ(Field(st[worthShown], "treasureWorth"), 2) << "the worth has gone up when the notice says so";
    EXPECT_EQ(step(step12), 12);
    EXPECT_EQ(speed(step12), 0);
    EXPECT_EQ(tool(step12Refused), tool(step12)) << "a refused command chooses no tool";
    EXPECT_EQ(Field(st[step12Refused], "shownFloor"), 0);
    EXPECT_EQ(step(step13), 13);
    EXPECT_GE(Field(st[step13], "renown"), 1000);
    EXPECT_EQ(tool(step13Refused), 0);
    EXPECT_EQ(Field(st[step13Refused], "shownFloor"), 0) << "the floors stay shut until the stairs";
    EXPECT_EQ(step(step14), 14);
    EXPECT_EQ(step(step15), 15);
    EXPECT_EQ(Field(st[step15], "shownFloor"), 1);
    EXPECT_EQ(step(finished), 16);
    EXPECT_GE(Field(st[finished], "renown"), 2000);
    EXPECT_EQ(tool(trapAfter), 8) << "every command once the tutorial is over";
    EXPECT_TRUE(SameCorner(Shot(shots + "/321-advice.png"), Shot(shots + "/end.png"))) << "the advice points at nothing";
    EXPECT_TRUE(LegendShown(Shot(shots + "/303-parties.png")));
    EXPECT_FALSE(LegendShown(Shot(shots + "/304-renown.png"))) << "the legend goes with its notice";
  }
}
