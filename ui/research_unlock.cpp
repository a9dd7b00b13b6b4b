/*
 * Builds the unlock scene in BackdropBuffer as the dungeon darkened by table 3 with the item card
 * on top, then dissolves it onto the frame. It then plays a fanfare and shows a message naming the
 * item. Music is toggled before the scene and again only after the message closes without a -1.
 */
#include "ui/research_unlock.h"

#include "dungeon/content_names.h"
#include "render/area.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/item_cards.h"
#include "ui/message_dialog.h"
#include "ui/transitions.h"

int ShowResearchUnlock(int item) {
  ToggleMusicIfLoaded();
  PlayEffect(68);
  const Surface& b = BackdropBuffer;
  DrawDungeonScreen(b, false, false);
  RemapRect(b, b, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(3));
  DrawItemCard(b, 292, 54, item, false);
  if (Dissolve3x3(FrameSurface, b, 25) == -1) return -1;
  PlaySoundFile("DATA\\area_clear.ogg");
  char text[512];
  FormatText(text, sizeof text, GetText(GameText, 353), ItemName(item));
  if (ShowMessage(0, 30, text, kButtonsOk, kBackdropAsIs, 0, 1, kMessageBarYellow, kMessageBandYellow) == -1)
    return -1;
  ToggleMusicIfLoaded();
  return 0;
}
