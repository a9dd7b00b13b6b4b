#include "ui/text_pages.h"

#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "text/text_layout.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

int ShowTextPages(const TextTable& pages, int first, int last) {
  const RunningScreen running("pages");
  const Surface& scene = SceneBuffer;
  for (int page = first; page <= last; ++page) {
    CopyScreen(scene, BackdropBuffer);
    DrawTiledPanel(scene, 130, 30, 700, 480);
    TextFont& font = TextFonts[1];
    ResetTextColour(font);
    DrawTextWrapped(font, scene, scene, 146, 46, 674, GetText(pages, page), 20);
    PlayEffect(9);
    if (Dissolve3x3(FrameSurface, scene, 25) == -1) return -1;
    PlayEffect(19);
    if (WaitForClick() == -1) return -1;
    PlayEffect(3);
  }
  PlayEffect(5);
  return 0;
}
