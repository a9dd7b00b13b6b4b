/*
 * Plays the rank celebrations. Each one runs under a GuideBusy guard and shows sounds and notices,
 * and the tier 3 and rank 1 paths end on the score screen. RunRankEvent chooses by tier first and
 * by rank only after that. It plays the done sound only after a run that did not close the window.
 */
#include "ui/rank_events.h"

#include <cstring>

#include "dungeon/content_names.h"
#include "dungeon/game_state.h"
#include "render/area.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/sound.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/hints.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/score_screen.h"

namespace {
constexpr int kGuideSound = 25, kDoneSound = 3;
constexpr int kMightiestKind = 41;
constexpr int kRankOneWorth = 60;

// The status panel stands out: the play area softened, the rest darkened,
// the play area darker still.
void DrawRankBackdrop() {
  SoftenRect(FrameSurface, 0, 60, kScreenWidth, 480);
  DarkenOutside(FrameSurface, {4, 3, 396, 53}, 4);
  RemapRect(FrameSurface, 0, 60, kScreenWidth, 480, DarkenTable(5));
}

// The second notice is shown over the guide screen, with the status panel brought forward and a
// pointing hand. CounterFlash is zeroed first so no counter flashes under it.
int TopTwoThousand() {
  PlayEffect(kGuideSound);
  PlaySoundFile("DATA\\ca_hv.ogg");
  char text[512];
  FormatText(text, sizeof text, GetText(GameText, 393), 2000);
  if (ShowNotice(text, 0, 0, 600) == -1) return -1;
  PlayEffect(kGuideSound);
  std::memset(Run().CounterFlash, 0, sizeof Run().CounterFlash);
  DrawGuideScreen();
  DrawRankBackdrop();
  DrawHand(180, 60);
  return GuideNotice(394, -80, -140, 600);
}

int TopThousand() {
  PlayEffect(kGuideSound);
  PlaySoundFile("DATA\\ca_hv.ogg");
  if (GuideNotice(395, 0, 0, 800) == -1) return -1;
  return ShowScoreScreen();
}

int RankOne() {
  // Music is toggled around the announcement and toggled again before the score screen. A closed
  // window returns before the second toggle.
  ToggleMusicIfLoaded();
  PlayEffect(kGuideSound);
  PlaySoundFile("DATA\\aube.ogg");
  PlaySoundFile("DATA\\ca_hv.ogg");
  char text[512];
  FormatText(text, sizeof text, GetText(GameText, 396), kRankOneWorth, KindName(kMightiestKind));
  DarkenSurface(FrameSurface, 3);
  if (ShowNotice(text, 0, 0, 1500) == -1) return -1;
  ToggleMusicIfLoaded();
  return ShowScoreScreen();
}
}  // namespace

int RunRankEvent(int tier, int rank) {
  const GuideBusy busy;
  int r = 0;
  if (tier == 1) r = TopTwoThousand();
  else if (tier == 3) r = TopThousand();
  else if (rank == 1) r = RankOne();
  else return 0;
  if (r == -1) return -1;
  PlayEffect(kDoneSound);
  return 0;
}
