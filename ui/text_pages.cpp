#include "ui/text_pages.h"

#include <memory>
#include <new>

#include "render/renderer.h"
#include "resources/error_flags.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "text/text_layout.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

int ShowTextPages(const TextTable& pages, int first, int last) {
  const RunningScreen running("pages");
  // Each page is composed in a picture of its own: the scene buffer holds the
  // dungeon screen's cached background, which must come back as it was.
  std::unique_ptr<Pixel[]> pixels(new (std::nothrow) Pixel[kScreenWidth * kScreenHeight]);
  if (!pixels) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  const Surface page{pixels.get(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * int(sizeof(Pixel))};
  for (int n = first; n <= last; ++n) {
    CopyScreen(page, BackdropBuffer);
    DrawTiledPanel(page, 130, 30, 700, 480);
    TextFont& font = TextFonts[1];
    ResetTextColour(font);
    DrawTextWrapped(font, page, page, 146, 46, 674, GetText(pages, n), 20);
    PlayEffect(9);
    if (Dissolve3x3(FrameSurface, page, 25) == -1) return -1;
    PlayEffect(19);
    if (WaitForClick(page) == -1) return -1;
    PlayEffect(3);
  }
  PlayEffect(5);
  return 0;
}
