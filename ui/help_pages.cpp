/*
 * Loops a topic list over the softened dungeon screen and shows each chosen topic's range of text
 * pages, until the list is left. The help music plays meanwhile, and the dungeon music is chosen
 * again afterwards.
 */
#include "ui/help_pages.h"

#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/sound.h"
#include "text/text_table.h"
#include "ui/choice_list.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/text_pages.h"

namespace {
constexpr int kHelpMusic = 4;
constexpr int kTopicCount = 5;
constexpr int kTopicLabels[kTopicCount] = {334, 335, 336, 403, 490};
// The first and last page of each topic.
constexpr int kTopicPages[kTopicCount][2] = {{337, 338}, {339, 340}, {341, 341}, {404, 404}, {491, 491}};

void DrawSoftenedScreen(const Surface& s) {
  DrawDungeonScreen(s, false, false);
  SoftenRect(s, 0, 0, kScreenWidth, kScreenHeight);
}
}  // namespace

int OpenHelpPages() {
  StartMusic(kHelpMusic);
  for (;;) {
    PlayEffect(21);
    DrawSoftenedScreen(FrameSurface);
    const char* labels[kTopicCount];
    for (int i = 0; i < kTopicCount; ++i) labels[i] = GetText(GameText, kTopicLabels[i]);
    const int topic = ShowChoiceList(0, -30, labels, kTopicCount, false, -1, 0, 0, 0);
    if (topic == -1) return -1;
    // Any result outside the topics leaves the list. Only -1 returns at once, and it skips the
    // music change.
    if (topic < 1 || topic > kTopicCount) break;
    DrawSoftenedScreen(BackdropBuffer);
    if (ShowTextPages(GameText, kTopicPages[topic - 1][0], kTopicPages[topic - 1][1]) == -1) return -1;
  }
  SelectDungeonMusic();
  return 0;
}
