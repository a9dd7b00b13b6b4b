// dhqr-tool widgets: the shared screen pieces drawn with the game's data into
// PNG pictures for review: panels, highlights and focus, cursor shapes, every
// dialog kind in both languages, and frames of every transition.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "render/area.h"
#include "render/colour.h"
#include "render/image_load.h"
#include "render/png_io.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

#include "shell/mouse_cursor.h"
#include "text/font.h"
#include "text/text_table.h"
#include "tools/dhqr/command.h"
#include "ui/choice_list.h"
#include "ui/focus_grid.h"
#include "ui/highlights.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/picture_wait.h"
#include "ui/presentation.h"
#include "ui/text_pages.h"
#include "ui/transitions.h"

namespace {

// Pictures are cropped from whole-screen buffers and written into dir. written counts every
// picture tried, and failed records whether any write went wrong.
struct Gallery {
  std::filesystem::path dir;
  HeadlessKit* kit;
  int written = 0;
  bool failed = false;

  void Write(const std::string& name, const uint16_t* pixels, const Rect& area) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(area.width) * area.height * 3);
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        // The buffer's stride is kScreenWidth, so pixels must hold a whole screen whatever the
        // area.
        const uint16_t p = pixels[static_cast<size_t>(y) * kScreenWidth + x];
        rgb.insert(rgb.end(), {static_cast<uint8_t>(red8(p)), static_cast<uint8_t>(green8(p)),
                               static_cast<uint8_t>(blue8(p))});
      }
    std::string error;
    if (WritePng((dir / (name + ".png")).string(), area.width, area.height, rgb.data(), 3, error) != 0) {
      DhqrFail("%s", error.c_str());
      failed = true;
    }
    // Counted even on failure, so the summary line gives the number of pictures tried.
    ++written;
  }
  void WriteFrame(const std::string& name, const Rect& area = {0, 0, kScreenWidth, kScreenHeight}) {
    Write(name, FrameSurface.pixels, area);
  }
  // Keeps the picture presented as frame n under `name`.
  void ShotAt(int frame, const std::string& name, const Rect& area = {0, 0, kScreenWidth, kScreenHeight}) {
    // The callback runs when the kit presents that frame, so name and area are copied into it.
    // `this` is kept as a pointer, so the Gallery must outlive the run.
    kit->AtFrame(frame, [this, name, area](HeadlessKit& k) { Write(name, k.LastFrame().data(), area); });
  }
  // A one-frame tap: the key goes down at frame and up at the next frame.
  void KeyAt(int frame, int key) {
    kit->AtFrame(frame, [key](HeadlessKit& k) { k.SetKey(key, true); });
    kit->AtFrame(frame + 1, [key](HeadlessKit& k) { k.SetKey(key, false); });
  }
};

// A stand-in for a screen behind the dialogs: bands of colour with a grid.
void PaintBackdrop(const Surface& s) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Three 4-bit fields at bits 11, 6 and 1, taken from x/40, y/30 and (x+y)/60. At (85, 35)
      // they are 2, 1 and 2, giving 0x1044. Lines every 80 columns and every 60 rows use 0x4210
      // instead.
      Pixel p = static_cast<Pixel>(((x / 40) & 15) << 11 | ((y / 30) & 15) << 6 | (((x + y) / 60) & 15) << 1);
      if (x % 80 == 0 || y % 60 == 0) p = 0x4210;
      s.pixels[static_cast<size_t>(y) * s.width + x] = p;
    }
}

// Resets the frame state between pictures, so each starts from the same clock.
void Fresh(HeadlessKit& kit) {
  // Input state is cleared in both the game and the kit, with the mouse at (900, 500). The cursor
  // is hidden and the frame period is reset to the game's.
  ClearInput();
  ClearClickFlashes();
  Input = {};
  Input.mouseX = 900, Input.mouseY = 500;
  kit.SetMouse(900, 500);
  kit.SetMouseButtons(0);
  ScreenFlags = kScreenCursorHidden;
  CursorShape = kCursorArrow;
  FramePeriodUs = kGameFramePeriodUs;
  PaintBackdrop(FrameSurface);
}

void DrawPanels(Gallery& g) {
  DrawFramedPanel(FrameSurface, 20, 20, 300, 120, 0x2C9F, 0x0001, true);
  DrawTiledPanel(FrameSurface, 340, 20, 300, 180);
  DrawBanner(FrameSurface, GetText(GameText, 315));
  DrawCaption(180, 160, GetText(GameText, 301));
  DrawFittedTextPanel(FrameSurface, -250, 160, GetText(GameText, 305), 1, 0x7B26);
  DrawTextPanel(FrameSurface, 250, 160, 300, 60, "DrawTextPanel\n300 x 60", 0, 0x7D82, 0x1041);
  g.WriteFrame("panels");
  // Each effect is drawn over a freshly painted backdrop, so every picture shows one effect alone.
  PaintBackdrop(FrameSurface);
  DimDungeonView(FrameSurface);
  g.WriteFrame("dim_dungeon_view");
  PaintBackdrop(FrameSurface);
  DarkenOutside(FrameSurface, Rect{300, 150, 360, 240}, 3);
  g.WriteFrame("darken_outside");
}

void DrawHighlights(Gallery& g) {
  // Nine spots: three painters, each drawn in states 2 to 4.
  HotSpot spots[9];
  const HotSpotPainter painters[3] = {DrawStandardHighlight, DrawRowHighlight, DrawExtraButtonHighlight};
  const int widths[3] = {140, 460, 240}, heights[3] = {40, 54, 58};
  int y = 20;
  for (int kind = 0; kind < 3; ++kind) {
    for (int state = 2; state <= 4; ++state) {
      // x is 20 + ((state-2)*(width+20)) % 900, so the 140-wide kind sits at 20, 180 and 340. The
      // 460-wide row kind is then moved to x 20 and stacked 60 apart.
      HotSpot& s = spots[kind * 3 + state - 2];
      s = {static_cast<uint8_t>(state), 20 + (state - 2) * (widths[kind] + 20) % 900, y, widths[kind], heights[kind],
           painters[kind], 0};
      if (kind == 1) s.x = 20, s.y = y + (state - 2) * 60;
      FillRect(FrameSurface, FrameSurface, s.x, s.y, s.w, s.h, 0x18C6);
      s.draw(FrameSurface, s, 6);
    }
    // Rows advance 80 pixels, or 190 after the stacked row kind.
    y += kind == 1 ? 190 : 80;
  }
  FocusGrid grid;
  // One focus cell points at a local spot. It is drawn only when the grid resets, and the pointer
  // is used only inside this block.
  if (ResetFocus(grid, 1, 1) == 0) {
    HotSpot focused = {kHotSpotNormal, 620, 360, 200, 50, nullptr, 0};
    FillRect(FrameSurface, FrameSurface, focused.x, focused.y, focused.w, focused.h, 0x18C6);
    grid.cells[0] = &focused;
    grid.index = 0;
    DrawFocus(grid, 0.2f, FrameSurface);
  }
  g.WriteFrame("highlights");
}

void DrawCursors(Gallery& g) {
  // Flag 0 lets the cursor draw; Fresh had hidden it.
  ScreenFlags = 0;
  const int shapes[] = {1, 11, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  int i = 0;
  for (bool ctrl : {false, true}) {
    InputHeld = ctrl ? uint32_t{kInputCtrl} : 0u;
    for (int shape : shapes) {
      CursorShape = shape;
      Input.mouseX = 120 + (i % 8) * 110;
      Input.mouseY = 110 + (i / 8) * 75;
      DrawMouseCursor();
      ++i;
    }
    // Rounds i up to a multiple of 8, so after 23 shapes the Ctrl pass starts at 24, on a new row
    // of eight.
    i = (i + 7) / 8 * 8;
  }
  InputHeld = 0;
  for (int frame = 0; frame < 8; ++frame) {  // the arrow's eight frames
    // Animation ticks 0, 3, ..., 21 are used for the eight frames.
    AnimTicks = static_cast<uint32_t>(frame * 3);
    CursorShape = kCursorArrow;
    Input.mouseX = 120 + frame * 110, Input.mouseY = 520;
    DrawMouseCursor();
  }
  for (int t = 5; t >= 1; --t) {
    // Slot 0 is refilled and drawn once per stage, t from 5 down to 1, at x 600, 670, ... 880, so
    // all stages land in one picture.
    ClickFlashes[0] = {static_cast<int16_t>(600 + (5 - t) * 70), 20, static_cast<uint8_t>(t), 0};
    DrawClickFlashes();
  }
  ScreenFlags = kScreenCursorHidden;
  g.WriteFrame("cursors");
}

// Each dialog runs its own frame loop until a key closes it. Its shot and closing key are
// therefore scheduled on the kit first, counted from the frames presented so far.
void RunDialogs(Gallery& g, HeadlessKit& kit, const char* lang) {
  const std::string suffix = std::string("_") + lang;
  const char* names[4] = {"ok", "ok_cancel", "yes_no", "unknown"};
  for (int set = 0; set < 4; ++set) {
    Fresh(kit);
    const int base = kit.FramesPresented();
    kit.SetMouse(400, 320);  // over the first button
    // The shot at base+6 comes one frame before Escape at base+7.
    g.ShotAt(base + 6, std::string("message_") + names[set] + suffix);
    g.KeyAt(base + 7, KitKeyEscape);
    (void)ShowMessage(0, 0, GetText(GameText, 10), set, set, 3, 1, kMessageBarYellow,
                      set == 2 ? kNoBand : kMessageBandYellow);
  }
  Fresh(kit);
  const char* labels[] = {GetText(GameText, 334), GetText(GameText, 335), GetText(GameText, 336)};
  int base = kit.FramesPresented();
  // Down at base+4 moves the choice before the shot at base+6.
  g.KeyAt(base + 4, KitKeyDown);
  g.ShotAt(base + 6, "choice" + suffix);
  g.KeyAt(base + 7, KitKeyEscape);
  (void)ShowChoiceList(0, 0, labels, 3, true, 4, 0b100, 1, 0);

  Fresh(kit);
  base = kit.FramesPresented();
  g.ShotAt(base + 12, "notice" + suffix);
  g.KeyAt(base + 13, KitKeyEnter);
  (void)ShowNotice(GetText(GameText, 307), 0, 0, 0);

  Fresh(kit);
  CopyScreen(BackdropBuffer, FrameSurface);
  base = kit.FramesPresented();
  g.ShotAt(base + 11, "text_page" + suffix);
  g.KeyAt(base + 12, KitKeyEnter);
  (void)ShowTextPages(GameText, 337, 337);
}

void RunPictureAndTransitions(Gallery& g, HeadlessKit& kit) {
  Fresh(kit);
  PaintBackdrop(SceneBuffer);
  PictureSurface = SceneBuffer;
  int base = kit.FramesPresented();
  g.ShotAt(base + 3, "picture_wait");
  g.KeyAt(base + 4, KitKeySpace);
  (void)RunPictureWait();

  // frames places the middle shot at base + frames/2: 15 for fade_to_white's 30.
  struct Transition {
    const char* name;
    int frames;
    std::function<int()> run;
  };
  const Transition transitions[] = {
      {"fade_to_black", 10, [] { return FadeToBlack(FrameSurface, 30); }},
      {"fade_to_white", 30, [] { return FadeToWhite(FrameSurface); }},
      {"wipe_reveal", 35, [] { return WipeReveal(FrameSurface); }},
      {"dissolve", 9, [] { return Dissolve3x3(FrameSurface, SceneBuffer, 25); }},
      {"blinds", 14, [] { return BlindsCrossFade(SceneBuffer, 0.6f, 30); }},
      {"block_reveal", 41, [] { return MirroredBlockReveal(FrameSurface, SceneBuffer); }},
  };
  for (const Transition& t : transitions) {
    Fresh(kit);
    FillRect(FrameSurface, FrameSurface, 0, 0, kScreenWidth, kScreenHeight, 0x0C63);
    // The new picture: the backdrop pattern, darker in the backdrop buffer.
    PaintBackdrop(SceneBuffer);
    CopyScreen(BackdropBuffer, SceneBuffer);
    base = kit.FramesPresented();
    g.ShotAt(base + 1, std::string("transition_") + t.name + "_first");
    g.ShotAt(base + t.frames / 2, std::string("transition_") + t.name + "_middle");
    // The last picture is the kit's latest frame, taken only when the transition returns 0.
    if (t.run() == 0) g.Write(std::string("transition_") + t.name + "_last", kit.LastFrame().data(),
                              {0, 0, kScreenWidth, kScreenHeight});
  }
}

int Run(int argc, char** argv) {
  // Accepts OUT_DIR alone (argc 2) or OUT_DIR --data DIR (argc 4). Any other count, or an argv[2]
  // that is not --data, gives the usage.
  if (argc < 2 || argc == 3 || argc > 4 || (argc == 4 && std::strcmp(argv[2], "--data") != 0)) return DhqrUsage();
  if (argc == 4) SetDataDirectory(argv[3]);
  // Shots and keys are scheduled on the headless kit's frames, so any other backend is refused.
  auto* kit = dynamic_cast<HeadlessKit*>(KitActiveBackend());
  if (!kit) return DhqrFail("widgets needs the headless kit");
  Gallery g{argv[1], kit};
  std::error_code ec;
  // The error_code overload does not throw, and an existing directory is not an error.
  std::filesystem::create_directories(g.dir, ec);
  if (ec) return DhqrFail("cannot make %s: %s", argv[1], ec.message().c_str());
  if (StartRenderer() != 0) return DhqrFail("cannot start the renderer");
  // The fonts and the three interface sheets must all load; the first failure stops the rest.
  if (LoadFonts() != 0 || LoadV12("DATA\\sys.v12", SystemSheet) != 0 || LoadV12("DATA\\curs.v12", CursorSheet) != 0 ||
      LoadV12("DATA\\mes_box.v12", MessageBoxSheet) != 0)
    return DhqrFail("cannot load the interface pictures from %s/dt", DataDirectory());
  PresentFlags = kPresentEndsFrame;
  // Language 0 is used for the panels, highlights, cursors and "en" dialogs; language 1 for the
  // "jp" dialogs and everything after them.
  LoadLanguage(0);
  Fresh(*kit);
  DrawPanels(g);
  Fresh(*kit);
  DrawHighlights(g);
  Fresh(*kit);
  DrawCursors(g);
  RunDialogs(g, *kit, "en");
  LoadLanguage(1);
  RunDialogs(g, *kit, "jp");
  RunPictureAndTransitions(g, *kit);
  std::printf("%d pictures in %s\n", g.written, argv[1]);
  // The count is printed even when a write failed; the exit status carries the failure.
  return g.failed ? kDhqrExitFailure : 0;
}

DhqrRegistrar reg({"widgets", "OUT_DIR [--data DIR]",
                   "panels, highlights, cursors, dialogs and transition frames drawn with the game's data, as PNGs",
                   Run});

}  // namespace
