// The monster roster: its orders, recruiting, trainings, pairing, hatching,
// marks, dismissal and the keyboard, driven through the real screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/save_game.h"
#include "platform/program_folders.h"
#include "sim/effects.h"
#include "sim/growth.h"
#include "tests/support/possessions.h"
#include "tests/ui/unit_panels_fixture.h"
#include "ui/choice_list.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/placement.h"
#include "ui/roster.h"
#include "ui/roster_commands.h"
#include "ui/unit_panels.h"

namespace {
constexpr int kSortX = 230, kSortY = 505;

// The centre of roster cell n and of command row k.
int CellX(int n) { return 90 + 130 * (n % 7); }
int CellY(int n) { return 86 + 70 * (n / 7); }
constexpr int kRowX = 643;
int RowY(int k) { return 93 + 58 * k; }

// A monster in the reserve at full health.
Unit& Reserve(int kind, int level) {
  Unit& u = UnitById(CreateUnit(kind, 0, level));
  u.level = static_cast<uint8_t>(level);
  u.hp = u.maxHp;
  return u;
}

// A second monster equal to u in everything but its id.
Unit& Twin(const Unit& u) {
  Unit& t = UnitById(CreateUnit(u.kind, 0, u.level));
  const uint16_t id = t.id;
  t = u;
  t.id = id;
  return t;
}

int CellOf(int id) {
  BuildRoster(true);
  for (int n = 0; n < Roster().count; ++n)
    if (Roster().items[n].slot == id) return n;
  return -1;
}

std::vector<int> Listed() {
  std::vector<int> ids;
  for (int n = 0; n < Roster().count; ++n) ids.push_back(Roster().items[n].slot);
  return ids;
}
}  // namespace

class RosterTest : public UnitScreenTest {
 protected:
  void SetUp() override {
    UnitScreenTest::SetUp();
    dungeon_scene::BuildDugFloor(7);
    State().RosterSortOrder = 0;
    State().BuildTool = 0;  // no tool pointer on the dungeon screen behind
  }
  int Open() {
    int unit = -1;
    const int r = OpenRoster(&unit);
    placed_ = unit;
    return r;
  }
  int placed_ = -1;
};

// Each order puts the largest key first and keeps the list's previous order
// among equal keys, whatever that order was.
TEST_F(RosterTest, OrdersKeepEqualKeysInTheirPreviousOrder) {
  const Unit& a = Reserve(KindSlime, 3);
  Unit& b = Reserve(KindZombie, 5);
  b.hp = 1;
  const Unit& c = Twin(a);
  Unit& d = Reserve(KindSlime, 5);
  GiveMark(d, 2);
  d.hp = d.maxHp;
  JoinGroup(GarrisonGroup(0), d.id);
  struct Case {
    int order;
    std::vector<int> before, after;
  } cases[] = {
      {0, {a.id, b.id, c.id, d.id}, {d.id, b.id, a.id, c.id}},  // level, mark
      {0, {c.id, b.id, a.id, d.id}, {d.id, b.id, c.id, a.id}},
      {1, {a.id, b.id, c.id, d.id}, {d.id, a.id, c.id, b.id}},  // mark, kind
      {1, {c.id, d.id, b.id, a.id}, {d.id, c.id, a.id, b.id}},
      {2, {a.id, b.id, c.id, d.id}, {d.id, a.id, c.id, b.id}},  // place, health
      {2, {c.id, a.id, d.id, b.id}, {d.id, c.id, a.id, b.id}},
  };
  for (const Case& k : cases) {
    State().RosterSortOrder = static_cast<uint8_t>(k.order);
    Roster().count = static_cast<int>(k.before.size());
    for (size_t i = 0; i < k.before.size(); ++i) Roster().items[i] = {k.before[i], 0, 0};
    BuildRoster(false);
    EXPECT_EQ(Listed(), k.after) << "order " << k.order;
  }
  State().RosterSortOrder = 0;
  BuildRoster(true);  // collecting starts from id order
  EXPECT_EQ(Listed(), (std::vector<int>{d.id, b.id, a.id, c.id}));
}

// A single monster stays put while the button cycles the three orders.
TEST_F(RosterTest, SortButtonCyclesTheOrder) {
  Reserve(KindZombie, 2);
  auto orders = std::make_shared<std::vector<int>>();
  auto note = [orders] { orders->push_back(State().RosterSortOrder); };
  FollowSteps({Click("roster", kSortX, kSortY, note), Click("roster", kSortX, kSortY, note),
               Click("roster", kSortX, kSortY, note), Key("roster", KitKeyEscape, note)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(*orders, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(Roster().count, 1);
}

// Only the cell right after the last monster buys; the rows of floors not yet
// open refuse.
TEST_F(RosterTest, RecruitsOnlyInTheFirstEmptyCell) {
  Reserve(KindZombie, 2);
  Reserve(KindZombie, 2);
  const int essence = State().Essence, funds = State().Funds;
  FollowSteps({Click("roster", CellX(5), CellY(5)), Click("roster", CellX(2), CellY(2)), Click("choice", 475, 269),
               Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  ASSERT_EQ(Roster().count, 3);
  EXPECT_EQ(UnitById(Roster().items[2].slot).kind, KindSlime);
  EXPECT_EQ(State().Essence, essence - KindDefs[KindSlime].costEssence);
  EXPECT_EQ(State().Funds, funds - KindDefs[KindSlime].costFunds);

  State().UnlockedFloors = 1;
  for (int i = 0; i < 4; ++i) Reserve(KindZombie, 2);
  FollowSteps({Click("roster", CellX(7), CellY(7)), Key("message", KitKeyEnter), Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(Roster().count, 7);
}

// Declining keeps the offer: the same two trainings come again until one is
// taken; then the command list follows.
TEST_F(RosterTest, TrainingOfferRepeatsUntilAccepted) {
  Unit& u = Reserve(KindZombie, 3);
  ASSERT_TRUE(CanTrain(u));
  auto offers = std::make_shared<std::vector<std::vector<Pixel>>>();
  auto keep = [offers] {
    const Rect r = ChoiceList().listRect;
    std::vector<Pixel> rows;
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) rows.push_back(BackdropBuffer.pixels[y * kScreenWidth + x]);
    offers->push_back(rows);
  };
  FollowSteps({Click("roster", CellX(0), CellY(0)), Key("choice", KitKeyEscape, keep),
               Click("roster", CellX(0), CellY(0)), Click("choice", 643, 171, keep), Key("choice", KitKeyEscape),
               Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(StepsDone(), 6u);
  ASSERT_EQ(offers->size(), 2u);
  EXPECT_EQ((*offers)[0], (*offers)[1]);
  EXPECT_EQ(TrainingsOf(u), 1u);
  EXPECT_FALSE(CanTrain(u));
}

// A Core Ghost and a Prince Slime make a Dragon Egg for the rank-3 price;
// the egg hatches once it has gained a level.
TEST_F(RosterTest, PairingMakesAnEggThatHatches) {
  Unit& ghost = Reserve(3, 5);
  Unit& prince = Reserve(6, 5);
  SetTrainings(ghost, 1);
  SetTrainings(prince, 1);
  const int ghostId = ghost.id, princeId = prince.id;
  const int funds = State().Funds, essence = State().Essence;
  FollowSteps({Click("roster", CellX(CellOf(ghostId)), CellY(CellOf(ghostId))), Click("choice", kRowX, RowY(2)),
               Click("roster", CellX(CellOf(princeId)), CellY(CellOf(princeId))), Key("message", KitKeyEnter),
               Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(StepsDone(), 5u);
  EXPECT_EQ(UnitById(ghostId).id, 0);
  EXPECT_EQ(UnitById(princeId).id, 0);
  ASSERT_EQ(Roster().count, 1);
  Unit& egg = UnitById(Roster().items[0].slot);
  EXPECT_EQ(egg.kind, KindDragonEgg);
  EXPECT_EQ(State().Funds, funds - 200);
  EXPECT_EQ(State().Essence, essence - 100);

  egg.level = 2;
  FollowSteps({Click("roster", CellX(0), CellY(0)), Key("message", KitKeyEnter), Key("choice", KitKeyEscape),
               Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(egg.kind, KindDragon);
}

// Saying no to the price leaves both parents as they were, marks included.
TEST_F(RosterTest, CancelledPairingKeepsTheParentsMarks) {
  Unit& a = Reserve(KindZombie, 5);
  Unit& b = Twin(a);
  SetTrainings(a, 1);
  SetTrainings(b, 1);
  GiveMark(a, 2);
  const Unit before = a;
  FollowSteps({Click("roster", CellX(CellOf(a.id)), CellY(CellOf(a.id))), Click("choice", kRowX, RowY(2)),
               Click("roster", CellX(CellOf(b.id)), CellY(CellOf(b.id))), Key("message", KitKeyEscape),
               Key("roster", KitKeyEscape), Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(Roster().count, 2);
  EXPECT_EQ(RankMarkOf(a), 2u);
  EXPECT_EQ(a.maxHp, before.maxHp);
}

// Two trained Zombies, one holding the Master's Mark, paired with the window
// closed at the price question: the offspring is not kept, the mark stays
// with its one holder and nothing is paid, in the game and in the save
// written at that moment.
TEST_F(RosterTest, ClosingAtThePairingPriceKeepsNoOffspring) {
  Unit& a = Reserve(KindZombie, 5);
  Unit& b = Twin(a);
  SetTrainings(a, 1);
  SetTrainings(b, 1);
  GiveMark(a, 1);
  const Possessions before = TakePossessions();
  FollowSteps({Click("roster", CellX(CellOf(a.id)), CellY(CellOf(a.id))), Click("choice", kRowX, RowY(2)),
               Click("roster", CellX(CellOf(b.id)), CellY(CellOf(b.id))),
               Key("message", KitKeyF9, [this] { Kit().RequestClose(); })});  // a key that does nothing
  EXPECT_EQ(Open(), -1);
  EXPECT_EQ(StepsDone(), 4u);
  EXPECT_EQ(PossessionsChange(before, TakePossessions()), "");

  // The save the closed window leaves, as the game's exit save writes it.
  TempDir dir;
  SetPlayerDirectory(dir.path().c_str());
  ASSERT_EQ(SaveRunningGame(SlotSaveNumber()), 0);
  SetPlayerDirectory(nullptr);
  std::string reason;
  ASSERT_EQ(ReadSaveFile(dir.File("save_dhqr_1.dat").c_str(), &reason), 0) << reason;
  EXPECT_EQ(PossessionsChange(before, TakePossessions()), "") << "in the save";
  int monsters = 0, masters = 0;
  for (const Unit& u : State().UnitTable) {
    monsters += u.id != 0;
    masters += u.id != 0 && RankMarkOf(u) == 1;
  }
  EXPECT_EQ(monsters, 2);
  EXPECT_EQ(masters, 1);
}

// Each roster step that pays, makes or removes something, with the window
// closed at every frame (the close sweep holds what the player owns to what
// it was, or to what the whole step made of it): a paid pairing, one refused
// for want of Funds, hatching, a training, a dismissal (each from the choice
// of the monster on) and a recruit (from the roster's opening on).
TEST_F(RosterTest, ClosingTheWindowNeverPaysMakesOrTakesAnything) {
  // The piece for the monster chosen with the roster built (and the pairing's
  // first parent, when it is one).
  auto chosen = [](Unit& u, int pairingWith = 0) {
    return std::function<int()>([&u, pairingWith] {
      BuildRoster(true);
      Roster().pairing = pairingWith;
      return MonsterChosen(u);
    });
  };
  auto pairing = [&](int funds) {
    Unit& a = Reserve(KindZombie, 5);
    Unit& b = Twin(a);
    SetTrainings(a, 1);
    SetTrainings(b, 1);
    GiveMark(a, 1);
    State().Funds = static_cast<int16_t>(funds);
    return chosen(b, a.id);
  };
  // What the whole run leaves (the sweep ends with it).
  auto units = [] {
    int n = 0;
    for (const Unit& u : State().UnitTable) n += u.id != 0;
    return n;
  };
  struct Flow {
    const char* name;
    std::function<std::function<int()>()> setUp;
    std::vector<Step> steps;
    std::function<bool()> done;
  } flows[] = {
      {"paid pairing", [&] { return pairing(500); }, {Key("message", KitKeyEnter)},
       [&] { return units() == 1 && State().Funds == 490; }},
      {"pairing without the Funds", [&] { return pairing(0); },
       {Key("message", KitKeyEnter), Key("message", KitKeyEnter)}, [&] { return units() == 2; }},
      {"hatching", [&] { return chosen(Reserve(KindDragonEgg, 2)); },
       {Key("message", KitKeyEnter), Key("choice", KitKeyEscape)},
       [] { return UnitById(1).kind == KindDragon; }},
      {"training", [&] { return chosen(Reserve(KindZombie, 3)); },
       {Click("choice", 643, 171), Key("choice", KitKeyEscape)}, [] { return TrainingsOf(UnitById(1)) == 1; }},
      {"dismissal", [&] { return chosen(Reserve(KindZombie, 2)); },
       {Click("choice", kRowX, RowY(5)), Key("message", KitKeyEnter)}, [&] { return units() == 0; }},
      {"recruit", [this] { return std::function<int()>([this] { return Open(); }); },
       {Click("roster", CellX(0), CellY(0)), Click("choice", 475, 269), Key("roster", KitKeyEscape)},
       [&] { return units() == 1; }},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    dungeon_scene::BuildDugFloor(7);
    State().BuildTool = 0;
    const std::function<int()> piece = flow.setUp();
    ExpectCloseSweep(piece, 200, [&](HeadlessKit& k) { FollowSteps(flow.steps, 300, &k); });
    EXPECT_TRUE(flow.done()) << "the whole run did not do its part";
  }
}

// Four second marks at most: the row is shut for a fifth monster but open to
// a holder, who can give the mark back.
TEST_F(RosterTest, FourSecondMarksAtMost) {
  for (int i = 0; i < 5; ++i) SetTrainings(Reserve(KindSlime, 5 + i), 2);
  BuildRoster(true);
  for (int n = 0; n < 4; ++n) GiveMark(UnitById(Roster().items[n].slot), 2);
  const int holder = Roster().items[0].slot, other = Roster().items[4].slot;
  auto states = std::make_shared<std::vector<int>>();
  auto note = [states] { states->push_back(ChoiceList().entries[4].state); };
  FollowSteps({Click("roster", CellX(CellOf(other)), CellY(CellOf(other))), Key("choice", KitKeyEscape, note),
               Click("roster", CellX(CellOf(holder)), CellY(CellOf(holder))), Click("choice", kRowX, RowY(4), note),
               Key("choice", KitKeyEscape), Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  ASSERT_EQ(states->size(), 2u);
  EXPECT_EQ((*states)[0], kHotSpotDisabled);
  EXPECT_NE((*states)[1], kHotSpotDisabled);
  EXPECT_EQ(RankMarkOf(UnitById(holder)), 0u);
  EXPECT_EQ(CountMark2(), 3);
}

// The question shakes the screen for a few frames; the Essence counter's flash
// then fades over the roster, as the dungeon screen's effects do under it.
TEST_F(RosterTest, DismissGivesOneEssenceBack) {
  const int id = Reserve(KindZombie, 2).id;
  const int essence = State().Essence;
  auto shaken = std::make_shared<int>(0);
  for (int f = 0; f < 300; ++f)
    At(f, [shaken](HeadlessKit& k) {
      const std::vector<uint16_t>& shown = k.LastFrame();
      if (!std::equal(shown.begin(), shown.end(), FrameSurface.pixels)) ++*shaken;
    });
  int flashAfter = -1;
  FollowSteps({Click("roster", CellX(0), CellY(0)), Click("choice", kRowX, RowY(5)), Key("message", KitKeyEnter),
               Key("roster", KitKeyEscape, [&] { flashAfter = ::Run().CounterFlash[CounterEssence].timer; })});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(UnitById(id).id, 0);
  EXPECT_EQ(Roster().count, 0);
  EXPECT_EQ(State().Essence, essence + 1);
  EXPECT_EQ(*shaken, 8) << "frames shown displaced";
  EXPECT_GE(flashAfter, 0);
  EXPECT_LT(flashAfter, 30) << "the flash counts down while the roster is open";
}

// Row 0 of a reserve monster with no post ends the roster with the monster.
TEST_F(RosterTest, PlacingHandsTheMonsterOver) {
  const int id = Reserve(KindZombie, 2).id;
  FollowSteps({Click("roster", CellX(0), CellY(0)), Click("choice", kRowX, RowY(0))});
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(placed_, id);
}

// The arrows pass over the locked cells: right wraps from the first empty
// cell to the first, down from the first row reaches the sort button.
TEST_F(RosterTest, KeyboardFocusSkipsDisabledCells) {
  for (int i = 0; i < 3; ++i) Reserve(KindZombie, 2);
  auto seen = std::make_shared<std::vector<int>>();
  auto note = [seen] { seen->push_back(Roster().focus.index); };
  FollowSteps({Key("roster", KitKeyRight), Key("roster", KitKeyRight), Key("roster", KitKeyRight, note),
               Key("roster", KitKeyRight, note), Key("roster", KitKeyDown, note), Key("roster", KitKeyEscape, note)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(*seen, (std::vector<int>{2, 3, 0, kSortButton}));
}

TEST_F(RosterTest, ClosedWindowEndsEveryStep) {
  Reserve(KindZombie, 3);
  ExpectCloseSweep([&] { return Open(); }, 40, [](HeadlessKit& k) {
    ClickAt(k, 14, CellX(0), CellY(0));  // the training offer
    PressKeyAt(k, 24, KitKeyEscape);
    ClickAt(k, 30, CellX(0), CellY(0));
  });
}

// A roster grown over a few invasions: marks, posts, trainings, a dead
// monster, monsters on the map, a levelled one and an egg.
TEST_F(RosterTest, Golden) {
  const int kinds[12] = {1, 4, 2, 7, 3, 5, 8, 6, 9, 12, 10, 1};
  for (int i = 0; i < 12; ++i) {
    const int level = 2 + (i * 5) % 11;
    Unit& u = Reserve(kinds[i], level);
    // Grown as a few invasions would grow them.
    u.hp = u.maxHp = static_cast<int16_t>(30 + 9 * level);
    u.mpCur = u.mpMax = static_cast<uint8_t>(2 * level);
    u.attack = static_cast<uint16_t>(6 + 2 * level);
    u.defence = static_cast<uint16_t>(2 + level);
    u.magic = static_cast<uint16_t>(level);
    u.spirit = static_cast<uint16_t>(level / 2);
    u.speed = 3;
    u.exp = static_cast<uint16_t>(90 * i);
    if (i % 4 == 1) u.hp = static_cast<int16_t>(u.maxHp / 2);
    if (i == 3) GiveMark(u, 1);
    if (i == 5 || i == 8) GiveMark(u, 2);
    if (i == 6) u.post = static_cast<uint16_t>(9 | 9 << 6 | 1 << 12);
    if (i == 7) u.hp = 0, u.cooldown = 120;
    if (i == 2 || i == 10) {
      u.floor = 0;
      JoinGroup(GarrisonGroup(0), u.id);
    }
    if (i == 4) u.flags |= FlagLevelled;
    if (i == 11) u.skills = 1u << 8 | 1u << 9;
  }
  // The largest numbers a card and the force panel show: the highest level
  // cap and HP at its ceiling (a five-digit total force).
  Unit& dragon = Reserve(KindVitalDragon, 99);
  dragon.hp = dragon.maxHp = 32767;
  RecountDungeon();
  RefreshBackground();
  auto shown = std::make_shared<std::vector<uint16_t>>();
  FollowSteps({Key("roster", KitKeyEscape, [this, shown] { *shown = Kit().LastFrame(); })});
  EXPECT_EQ(Open(), 1);
  ASSERT_FALSE(shown->empty());
  EXPECT_TRUE(MatchesGolden(shown->data(), kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                            std::string(DH_SOURCE_DIR) + "/tests/ui/golden/roster.png",
                            std::string(DH_BIN_DIR) + "/../golden-out"));
}

// The level-up notice shows once, the first time the roster opens after it
// fell due, ahead of the breeding notice.
TEST_F(RosterTest, TutorialNoticeShowsOnce) {
  Reserve(KindZombie, 2);
  State().ProgressFlags |= ProgressLevelUpDue | ProgressBreedingDue;
  FollowSteps({Key("notice", KitKeyEnter), Key("roster", KitKeyEscape)});
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(State().ProgressFlags & (ProgressLevelUpDue | ProgressLevelUpShown), ProgressLevelUpShown);
  EXPECT_TRUE(State().ProgressFlags & ProgressBreedingDue);
}

// From the map: back to the reserve keeping the post or dropping it; a
// monster already in the reserve only has its post cancelled.
TEST_F(RosterTest, RecallKeepsOrDropsThePost) {
  const uint16_t post = static_cast<uint16_t>(9 | 9 << 6);
  for (int row = 0; row < 2; ++row) {
    Unit& u = dungeon_scene::PutUnit(KindZombie, 3, GarrisonGroup(0), 150, 150, 0);
    u.post = post;
    FollowSteps({Click("choice", 645, 221 + 58 * row)});
    EXPECT_EQ(RecallMonster(u), 0);
    EXPECT_EQ(u.group, 0);
    EXPECT_EQ(u.post, row == 0 ? post : 0) << row;
  }
  Unit& reserve = Reserve(KindZombie, 2);
  reserve.post = post;
  FollowSteps({Key("message", KitKeyEnter)});
  EXPECT_EQ(RecallMonster(reserve), 0);
  EXPECT_EQ(reserve.post, 0);
}

// Placing and calling back, closed at every frame up to the first row's
// choice; the sweeps leave the whole runs' results.
TEST_F(RosterTest, PlacementDialogsPassAClosedWindowOn) {
  Unit& u = Reserve(KindZombie, 2);
  const auto firstRow = [this](HeadlessKit& k) { FollowSteps({Key("choice", KitKeyEnter)}, 100, &k); };
  ExpectCloseSweep([&] { return PlaceMonster(u, 300, 200); }, 60, firstRow);
  Unit& placed = dungeon_scene::PutUnit(KindZombie, 3, GarrisonGroup(0), 150, 150, 0);
  ExpectCloseSweep([&] { return RecallMonster(placed); }, 60, firstRow);
  EXPECT_NE(u.group, 0);
  EXPECT_EQ(placed.group, 0);
}

// A post set by placing (with the monster, or alone on a full floor) counts
// on the floor's button and its marker at once, not at the next recount.
TEST_F(RosterTest, PlacingCountsTheNewPostAtOnce) {
  struct Case {
    const char* name;
    bool fullGarrison;
    std::vector<Step> steps;
    int groupAfter;  // 0 in the reserve
  } cases[] = {
      {"placed with its post", false, {Key("choice", KitKeyDown), Key("choice", KitKeyEnter)}, GarrisonGroup(0)},
      {"its post alone", true, {Key("message", KitKeyEnter)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dungeon_scene::BuildDugFloor(7);
    if (c.fullGarrison)
      for (int i = 0; i < kGroupMembers; ++i) dungeon_scene::PutUnit(KindSlime, 2, GarrisonGroup(0), 150, 150 + 16 * i, 0);
    RecountDungeon();
    Unit& u = Reserve(KindZombie, 2);
    ASSERT_EQ(State().FloorCounters[0][CountPosted], 0);
    FollowSteps(c.steps);
    EXPECT_EQ(PlaceMonster(u, 300, 200), kPlacementDone);
    EXPECT_NE(u.post, 0);
    EXPECT_EQ(u.group, c.groupAfter);
    EXPECT_EQ(State().FloorCounters[0][CountPosted], 1);
  }
}
