// The map layer of the dungeon screen: figure frames, the order units are
// drawn in, each decoration's condition, objects and post flags.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dungeon/content_tables.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "ui/map_layer.h"

namespace {

// A unit standing at map pixel (x, y) of floor 0 with full health.
Unit& Stand(int id, int kind, float x, float y) {
  // The slot is reset to a default Unit before it is filled, so fields from an earlier use of the
  // same id do not leak in. UnitHighWater only ever grows: Stand(3, ...) after Stand(5, ...)
  // leaves it at 6.
  Unit& u = UnitById(id);
  u = Unit{};
  u.id = static_cast<uint16_t>(id);
  u.kind = static_cast<uint8_t>(kind);
  // Only hero kinds get FlagHero here; the hero change in the decoration cases sets the flag
  // itself when it changes the kind to 19.
  if (IsHeroKind(kind)) u.flags |= FlagHero;
  u.hp = u.maxHp = 40;
  u.level = 7;
  u.x = x;
  u.y = y;
  OccupyCell(u, false);
  State().UnitHighWater = std::max<uint32_t>(State().UnitHighWater, id + 1);
  return u;
}

// Edges count as inside: an inner rect equal to outer passes. An inner rect of zero width passes
// as long as its corner lies within outer.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST(HeadingFrameTest, TurnsClockwiseFromTheBackView) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    float heading;
    int frame;
  } cases[] = {
      {3.2288592f, 0},          // the seam itself
      {3.2288592f + 0.05f, 35},  // a little past it wraps to the last frame
      {3.2288592f - 0.18f, 1},
      {kPi, 0},                 // moving up shows the back
      {kPi / 2, 9},             // right
      {0.0f, 18},               // down, toward the viewer
      {3 * kPi / 2, 27},        // left
      {-kPi / 2, 27},           // negative headings wrap
      {3 * kPi, 0},
  };
  // Each case streams its heading into the failure message, so a failing case names its input. The
  // cases pin the mapping: going from a heading of pi down to pi/2 moves 9 frames, which gives 36
  // frames per full turn, each about 0.1745 rad wide. That is why 0.18 below the seam already
  // reaches frame 1, while 0.05 above it falls back to frame 35.
  for (const Case& c : cases) EXPECT_EQ(HeadingFrame(c.heading), c.frame) << c.heading;
}

TEST_F(DungeonViewTest, UnitsAreListedTopToBottomAndFarRowsAreSkipped) {
  FlatFloor();
  Stand(1, 1, 100, 300);
  Stand(2, 19, 300, 120);
  Stand(3, 4, 200, 220);
  Stand(4, 20, 204, 212);  // shares unit 3's cell, stands higher
  uint16_t ids[16];
  // The units are listed by increasing y: unit 2 (y 120), then units 4 (y 212) and 3 (y 220),
  // which share one cell, then unit 1 (y 300). Units in a shared cell follow y as well.
  ASSERT_EQ(CollectMapUnits(ids, 16), 4);
  EXPECT_EQ(std::vector<uint16_t>(ids, ids + 4), (std::vector<uint16_t>{2, 4, 3, 1}));

  // Scrolled down by ten rows, only rows from the seventh are visited.
  MapScrollY = 160;
  // With 16 px rows, unit 5 at y 104 is in row 6 and unit 6 at y 114 is in row 7. Only unit 6 is
  // added to the list, which makes five units, and its y of 114 puts it ahead of unit 2 at y 120.
  Stand(5, 2, 300, 6 * 16 + 8);
  Stand(6, 3, 300, 7 * 16 + 2);
  ASSERT_EQ(CollectMapUnits(ids, 16), 5);
  EXPECT_EQ(ids[0], 6);
}

TEST_F(DungeonViewTest, ALowerUnitIsDrawnOverAHigherOne) {
  FlatFloor();
  Unit& front = Stand(1, 19, 300, 210);
  // The front unit is drawn alone first to record its figure. The whole layer is then drawn with a
  // second unit 10 px higher. Every front pixel must survive, which holds only if the lower unit
  // is drawn after the higher one.
  DrawMapUnit(FrameSurface, front);
  const std::vector<Pixel> alone = Capture({440, 212, 64, 64});

  // Listed after the unit behind it, whatever their ids.
  Stand(2, 8, 300, 200);
  ClearFrame();
  DrawMapLayer(FrameSurface);
  const std::vector<Pixel> both = Capture({440, 212, 64, 64});
  int frontPixels = 0, covered = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    // Background pixels, whether plain or passed through darken table 3, are skipped as not part
    // of the figure.
    if (alone[i] == kBackground || alone[i] == DarkenTable(3)[kBackground]) continue;  // not the figure
    ++frontPixels;
    covered += both[i] == alone[i];
  }
  // Requiring more than 100 figure pixels keeps the comparison from passing on an empty capture.
  ASSERT_GT(frontPixels, 100);
  EXPECT_EQ(covered, frontPixels);
}

// Each decoration appears only under its condition, and inside its place
// around a monster standing at screen (472, 250) (figure box at (440, 202)).
TEST_F(DungeonViewTest, EachDecorationFollowsItsCondition) {
  using Change = std::function<void(Unit&)>;
  const Change none = [](Unit&) {};
  const Change hero = [](Unit& u) { u.kind = 19, u.flags |= FlagHero; };
  // Kind 19 in group slot 1 of party 0 makes the unit a follower; the leader cases then move it to
  // slot 0.
  const Change inParty = [](Unit& u) {
    u.kind = 19;
    JoinGroup(PartyGroup(0), u.id);
    SetGroupSlot(u, 1);
  };
  // Game speed 0 is the stopped state that the building cases use; with time stopped, AnimTicks
  // decides whose level tag shows.
  const Change stopped = [](Unit&) { ::Run().GameSpeed = 0; };
  // The base change prepares the reference drawing and the on change is applied before the second
  // one. shows says whether any pixel must change, and place bounds where the change may fall.
  struct Case {
    const char* name;
    Change base, on;
    bool shows;
    Rect place;
  } cases[] = {
      {"HP bar below full", none, [](Unit& u) { u.hp = 10; }, true, {462, 246, 20, 4}},
      {"HP bar of a healed unit", [](Unit& u) { u.hp = 10; }, [](Unit& u) { u.hp = u.maxHp; }, true, {462, 246, 20, 4}},
      {"frozen tint", none, [](Unit& u) { u.flags |= StateFrozen; }, true, {440, 202, 64, 64}},
      {"casting flash", none, [](Unit& u) { u.flags |= 2u << kCastAnimShift; }, true, {440, 202, 64, 64}},
      {"flames", none, [](Unit& u) { u.flags |= StateBurning; }, true, {408, 164, 128, 128}},
      {"rising Level tag", none, [](Unit& u) { u.flags |= StateLevelGlow, u.stateTimer = 10; }, true, {440, 200, 100, 40}},
      {"monster's level while building, its turn", none,
       [&](Unit& u) { stopped(u), AnimTicks = 15; }, true, {455, 228, 40, 18}},
      {"monster's level while building, the heroes' turn", none, [&](Unit& u) { stopped(u), AnimTicks = 0; }, false, {}},
      {"hero's level while building, its turn", hero, [&](Unit& u) { stopped(u), AnimTicks = 0; }, true, {455, 228, 40, 18}},
      {"no level while time runs", none, [](Unit&) { AnimTicks = 15; }, false, {}},
      {"Ctrl shows every level while time runs", hero, [](Unit&) { InputHeld = kInputCtrl, AnimTicks = 15; }, true, {455, 228, 40, 18}},
      {"party leader's flag", inParty, [](Unit& u) { SetGroupSlot(u, 0); }, true, {462, 202, 20, 20}},
      {"leader heading home pulses", [&](Unit& u) { inParty(u), SetGroupSlot(u, 0); },
       [](Unit& u) { GroupById(u.group).info |= GroupHeadingHome; }, true, {462, 202, 20, 20}},
      {"no flag for a follower", hero, [](Unit& u) { JoinGroup(PartyGroup(0), u.id), SetGroupSlot(u, 1); }, false, {}},
      {"monster's rank badge", none, [](Unit& u) { SetRankMark(u, 1); }, true, {463, 198, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a fresh floor with time running, no keys held and AnimTicks at 15, so
    // the reference frame has no level tag unless base adds one.
    FlatFloor();
    ::Run().GameSpeed = 1;
    InputHeld = 0;
    AnimTicks = 15;
    Unit& u = Stand(1, 1, 300, 200);
    c.base(u);
    DrawMapUnit(FrameSurface, u);
    const std::vector<Pixel> before = Whole();
    c.on(u);
    ClearFrame();
    DrawMapUnit(FrameSurface, u);
    // Difference returns the bounding box of the pixels that differ between the two full-screen
    // captures; a width of 0 means the change drew nothing.
    const Rect changed = Difference(before, Whole());
    if (!c.shows) {
      EXPECT_EQ(changed.width, 0);
      continue;
    }
    EXPECT_GT(changed.width, 0);
    EXPECT_TRUE(Inside(changed, c.place))
        << changed.x << "," << changed.y << " " << changed.width << "x" << changed.height;
  }
}

TEST_F(DungeonViewTest, HpBarShowsTheShareLeft) {
  FlatFloor();
  Unit& u = Stand(1, 1, 300, 200);
  u.hp = 20;
  DrawMapUnit(FrameSurface, u);
  // At 20 of 40 hp, the 18 columns inside the frame at x 462 split at x 472: nine filled columns
  // (463 to 471) and nine empty ones (472 to 480).
  EXPECT_EQ(At(463, 247), 0x4BC3);  // fill from the left
  EXPECT_EQ(At(471, 247), 0x4BC3);
  EXPECT_EQ(At(472, 247), 0x0821);  // the empty half
  EXPECT_EQ(At(480, 247), 0x0821);
  EXPECT_EQ(At(462, 247), 0x0422);  // frame
}

TEST_F(DungeonViewTest, AStaggeredFrozenUnitIsTintedBlueThenRed) {
  FlatFloor();
  ::Run().GameSpeed = 1;  // no level tag over the figure
  Unit& plain = Stand(1, 1, 302, 200);  // where the push of 2 toward facing 2 (right) puts it
  DrawMapUnit(FrameSurface, plain);
  // The reference is captured from x 442, 2 px right of the usual box at 440, to match the pushed
  // position of the staggered unit.
  const std::vector<Pixel> reference = Capture({442, 202, 64, 64});

  FlatFloor();
  ::Run().GameSpeed = 1;
  Unit& u = Stand(1, 1, 300, 200);
  u.flags |= StateFrozen;
  u.stagger = 2;
  u.facing = 2;
  DrawMapUnit(FrameSurface, u);
  const std::vector<Pixel> tinted = Capture({442, 202, 64, 64});
  int figure = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] == kBackground || reference[i] == DarkenTable(3)[kBackground]) continue;
    ++figure;
    // Each figure pixel must equal the plain pixel passed through the blue tint table and then the
    // red one, in that order. The first mismatch stops the loop and names its index.
    ASSERT_EQ(tinted[i], RedTintTable[BlueTintTable[reference[i]]]) << i;
  }
  EXPECT_GT(figure, 100);
}

TEST_F(DungeonViewTest, ADownUnitIsOnlyASqueezedStrip) {
  FlatFloor();
  Unit& u = Stand(1, 19, 300, 200);
  u.hp = 0;
  u.flags |= StateBurning;  // nothing else is drawn over a down unit
  SetRankMark(u, 1);
  // A unit at hp 0 must draw only a strip at most 8 px wide and over 20 px tall, starting at least
  // 28 px into its 64 px box, even with burning and a rank mark set.
  DrawMapUnit(FrameSurface, u);
  // Comparing against a screen filled entirely with kBackground gives the box around every pixel
  // drawn.
  const Rect drawn = Difference(std::vector<Pixel>(kScreenWidth * kScreenHeight, kBackground), Whole());
  EXPECT_GT(drawn.height, 20);
  EXPECT_LE(drawn.width, 8);
  EXPECT_GE(drawn.x, 440 + 28);
}

TEST_F(DungeonViewTest, NothingIsDrawnOutsideTheMapView) {
  FlatFloor();
  // Figures, tags and bars of units at the very edges of the visible map.
  for (int i = 0; i < 4; ++i) {
    // Kind 5 is placed at (18, 414) and (590, 414), and kind 19 at (18, 18) and (590, 18); the
    // last one is at hp 0. With stopped time and Ctrl held, every tag, bar and flame must stay
    // inside the view rect {188, 66, 576, 400}.
    Unit& u = Stand(1 + i, i % 2 ? 19 : 5, i < 2 ? 18.0f : 590.0f, i % 2 ? 18.0f : 414.0f);
    u.hp = i == 3 ? 0 : 5;
    u.flags |= StateLevelGlow | StateBurning;
    u.stateTimer = 2;
  }
  ::Run().GameSpeed = 0;
  InputHeld = kInputCtrl;
  DrawMapLayer(FrameSurface);
  DrawPostMarkers(FrameSurface);
  const Rect drawn = Difference(std::vector<Pixel>(kScreenWidth * kScreenHeight, kBackground), Whole());
  EXPECT_GT(drawn.width, 0);
  EXPECT_TRUE(Inside(drawn, {188, 66, 576, 400}));
}

TEST_F(DungeonViewTest, ABoxShowsItsGaugeOnlyWhileFilling) {
  FlatFloor();
  CellAt(0, 20, 12) = Cell{};
  const int box = CreateInstallation(InstallationBox, 3, 20, 12, 0);
  CellAt(0, 20, 12).kind = CellTreasureBox;
  CellAt(0, 20, 12).installation = static_cast<uint8_t>(box);
  // Object corner: (188 + 320 - 16 - 23, 66 + 192 - 16 - 32) = (469, 210).
  State().Installations[box].progress = 5000;
  DrawMapLayer(FrameSurface);
  // At progress 5000 the gauge fills its first 16 of 32 px: column 500 is the last filled one, and
  // 501 is empty.
  EXPECT_EQ(At(485, 258), 0x5BE2);  // half the 32 px gauge filled
  EXPECT_EQ(At(500, 258), 0x5BE2);
  EXPECT_EQ(At(501, 258), 0x0820);
  EXPECT_EQ(At(484, 257), 0x316A);

  State().Installations[box].progress = kBuildFinished;
  ClearFrame();
  DrawMapLayer(FrameSurface);
  const std::vector<Pixel> finished = Whole();
  ClearFrame();
  // Drawing only sheet cell 36 at the object corner (469, 210) must reproduce the finished frame
  // exactly.
  DrawCell(MainSheet, FrameSurface, FrameSurface, 469, 210, 36);
  EXPECT_EQ(Difference(finished, Whole()).width, 0);  // just the box, no gauge, no dimming
}

TEST_F(DungeonViewTest, BoxNamesStayInsideTheViewWithTheBoxTool) {
  FlatFloor();
  const int box = CreateInstallation(InstallationBox, 20, 35, 12, 0);
  State().Installations[box].progress = kBuildFinished;
  CellAt(0, 35, 12).kind = CellTreasureBox;
  CellAt(0, 35, 12).installation = static_cast<uint8_t>(box);
  DrawMapLayer(FrameSurface);
  const std::vector<Pixel> plain = Whole();
  // Build tool 7 makes box names appear. The name must end between 14 and 20 px short of x 764,
  // and start at least 24 px below the box's top at y 210.
  State().BuildTool = 7;
  ClearFrame();
  DrawMapLayer(FrameSurface);
  const Rect name = Difference(plain, Whole());
  ASSERT_GT(name.width, 20);
  // Centred on the box (x 741) the name would run past the view's edge at 764.
  EXPECT_LE(name.x + name.width, 764 - 14);
  EXPECT_GE(name.x + name.width, 764 - 14 - 6);
  EXPECT_GE(name.y, 66 + 192 - 16 - 32 + 24);
}

TEST_F(DungeonViewTest, PostFlagsMarkReserveMonstersOfTheShownFloorUpToItsCount) {
  FlatFloor();
  auto post = [](int id, int x, int y, int floor) {
    Unit& u = UnitById(id);
    u = Unit{};
    u.id = static_cast<uint16_t>(id);
    u.kind = 3;
    // post packs x into the low 6 bits, y from bit 6 and the floor from bit 12; for example, 10 |
    // 5 << 6 is cell (10, 5) on floor 0.
    u.post = static_cast<uint16_t>(x | y << 6 | floor << 12);
    State().UnitHighWater = std::max<uint32_t>(State().UnitHighWater, id + 1);
  };
  post(1, 5, 5, 1);    // another floor
  post(2, 10, 5, 0);
  post(3, 20, 5, 0);
  post(4, 30, 5, 0);   // past the count
  Stand(5, 3, 100, 100).post = 10 | 20 << 6;  // on the map, not in reserve
  UnitById(5).group = static_cast<uint16_t>(GarrisonGroup(0));
  State().FloorCounters[0][CountPosted] = 2;
  const Rect flag = {0, 0, 14, 16};
  // A flag for cell (x, y) sits at 188 + 16x - 15, 66 + 16y - 10 and is 14 x 16; cell (10, 5)
  // gives (333, 136).
  auto flagAt = [&](int x, int y) { return Rect{188 + 16 * x - 16 + 1, 66 + 16 * y - 16 + 6, flag.width, flag.height}; };

  DrawPostMarkers(FrameSurface);
  const Rect drawn = Difference(std::vector<Pixel>(kScreenWidth * kScreenHeight, kBackground), Whole());
  EXPECT_GE(drawn.x, flagAt(10, 5).x);
  EXPECT_LE(drawn.x, flagAt(10, 5).x + 3);
  EXPECT_LE(drawn.x + drawn.width, flagAt(20, 5).x + flag.width);
  // The drawn box must reach no further than the flags of cells (10, 5) and (20, 5), so the units
  // on floor 1 and at cell 30 get none.
  EXPECT_LE(drawn.y + drawn.height, flagAt(10, 5).y + flag.height);

  State().FloorCounters[0][CountPosted] = 0;
  ClearFrame();
  DrawPostMarkers(FrameSurface);
  // With a count of 0, no flag is drawn at all.
  EXPECT_EQ(Difference(std::vector<Pixel>(kScreenWidth * kScreenHeight, kBackground), Whole()).width, 0);
}

TEST_F(DungeonViewTest, TrapRingsShowTheRadius) {
  FlatFloor();
  Installation trap{};
  trap.type = InstallationTrap;
  trap.content = 0;
  trap.progress = kBuildFinished;
  const int radius = TrapRadii[TrapDefs[0].radiusIndex];
  DrawTrapArea(FrameSurface, trap, 470, 260);
  const Rect idle = Difference(std::vector<Pixel>(kScreenWidth * kScreenHeight, kBackground), Whole());
  // An idle, finished trap draws rings that span exactly twice the radius from its table, in both
  // width and height.
  EXPECT_EQ(idle.width, 2 * radius);
  EXPECT_EQ(idle.height, 2 * radius);

  // Springing: rings run outward and change from frame to frame.
  trap.activeTimer = 5;
  ClearFrame();
  DrawTrapArea(FrameSurface, trap, 470, 260);
  const std::vector<Pixel> first = Whole();
  PinClock(16);
  ClearFrame();
  DrawTrapArea(FrameSurface, trap, 470, 260);
  const Rect moved = Difference(first, Whole());
  // Once the trap is springing, the frame after PinClock(16) must differ from the earlier one, and
  // only within that same width.
  EXPECT_GT(moved.width, 0);
  EXPECT_LE(moved.width, 2 * radius);
}

}  // namespace
