/*
 * Paints one full-screen dungeon layer: a masonry background, an iron frame around kMapView, the
 * status panel and top buttons, then either the battle decorations or the floor list, party list
 * and tool buttons. It clears the map view last. Every label goes through Caption, so drawing must
 * happen inside a CaptionLanguage scope or the labels read "?id". A text failure stops drawing at
 * once and leaves the canvas half drawn.
 */
#include "tools/databuild/art/dungeon_layer.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/art/art_hash.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/icons.h"

using namespace art;

namespace {

constexpr Rgb kStoneTop{52, 48, 54};
constexpr Rgb kStoneBottom{30, 28, 34};
constexpr Rgb kFaceTop{84, 76, 74};
constexpr Rgb kFaceBottom{44, 40, 44};
constexpr Rgb kBattleTop{92, 44, 38};
constexpr Rgb kBattleBottom{44, 20, 22};

const TextStyle kCaption{SystemFont::kSerifBold, 15, kParchment, {214, 176, 110}, 1.0f, kInk, 1, 1.0f};
const TextStyle kSmall{SystemFont::kSansCondensedBold, 12, kParchment, {206, 174, 120}, 1.0f, kInk, 0, 1.0f};
const TextStyle kFloorName{SystemFont::kSerifBold, 17, kGoldLight, kGold, 1.0f, kInk, 1, 1.0f};
const TextStyle kBigMark{SystemFont::kSerifBold, 34, kGoldLight, kGold, 1.5f, kInk, 2, 1.0f};

// Masonry: rows of blocks with mortar lines, textured, lit from the top left.
void Masonry(Canvas& c) {
  c.VerticalGradient(0, 0, c.width(), c.height(), kStoneTop, kStoneBottom);
  // Noise comes after the gradient so it varies the stone's brightness, not its colour ramp.
  c.Texture(0, 0, c.width(), c.height(), 0.28f, 22.0f, 7);
  const int rowH = 27;
  // Rows are 27 px tall. Block joints are 58 px apart and shifted 29 px on odd rows, so each joint
  // sits above the middle of the block below.
  for (int row = 0; row * rowH < c.height(); ++row) {
    const int y = row * rowH;
    // A dark mortar line with a faint light line just below it (and to its right for the joints)
    // reads as a groove lit from the top left.
    c.FillRect(0, y, c.width(), 1, {10, 8, 12}, 0.6f);
    c.FillRect(0, y + 1, c.width(), 1, {120, 110, 110}, 0.18f);
    const int offset = (row % 2) * 29;
    for (int x = offset; x < c.width(); x += 58) {
      c.FillRect(x, y, 1, rowH, {10, 8, 12}, 0.5f);
      c.FillRect(x + 1, y, 1, rowH, {120, 110, 110}, 0.14f);
      // Each block a little lighter or darker than its neighbours.
      const float shade = 0.08f * ArtNoise(static_cast<uint32_t>(x), static_cast<uint32_t>(row), 3);
      // A positive shade lightens the block with warm light and a negative one darkens it with
      // black, both at coverage |shade|. The fill starts 2 px in from the mortar.
      c.FillRect(x + 2, y + 2, 56, rowH - 2, shade > 0 ? Rgb{255, 230, 190} : Rgb{0, 0, 0}, std::fabs(shade));
    }
  }
  // Warm torchlight from the top left, falling off across the screen.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Torch glow centred on (120, 40) falls linearly to nothing 700 px away; at (820, 40) its
      // coverage is 0.
      const float d = std::sqrt(static_cast<float>((x - 120) * (x - 120) + (y - 40) * (y - 40)));
      c.Blend(x, y, {255, 150, 60}, 0.10f * std::max(0.0f, 1.0f - d / 700.0f));
      // Horizontal distance counts half, so the dark vignette is a wide ellipse around (480, 270).
      // It starts at e = 160 and reaches 0.25 coverage at e = 560. At the corner (0, 0), e ≈ 361,
      // giving 0.25 × 0.50 ≈ 0.13.
      const float e = std::sqrt(static_cast<float>((x - 480) * (x - 480)) / 4 + static_cast<float>((y - 270) * (y - 270)));
      c.Blend(x, y, {0, 0, 0}, 0.25f * std::clamp(e / 400.0f - 0.4f, 0.0f, 1.0f));
    }
}

// An iron band with a gold edge around the map view; it keeps out of the view.
void MapFrame(Canvas& c) {
  const Rect v = kMapView;
  // Every layer starts 4 px outside the view, so nothing drawn here covers the view. The innermost
  // outline, 1 px out, is nearly black.
  c.Shadow(v.x - 4, v.y - 4, v.width + 8, v.height + 8, 6, 0.5f);
  c.FillRect(v.x - 4, v.y - 4, v.width + 8, v.height + 8, kIronDark);
  c.Outline(v.x - 4, v.y - 4, v.width + 8, v.height + 8, kGoldDark);
  c.Outline(v.x - 3, v.y - 3, v.width + 6, v.height + 6, kGold);
  c.Outline(v.x - 2, v.y - 2, v.width + 4, v.height + 4, {16, 14, 16});
  c.Outline(v.x - 1, v.y - 1, v.width + 2, v.height + 2, {8, 6, 8});
  // Rivets at the corners, on the stone just outside the band.
  for (int cx : {v.x - 8, v.x + v.width + 7})
    for (int cy : {v.y - 8, v.y + v.height + 7}) {
      // The right and bottom rivets sit at x + width + 7 because the view's last pixel is x +
      // width − 1. That puts all four rivets 8 px from the view's edge pixels; with kMapView the
      // centres are x 180 and 771, y 58 and 473.
      c.FillEllipse(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, 3.5f, 3.5f, kGoldDark);
      c.FillEllipse(static_cast<float>(cx), static_cast<float>(cy), 2.2f, 2.2f, kGoldLight);
    }
}

void Button(Canvas& c, Rect r, bool battle = false) {
  c.Shadow(r.x, r.y, r.width, r.height, 4, 0.45f);
  // In battle the face and body use the red colours; the trim stays dark gold.
  c.Plate(r.x, r.y, r.width, r.height, battle ? kBattleTop : kFaceTop, battle ? kBattleBottom : kFaceBottom, kGoldDark);
}

bool Label(Canvas& c, const std::string& text, int x, int y, Align align, const TextStyle& style,
             std::string& error) {
  return DrawText(c, text, x, y, align, style, error);
}

bool StatusPanel(Canvas& c, std::string& error) {
  Button(c, {3, 4, 398, 53});
  // Renown and treasure worth on the left, funds and essence on the right.
  IconStar(c, 20, 19, 16, kGold);
  IconChest(c, 20, 43, 17);
  if (!Label(c, Caption("status.renown"), 31, 24, Align::kLeft, kSmall, error) ||
      !Label(c, Caption("status.treasure"), 31, 48, Align::kLeft, kSmall, error))
    return false;
  // Empty sunken wells are left for the numbers the game prints.
  c.Well(94, 8, 60, 19);
  c.Well(94, 33, 60, 19);
  c.FillRect(160, 8, 1, 44, kGoldDark, 0.7f);
  IconCoins(c, 190, 22, 22);
  IconCrystal(c, 314, 22, 22);
  if (!Label(c, Caption("status.funds"), 190, 49, Align::kCentre, kSmall, error) ||
      !Label(c, Caption("status.essence"), 314, 49, Align::kCentre, kSmall, error))
    return false;
  c.Well(219, 16, 54, 29);
  c.Well(342, 16, 54, 29);
  return true;
}

bool TopButtons(Canvas& c, bool battle, std::string& error) {
  if (!battle) {
    Button(c, {420, 1, 118, 58});
    IconArrow(c, 452, 30, 30, true);
    // Returning on the first failed label keeps the first error message.
    if (!Label(c, Caption("button.up"), 500, 36, Align::kCentre, kCaption, error)) return false;
  } else {
    Button(c, {420, 1, 118, 58}, true);
    IconSwords(c, 479, 30, 40);
  }
  // Speed button: a clock on the left, a plain read-out, the approach lane below.
  Button(c, {552, 14, 200, 46});
  IconClock(c, 584, 25, 20);
  c.VerticalGradient(614, 16, 100, 20, {30, 28, 32}, {44, 40, 44});
  c.Bevel(614, 16, 100, 20, -1, 0.7f);
  if (battle) {
    // Both lanes end at x = 745. The battle lane starts at 559, and the normal one starts at 538
    // so its textured road runs under the speed button's edge; the outline marks the 559 edge in
    // both.
    c.VerticalGradient(559, 37, 186, 20, {70, 30, 26}, {40, 16, 16});
    for (int x = 566; x < 745; x += 24) IconSwords(c, static_cast<float>(x), 47, 11);
  } else {
    c.VerticalGradient(538, 37, 207, 20, {58, 50, 40}, {40, 34, 28});
    c.Texture(538, 37, 207, 20, 0.25f, 4.0f, 11);
    c.FillRect(538, 52, 207, 6, {24, 20, 16}, 0.6f);  // the rut the crawl tiles run along
  }
  c.Outline(559, 37, 186, 20, kInk, 0.6f);
  Button(c, {773, 3, 74, 58});
  Button(c, {867, 3, 74, 58});
  // The help button shows a large "?" with its caption below; the options button shows a gear.
  if (!Label(c, "?", 810, 34, Align::kCentre, kBigMark, error)) return false;
  IconGear(c, 904, 24, 28);
  return Label(c, Caption("button.help"), 810, 54, Align::kCentre, kSmall, error) &&
         Label(c, Caption("button.options"), 904, 54, Align::kCentre, kSmall, error);
}

bool FloorList(Canvas& c, std::string& error) {
  for (int k = 0; k < 6; ++k) {
    // Six 64 px rows on a 66 px pitch leave 2 px gaps. The last row spans 402 to 466, which is
    // also the bottom of kMapView.
    const int y = 72 + 66 * k;
    Button(c, {12, y, 172, 64});
    c.FillRect(66, y + 4, 114, 28, {80, 110, 150}, 0.16f);   // heroes' lane
    c.FillRect(66, y + 33, 114, 28, {160, 50, 40}, 0.16f);   // monsters' lane
    c.FillRect(66, y + 32, 114, 1, kInk, 0.5f);
    c.FillRect(64, y + 4, 1, 57, kGoldDark, 0.6f);
    if (!Label(c, "B" + std::to_string(k + 1), 38, y + 25, Align::kCentre, kFloorName, error)) return false;
    // Here y + 109 − 72 is y + 37: the well sits at 109 on the first row and moves down with each
    // row.
    c.Well(41, y + 109 - 72, 24, 16);
    IconSkull(c, 24, y + 46, 14);
  }
  return true;
}

bool PartyList(Canvas& c, std::string& error) {
  for (int k = 0; k < 6; ++k) {
    const int y = 72 + 66 * k;
    Button(c, {768, y, 180, 64});
    c.FillRect(772, y + 18, 94, 42, {0, 0, 0}, 0.25f);  // the members' grid
    if (!Label(c, "Lv", 872, y + 13, Align::kRight, kSmall, error) ||
        !Label(c, "B", 920, y + 13, Align::kRight, kSmall, error))
      return false;
    IconHeart(c, 885, static_cast<float>(y + 28), 11);
    IconStar(c, 885, static_cast<float>(y + 50), 11, kGold);
    for (int g : {98, 120}) {
      // Here g − 72 places the two gauges at y + 26 and y + 48. Each gauge is an ink box with a
      // dark 48 × 5 inner bar inset by 1 px.
      c.FillRect(896, y + g - 72 - 1, 50, 7, kInk);
      c.FillRect(897, y + g - 72, 48, 5, {20, 16, 18});
    }
  }
  return true;
}

bool ToolButtons(Canvas& c, std::string& error) {
  struct Tool {
    Rect r;
    const char* caption;
    void (*icon)(Canvas&, float, float, float);
  };
  const Tool tools[] = {
      {{49, 473, 114, 64}, "button.monster", IconSkull},  {{171, 473, 114, 64}, "button.box", IconChest},
      {{293, 473, 114, 64}, "button.trap", IconSpikes},   {{708, 473, 114, 64}, "button.stairs", IconStairs},
      {{830, 473, 114, 64}, "button.dungeon", IconScroll},
  };
  for (const Tool& t : tools) {
    Button(c, t.r);
    // The label is centred at x + 57, the middle of the 114 px buttons, and the icon sits at x +
    // 30.
    t.icon(c, static_cast<float>(t.r.x + 30), static_cast<float>(t.r.y + 26), 34);
    if (!Label(c, Caption(t.caption), t.r.x + 57, t.r.y + 58, Align::kCentre, kCaption, error)) return false;
  }
  // The terrain button keeps its top-left corner plain for the fill marker.
  Button(c, {553, 473, 147, 64});
  // The pick goes at the right of the 147 px button, and the caption is centred at 610, so the
  // top-left corner stays clear.
  IconPick(c, 672, 500, 34);
  if (!Label(c, Caption("button.dig"), 610, 510, Align::kCentre, kCaption, error)) return false;
  Button(c, {420, 480, 118, 58});
  IconArrow(c, 452, 509, 30, false);
  return Label(c, Caption("button.down"), 500, 515, Align::kCentre, kCaption, error);
}

bool BattleDecor(Canvas& c, std::string& error) {
  // The floor list and tool buttons are inactive in battle: banners and arms.
  for (int k = 0; k < 6; ++k) {
    // These are the same rectangles as the floor list, so the battle banners cover exactly the
    // buttons of the normal layer.
    const Rect r{12, 72 + 66 * k, 172, 64};
    Button(c, r, true);
    IconSwords(c, 98, static_cast<float>(r.y + 32), 40);
  }
  Button(c, {420, 480, 118, 58}, true);
  IconSwords(c, 479, 509, 40);
  for (Rect r : {Rect{49, 473, 114, 64}, Rect{171, 473, 114, 64}, Rect{293, 473, 114, 64}, Rect{553, 473, 147, 64},
                 Rect{708, 473, 114, 64}, Rect{830, 473, 114, 64}}) {
    Button(c, r, true);
    IconSkull(c, static_cast<float>(r.x + r.width / 2), static_cast<float>(r.y + 32), 34);
  }
  // Four read-outs in the right column: caption, then a well for the number.
  Button(c, {768, 72, 180, 394}, true);
  const char* captions[] = {"battle.hero-force", "battle.monster-force", "battle.stage", "battle.best-stage"};
  for (int i = 0; i < 4; ++i) {
    // Read-outs are 93 px apart. Each caption's baseline sits 5 px above its 26 px well.
    const int top = 117 + 93 * i;
    if (!Label(c, Caption(captions[i]), 861, top - 9, Align::kCentre, kCaption, error)) return false;
    c.Well(799, top - 4, 124, 26);
  }
  return true;
}

}  // namespace

bool DrawDungeonLayer(Canvas& c, bool battle, std::string& error) {
  Masonry(c);
  MapFrame(c);
  if (!StatusPanel(c, error) || !TopButtons(c, battle, error)) return false;
  // The conditional operator binds more loosely than ||, so in the normal layer all three of
  // FloorList, PartyList and ToolButtons are drawn, stopping at the first failure.
  if (battle ? !BattleDecor(c, error) : !FloorList(c, error) || !PartyList(c, error) || !ToolButtons(c, error))
    return false;
  // Clearing comes last, so shadows, the vignette and the torchlight that spread into the view are
  // removed and the view stays fully transparent.
  c.Clear(kMapView.x, kMapView.y, kMapView.width, kMapView.height);
  return true;
}
