// The unit card, the detail views and the invader party screen.
#include <gtest/gtest.h>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "render/area.h"
#include "tests/ui/unit_panels_fixture.h"
#include "ui/hero_panels.h"
#include "ui/party_screen.h"
#include "ui/unit_panels.h"

namespace {
constexpr int kCardX = 100, kCardY = 100;
constexpr Pixel kPaper = 0x0C63;

Pixel CardPixel(const Unit& u, int dx, int dy) {
  FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kPaper);
  DrawUnitCard(FrameSurface, kCardX, kCardY, u.id, 0, false);
  return FrameSurface.pixels[(kCardY + dy) * kScreenWidth + kCardX + dx];
}

// A Zombie in the reserve, alive and well.
Unit& ReserveZombie() {
  std::memset(&State(), 0, sizeof(GameState));
  BuildGroupTrees();
  Unit& u = UnitById(CreateUnit(KindZombie, 0, 2));
  u.hp = u.maxHp = 30;
  return u;
}
}  // namespace

using UnitCardTest = UnitScreenTest;

TEST_F(UnitCardTest, BarsFollowHpLevelCapAndRevival) {
  Unit& u = ReserveZombie();
  EXPECT_EQ(CardPixel(u, 8, 54), 0x4BC3);  // full HP bar
  u.maxHp = 0;
  const Pixel noBar = CardPixel(u, 8, 54);
  EXPECT_NE(noBar, 0x4BC3);
  EXPECT_NE(noBar, 0x0821);

  u.maxHp = 30;
  u.exp = 0;
  EXPECT_EQ(CardPixel(u, 82, 52), 0x0821);  // empty experience bar below the cap
  u.level = static_cast<uint8_t>(LevelCap(u.kind));
  EXPECT_EQ(CardPixel(u, 82, 52), 0x7823);  // full red bar at the cap
  EXPECT_EQ(CardPixel(u, 111, 52), 0x7823);

  // Down in the reserve: the revival bar fills as the cooldown runs out, and
  // the red tint shows only while Essence could pay for the revival.
  u.hp = 0;
  u.cooldown = 0;
  State().Essence = 0;
  EXPECT_EQ(CardPixel(u, 58, 25), 0x1C5E);
  const Pixel untinted = CardPixel(u, 57, 7);
  State().Essence = 5;
  EXPECT_NE(CardPixel(u, 57, 7), untinted);
  u.cooldown = 255;
  EXPECT_EQ(CardPixel(u, 58, 25), 0x0821);
}

TEST_F(UnitCardTest, WaitingPartyShowsNoFloor) {
  dungeon_scene::BuildFight(7);
  const Rect where = {12 + 70, 40, 40, 30};
  auto location = [&](int unit, int floor) {
    UnitById(unit).floor = static_cast<uint8_t>(floor);
    FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kPaper);
    DrawHeroPanel(FrameSurface, 12, 40, unit, false);
    std::vector<Pixel> out;
    for (int y = where.y; y < where.y + where.height; ++y)
      for (int x = where.x; x < where.x + where.width; ++x) out.push_back(FrameSurface.pixels[y * kScreenWidth + x]);
    return out;
  };
  const int moving = GroupById(PartyGroup(0)).members[0], waiting = GroupById(PartyGroup(2)).members[0];
  EXPECT_NE(location(moving, 0), location(moving, 3));
  EXPECT_EQ(location(waiting, 0), location(waiting, 3));
}

// A trained monster with both marks' worth of bonuses, skills and badges.
TEST_F(UnitCardTest, GoldenMonsterDetail) {
  dungeon_scene::BuildFight(7);
  Unit& m = UnitById(GroupById(GarrisonGroup(0)).members[0]);  // holds the first mark
  m.monster.bonusHp = 12;
  m.maxHp = static_cast<int16_t>(m.maxHp + 12);
  m.hp = static_cast<int16_t>(m.maxHp - 5);
  m.monster.bonusAttack = 4;
  m.monster.bonusRegenHp = 2;
  m.skills = static_cast<uint16_t>(m.skills | 1u << 0 | 1u << 8 | 1u << 10);
  m.exp = 640;
  PinClock(21);
  FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kPaper);
  DrawUnitDetail(FrameSurface, m, false, false);
  EXPECT_TRUE(FrameMatches("monster_detail"));
}

class HeroDetailTest : public UnitScreenTest, public ::testing::WithParamInterface<int> {};

// The detail view of a party leader as the player opens it from the map, in
// each language (the Japanese one tells the hero's story).
TEST_P(HeroDetailTest, Golden) {
  SetLanguage(GetParam());
  dungeon_scene::BuildFight(7);
  Unit& hero = UnitById(GroupById(PartyGroup(0)).members[0]);
  hero.equipment = 9;
  hero.hero.heroBits &= static_cast<uint8_t>(~HeroBitFirstHero);
  FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kPaper);
  auto shown = std::make_shared<std::vector<uint16_t>>();
  At(3, [shown](HeadlessKit& k) { *shown = k.LastFrame(); });
  ClickAt(Kit(), 6, 480, 300);
  EXPECT_EQ(ShowHeroDetail(hero, false), 0);
  ASSERT_FALSE(shown->empty());
  EXPECT_TRUE(MatchesGolden(shown->data(), kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                            std::string(DH_SOURCE_DIR) + "/tests/ui/golden/hero_detail_" +
                                (GetParam() ? "ja" : "en") + ".png",
                            std::string(DH_BIN_DIR) + "/../golden-out"));
}
INSTANTIATE_TEST_SUITE_P(Languages, HeroDetailTest, ::testing::Values(0, 1));

using PartyScreenTest = UnitScreenTest;

// A party of three: only its members' panels can be chosen, by mouse or by
// the keyboard; choosing one opens the hero's detail view.
TEST_F(PartyScreenTest, OnlyMembersOpenTheirDetail) {
  dungeon_scene::BuildDugFloor(7);
  const int group = PartyGroup(3);
  GroupById(group).state &= ~GroupWaitingOutside;
  for (int i = 0; i < 3; ++i) dungeon_scene::PutUnit(20 + i, 4, group, 200.0f + 20 * i, 200, 1.0f);
  WatchScreens(60);
  const Rect fifth = PartyMemberRect(4), second = PartyMemberRect(1);
  // The screen dissolves in over its first nine frames.
  ClickAt(Kit(), 14, fifth.x + 200, fifth.y + 30);   // disabled: nothing
  ClickAt(Kit(), 20, second.x + 200, second.y + 30);  // the detail view
  ClickAt(Kit(), 30, 480, 300);                       // back
  PressKeyAt(Kit(), 40, KitKeyEscape);
  EXPECT_EQ(OpenPartyScreen(group), 0);
  const auto& spots = PartyScreen().spots;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(spots[i].state == kHotSpotDisabled, i >= 3) << i;
  EXPECT_TRUE(Saw("party"));
  EXPECT_TRUE(Saw("picture"));
  const auto w = Watched();
  ASSERT_GT(w.size(), 17u);
  EXPECT_EQ(w[17], "party");  // the disabled panel opened nothing
}

TEST_F(PartyScreenTest, KeyboardFocusSkipsEmptySlots) {
  dungeon_scene::BuildDugFloor(7);
  const int group = PartyGroup(3);
  for (int i = 0; i < 3; ++i) dungeon_scene::PutUnit(20 + i, 4, group, 200.0f + 20 * i, 200, 1.0f);
  // Down from member 0 passes 2 to the empty row below and lands on close.
  PressKeyAt(Kit(), 13, KitKeyDown);
  PressKeyAt(Kit(), 16, KitKeyDown);
  auto focus = std::make_shared<int>(-1);
  At(18, [focus](HeadlessKit&) { *focus = PartyScreen().focus.index; });
  PressKeyAt(Kit(), 19, KitKeyEnter);
  EXPECT_EQ(OpenPartyScreen(group), 0);
  EXPECT_EQ(*focus, 8);
}

TEST_F(PartyScreenTest, ClosedWindowEndsEveryStep) {
  dungeon_scene::BuildFight(7);
  const Rect first = PartyMemberRect(0);
  ExpectCloseSweep(
      [&] { return OpenPartyScreen(PartyGroup(0)); }, 24,
      [&](HeadlessKit& k) { ClickAt(k, 14, first.x + 200, first.y + 30); });
}
