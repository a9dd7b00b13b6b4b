/*
 * Shows the gift egg's card above a message panel over the dimmed dungeon screen, which is drawn
 * without rebuilding its background.
 */
#include "ui/gift_egg.h"

#include "render/renderer.h"
#include "resources/sound.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/unit_panels.h"

namespace {
// The card above the message, its name tag clear of the status panel.
constexpr int kCardX = (kScreenWidth - kCardWidth) / 2, kCardY = 130;
constexpr int kMessageDy = 60;
}  // namespace

int ShowGiftEgg(const Unit& egg) {
  DrawDungeonScreen(FrameSurface, false, false);
  DimDungeonView(FrameSurface);
  DrawUnitCard(FrameSurface, kCardX, kCardY, egg.id, 0, true);
  PlayEffect(25);
  const int r = ShowMessage(0, kMessageDy, GetText(GameText, kGiftEggMessage), kButtonsOk, kBackdropAsIs, 3, 1,
                            kMessageBarYellow, kMessageBandYellow);
  // Only a closed window is passed on, and any button chosen gives 0.
  return r == -1 ? -1 : 0;
}
