/*
 * When the player picks a monster on the roster, this code offers its trainings first and then
 * hatches it if it is ready. After that it either pairs it with the monster already held in
 * Roster().pairing or opens its six-row command list. Roster() (partners, placing, pairing, focus)
 * and Panels().pairing are the state shared with the roster screen: setting pairing or placing
 * here makes the roster act on the next pick. Each function returns -1 only when a dialog or wait
 * it ran returned -1, and 0 (or 1 for a declined training) otherwise.
 */
#include "ui/roster_commands.h"

#include <algorithm>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/units.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/frame_image.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "sim/growth.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/choice_list.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/roster.h"
#include "ui/unit_panels.h"

namespace {
// Both price tables are indexed by the result kind's rank clamped to 0..8; rank 3, for example,
// costs 200 funds and 100 essence.
constexpr int kPairFunds[9] = {10, 100, 150, 200, 250, 300, 350, 400, 500};
constexpr int kPairEssence[9] = {1, 10, 50, 100, 150, 200, 250, 300, 400};
// Once CountMark2() reaches this count, row 4 is disabled for any unit that does not already hold
// the second mark.
constexpr int kMaxWardens = 4;
constexpr int kLabelSize = 256;
constexpr int kDismissShakeFrames = 8;

// The frame darkened and tinted towards a colour, for a panel over the roster.
void TintFrame(int red, int green, int blue, float opacity) {
  const Surface& f = FrameSurface;
  SoftenRect(f, 0, 0, kScreenWidth, kScreenHeight);
  DarkenSurface(f, 2);
  BlendRect(f, f, 0, 0, kScreenWidth, kScreenHeight, red, green, blue, opacity);
}

// The roster behind a monster's own panels: its card, stats and skills.
void DrawMonsterPanels(const Unit& u) {
  const Surface& f = FrameSurface;
  DrawUnitCard(f, 60, 58, u.id, 0, true);
  DrawUnitStats(f, 40, 128, u);
  DrawSkillPanel(f, 204, 84, u, nullptr, nullptr);
}

// The roster is rebuilt and painted before tinting, so every redraw of the command list shows its
// current state; the dither remap darkens the frame further.
void DimmedRoster(int red, int green, int blue, float opacity) {
  ComposeRoster();
  PaintRoster();
  TintFrame(red, green, blue, opacity);
  DitherRemapRect(FrameSurface, FrameSurface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(6));
}

// Say is ShowMessage with the yellow bar and band, and it returns the dialog's answer unchanged
// for the caller to test against -1.
[[nodiscard]] int Say(int dx, int dy, const char* text, int buttons, int background, int soundA) {
  return ShowMessage(dx, dy, text, buttons, background, soundA, 1, kMessageBarYellow, kMessageBandYellow);
}

// Any answer from the message other than -1 counts as 0. The music toggle runs once before the
// sounds and once after the message, so the two calls must stay paired.
int Hatching(Unit& u) {
  Hatch(u);
  // The roster behind the message shows the monster hatched, not the egg.
  ComposeRoster();
  PaintRoster();
  TintFrame(96, 24, 160, 0.5f);
  DrawUnitCard(FrameSurface, 420, 90, u.id, 0, true);
  ToggleMusicIfLoaded();
  PlaySoundFile("DATA\\ca_hv.ogg");
  PlaySoundFile("DATA\\shinka.ogg");
  char text[kLabelSize];
  FormatText(text, sizeof text, GetText(GameText, 377), KindName(u.kind));
  const int r = Say(0, 0, text, kButtonsOk, kBackdropAsIs, 0);
  ToggleMusicIfLoaded();
  // The roster is composed once more after the message, so the next frame starts from the hatched
  // state.
  ComposeRoster();
  return r == -1 ? -1 : 0;
}

// Pairs p with u into kind t once the player agrees to the price. The child
// exists from the price question on, and breeding takes the parents' marks:
// every way out but a paid OK (Cancel, a refusal, a closed window) frees the
// child and puts the parents back, so nothing unpaid reaches a save.
int Pairing(Unit& p, Unit& u, int t) {
  TintFrame(144, 24, 40, 0.4f);
  const Surface& f = FrameSurface;
  DrawUnitCard(f, 110, 50, p.id, 0, true);
  DrawUnitStats(f, 90, 120, p);
  DrawUnitCard(f, 330, 50, u.id, 0, true);
  DrawUnitStats(f, 310, 120, u);
  // The parents are copied before Breed changes them; every failing path restores them from these
  // copies, and DrawSkillPanel gets them beside the child.
  const Unit keptP = p, keptU = u;
  const int child = Breed(p, u, t);
  // A child id of 0 means the breeding was refused, so the parents are restored and TellRefusal's
  // result is returned.
  if (child == 0) {
    p = keptP, u = keptU;
    return TellRefusal(355);
  }
  Unit& c = UnitById(child);
  DrawUnitCard(f, 550, 50, child, 0, true);
  DrawUnitStats(f, 530, 120, c);
  DrawSkillPanel(f, 694, 76, c, &keptP, &keptU);
  DrawCellAlpha(MainSheet, f, f, 263, 68, 84, 0.8f);
  DrawCellAlpha(MainSheet, f, f, 483, 68, 85, 0.8f);
  PlayEffect(25);
  PlayEffect(6);
  // The clamp keeps the index inside the nine-entry tables: rank 12 becomes 8 (500 funds, 400
  // essence), and a negative rank becomes 0.
  const int rank = std::clamp<int>(KindDefs[t].rank, 0, 8);
  char text[kLabelSize];
  FormatText(text, sizeof text, GetText(GameText, 358), -kPairFunds[rank], -kPairEssence[rank]);
  const int answer = ShowMessage(-48, 124, text, kButtonsOkCancel, kBackdropAsIs, 3, 1, kMessageBarYellow, kNoBand);
  // Only an OK (answer 0) reaches PayOrRefuse; any other answer is treated as unpaid (1), so the
  // undo path runs. -1 comes back when either the question or PayOrRefuse returned -1.
  const int paid = answer == 0 ? PayOrRefuse(kPairFunds[rank], kPairEssence[rank]) : 1;
  if (paid != 0) {
    FreeUnit(c);
    p = keptP, u = keptU;
    return answer == -1 || paid == -1 ? -1 : 0;
  }
  PlayEffect(26);
  PlaySoundFile("DATA\\shinka.ogg");
  // The parents are removed and the roster rebuilt before the flag pass and the focus search, so
  // both see the list with the child in it.
  RemoveMonster(p);
  RemoveMonster(u);
  BuildRoster(true);
  // Slot 0 is skipped, and every non-hero loses FlagLevelled, so the child set below is the only
  // monster that carries it.
  for (int id = 1; id < kUnitSlots; ++id)
    if (!IsHero(UnitById(id))) UnitById(id).flags &= ~FlagLevelled;
  c.flags |= FlagLevelled;
  RosterState& r = Roster();
  r.pairing = 0;
  Panels().pairing = false;
  RecountDungeon();
  // Focus moves to the child's row in the rebuilt list; if no row holds the child, focus stays
  // where it was.
  for (int n = 0; n < r.count; ++n)
    if (r.items[n].slot == child) r.focus.index = n;
  return 0;
}

// Six row texts, pointers to them for ShowChoiceList, and a mask in which bit i disables row i.
struct CommandLabels {
  char text[6][kLabelSize];
  const char* rows[6];
  uint32_t disabled;
};

bool PostOutside(const Unit& u) { return u.post != 0 && IsOutside(u); }

void BuildLabels(const Unit& u, CommandLabels& l) {
  const int mark = static_cast<int>(RankMarkOf(u));
  // Bits 12 to 14 of post, plus 1, go into the row 0 label; a post of 0x2000 gives (2 & 7) + 1 =
  // 3.
  if (PostOutside(u)) FormatText(l.text[0], kLabelSize, GetText(GameText, 188), ((u.post >> 12) & 7) + 1);
  else FormatText(l.text[0], kLabelSize, "%s", GetText(GameText, u.group == 0 ? 179 : 180));
  // The kind is reduced modulo kKindCount before KindName.
  FormatText(l.text[1], kLabelSize, GetText(GameText, 181), KindName(u.kind % kKindCount));
  FormatText(l.text[2], kLabelSize, "%s", GetText(GameText, 182));
  // When the unit already holds the row's mark, rows 3 and 4 take a plain entry; otherwise they
  // take a formatted one with 40 or 20.
  if (mark == 1) FormatText(l.text[3], kLabelSize, "%s", GetText(GameText, 186));
  else FormatText(l.text[3], kLabelSize, GetText(GameText, 183), 40);
  if (mark == 2) FormatText(l.text[4], kLabelSize, "%s", GetText(GameText, 187));
  else FormatText(l.text[4], kLabelSize, GetText(GameText, 184), 20);
  FormatText(l.text[5], kLabelSize, "%s", GetText(GameText, 185));
  for (int i = 0; i < 6; ++i) l.rows[i] = l.text[i];
  l.disabled = 0;
  // Row 0 is disabled for an unplaced unit with no hp, unless it is posted outside.
  if (u.group == 0 && u.hp <= 0 && !PostOutside(u)) l.disabled |= 1u << 0;
  if (!CanBreed(u)) l.disabled |= 1u << 2;
  // Zombies and slimes need a level above 3 for row 3 and above 1 for row 4; a level 2 slime, for
  // example, has only row 3 disabled.
  if (u.kind == KindZombie || u.kind == KindSlime) {
    if (u.level <= 3) l.disabled |= 1u << 3;
    if (u.level == 1) l.disabled |= 1u << 4;
  }
  if (mark != 2 && CountMark2() >= kMaxWardens) l.disabled |= 1u << 4;
}

// Each pass redraws the backdrop and the list. The details view and the no-partner message loop
// back without rebuilding the labels or replaying effect 21, a mark change loops back with a
// rebuild, and every other choice returns.
int CommandList(Unit& u) {
  RosterState& r = Roster();
  // Partners are counted once on entry; row 2's icon and its action both read this count.
  r.partners = CountPartners(u);
  CommandLabels labels;
  bool rebuild = true;
  for (;;) {
    if (rebuild) {
      BuildLabels(u, labels);
      PlayEffect(21);
    }
    rebuild = true;
    DimmedRoster(144, 96, 40, 0.4f);
    DrawMonsterPanels(u);
    // The lambda captures these values by value, and case 0 reads the same values that decided the
    // row's icon.
    const bool post = PostOutside(u), placed = u.group != 0;
    const int partners = r.partners;
    const Unit* shown = &u;
    const int chosen = ShowChoiceList(
        168, -32, labels.rows, 6, false, 3, labels.disabled, 1, 480,
        [post, placed, partners, shown](const Surface& b, int row, int x, int y) {
          switch (row) {
            case 0:
              if (post) DrawCell(MainSheet, b, b, x + 19, y + 16, 80);
              else DrawCell(MainSheet, b, b, x + 4, y + 6, placed ? 75 : 76);
              break;
            case 1:
              DrawCell(UnitSheet, b, b, x - 4, y - 4, StillFigureCell(shown->kind));
              DrawCell(MainSheet, b, b, x + 18, y + 12, 81);
              break;
            case 2:
              DrawCell(MainSheet, b, b, x + 5, y + 16, 83);
              if (partners != 0) DrawCell(MainSheet, b, b, x + 461, y + 2, 82);
              break;
            case 3:
            // Rows 3 and 4 draw cells 77 and 78.
            case 4: DrawCell(MainSheet, b, b, x + 18, y + 13, 74 + row); break;
            default: DrawCell(SystemSheet, b, b, x + 4, y + 5, 5); break;
          }
          return 12;
        });
    if (chosen == -1) return -1;
    // chosen is 1-based; anything outside 1..6, such as a cancel, ends with 0.
    if (chosen < 1 || chosen > 6) return 0;
    // The mark is read again after each list, because an earlier pass may have changed it.
    const int mark = static_cast<int>(RankMarkOf(u));
    switch (chosen - 1) {
      case 0:
        // In row 0, a unit posted outside has its post and FlagLevelled cleared. A placed unit
        // goes back to reserve. Otherwise the unit is left in r.placing for the roster to place.
        if (post) {
          PlayEffect(5);
          u.flags &= ~FlagLevelled;
          u.post = 0;
          RecountDungeon();
        } else if (placed) {
          PlayEffect(20);
          PlayEffect(38);
          ResetMonsterForReserve(u, true);
          RecountDungeon();
        } else {
          r.placing = u.id;
        }
        return 0;
      case 1: {
        DimmedRoster(144, 96, 40, 0.4f);
        DrawUnitDetail(FrameSurface, u, false, false);
        if (WaitOverFrame() == -1) return -1;
        rebuild = false;
        break;
      }
      case 2:
        // r.pairing records this monster as the first parent, so the next MonsterChosen call goes
        // on to Pairing.
        if (partners != 0) {
          r.pairing = u.id;
          Panels().pairing = true;
          PlayEffect(6);
          PlaySoundFile("DATA\\daisu.ogg");
          return 0;
        }
        PlaySoundFile("DATA\\mg_def.ogg");
        if (Say(0, 0, GetText(GameText, 359), kButtonsOk, kBackdropFadeDark, 3) == -1) return -1;
        PlayEffect(19);
        rebuild = false;
        break;
      case 3:
      case 4: {
        // Row 4 (chosen 4) gives want 1, and row 5 (chosen 5) gives want 2.
        const int want = chosen - 3;  // 1 the first mark, 2 the second
        // A held mark is taken first. Picking the same mark again only removes it, while picking
        // the other one swaps it: mark 1 with row 5 runs TakeMark and then GiveMark(u, 2). The
        // loop then rebuilds the labels.
        if (mark != 0) {
          PlayEffect(5);
          if (want == 1) PlayEffect(20);
          TakeMark(u);
          if (mark == want) break;
        }
        PlayEffect(20);
        if (want == 1) PlayEffect(68);
        PlayEffect(67);
        GiveMark(u, want);
        break;
      }
      default: {
        StartScreenShake(kDismissShakeFrames);
        PlayEffect(6);
        PlayEffect(25);
        char text[kLabelSize];
        FormatText(text, sizeof text, GetText(GameText, 351), KindName(u.kind));
        const int answer = Say(0, -20, text, kButtonsOkCancel, kBackdropFadeDark, 3);
        if (answer == -1) return -1;
        if (answer == 0) {
          PlaySoundFile("DATA\\death.ogg");
          RemoveMonster(u);
          BuildRoster(true);
          GameState& s = State();
          // Dismissal adds one Essence, capped at 9999 before the narrowing cast.
          s.Essence = static_cast<int16_t>(std::min(9999, s.Essence + 1));
          Run().CounterFlash[2] = {30, 0, 0x6F43};
          RecountDungeon();
        }
        return 0;
      }
    }
  }
}
}  // namespace

// Each row nests entry 196 + type (with the amount) inside entry 195 alongside entry 216 + type;
// type 1 uses entries 197 and 217. A result outside 1..2 recomposes the roster and counts as
// declined.
int ShowTrainingOffer(Unit& u) {
  TrainingChoice offers[2];
  TrainingOffer(u, offers);
  DimmedRoster(96, 40, 120, 0.5f);
  DrawFittedTextPanel(FrameSurface, 168, -180, GetText(GameText, 194), 1, 0x7FC2);
  DrawMonsterPanels(u);
  char text[2][kLabelSize];
  const char* rows[2];
  for (int k = 0; k < 2; ++k) {
    char what[kLabelSize];
    FormatText(what, sizeof what, GetText(GameText, 196 + offers[k].type), offers[k].amount);
    FormatText(text[k], kLabelSize, GetText(GameText, 195), what, GetText(GameText, 216 + offers[k].type));
    rows[k] = text[k];
  }
  PlayEffect(25);
  PlayEffect(6);
  const int chosen = ShowChoiceList(168, -70, rows, 2, false, 3, 0, 1, 0);
  if (chosen == -1) return -1;
  if (chosen < 1 || chosen > 2) {
    ComposeRoster();
    return 1;
  }
  PlayEffect(26);
  PlaySoundFile("DATA\\aube.ogg");
  // The result is 1-based, so chosen - 1 picks the offer.
  ApplyTraining(u, offers[chosen - 1]);
  return 0;
}

int MonsterChosen(Unit& u) {
  // Trainings repeat while CanTrain holds. A decline ends the whole pick with 0 and a closed
  // window with -1, so hatching and commands wait for the next pick.
  while (CanTrain(u)) {
    const int r = ShowTrainingOffer(u);
    if (r != 0) return r == -1 ? -1 : 0;
    ComposeRoster();
  }
  if (HatchReady(u) && Hatching(u) == -1) return -1;
  RosterState& r = Roster();
  if (r.pairing == 0) return CommandList(u);
  Unit& p = UnitById(r.pairing);
  // Picking the first parent again, or a pair with no result kind, gives t 0; effect 18 plays and
  // pairing mode stays active.
  const int t = &p == &u ? 0 : BreedResultFor(p, u);
  if (t == 0) {
    PlayEffect(18);
    return 0;
  }
  return Pairing(p, u, t);
}
