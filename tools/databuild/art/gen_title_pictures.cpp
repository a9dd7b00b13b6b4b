// The plain pictures: "DATA\title01.vh" (the title with the game's name),
// "DATA\op.vh" (the opening picture) and "DATA\TR01.VH" (the tutorial's
// picture of a corridor dug from the entrance to a treasure box); the last two
// carry words and come in Japanese too.
#include <algorithm>
#include <cmath>

#include "render/image_encode.h"
#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/art_hash.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

// A warm glow of light around (cx, cy).
void Glow(Canvas& c, float cx, float cy, float radius, Rgb colour, float strength) {
  // Visits only the square around the centre, clipped to the canvas. Falloff is (1 - d)², so at
  // half the radius the blend is a quarter of strength, and at the edge it is zero.
  for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(c.height(), static_cast<int>(cy + radius)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min(c.width(), static_cast<int>(cx + radius));
         ++x) {
      const float d = std::hypot(x - cx, y - cy) / radius;
      if (d < 1) c.Blend(x, y, colour, strength * (1 - d) * (1 - d));
    }
}

// s scales the torch. The glow is centred one s above (x, y), the handle slants down to the left,
// and two nested ellipses form the flame's orange body and yellow core.
void Torch(Canvas& c, float x, float y, float s) {
  Glow(c, x, y - s, s * 9, {255, 150, 60}, 0.45f);
  c.Line(x, y, x - s * 0.3f, y + s * 2.2f, s * 0.5f, {70, 44, 26});
  c.FillRect(static_cast<int>(x - s * 0.6f), static_cast<int>(y - s * 0.1f), static_cast<int>(s * 1.2f),
             static_cast<int>(s * 0.4f) + 1, kIronDark);
  c.FillEllipse(x, y - s * 0.8f, s * 0.55f, s * 1.0f, {255, 120, 30});
  c.FillEllipse(x, y - s * 0.6f, s * 0.32f, s * 0.6f, {255, 220, 120});
}

// A corridor seen in perspective toward the vanishing point (vx, vy).
void Corridor(Canvas& c, float vx, float vy) {
  // The far opening spans vx ± iw across and vy - ih to vy + 0.6·ih down. Four quadrilaterals join
  // its corners to the canvas corners: the left wall, right wall, ceiling and floor, with the left
  // wall lit brighter than the right.
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.VerticalGradient(0, 0, c.width(), c.height(), {20, 18, 24}, {10, 8, 12});
  const float iw = 90, ih = 110;  // the far opening
  c.FillPolygon({{0, 0}, {vx - iw, vy - ih}, {vx - iw, vy + ih * 0.6f}, {0, h}}, {54, 48, 50});
  c.FillPolygon({{w, 0}, {vx + iw, vy - ih}, {vx + iw, vy + ih * 0.6f}, {w, h}}, {40, 36, 40});
  c.FillPolygon({{0, 0}, {w, 0}, {vx + iw, vy - ih}, {vx - iw, vy - ih}}, {30, 28, 32});
  c.FillPolygon({{0, h}, {w, h}, {vx + iw, vy + ih * 0.6f}, {vx - iw, vy + ih * 0.6f}}, {64, 54, 44});
  c.Texture(0, 0, c.width(), c.height(), 0.35f, 14.0f, 21);
  // Joints of the stone courses, converging on the vanishing point.
  for (int i = 1; i < 9; ++i) {
    const float t = i / 9.0f;
    c.Line(0, h * t, vx - iw, vy - ih + ih * 1.6f * t, 1.2f, {12, 10, 12}, 0.5f);
    c.Line(w, h * t, vx + iw, vy - ih + ih * 1.6f * t, 1.2f, {12, 10, 12}, 0.5f);
  }
  for (int i = 0; i < 7; ++i) {
    // t = 0.62^i shrinks geometrically, so frame i sits at fraction t of the way from the opening
    // out to the canvas edge. With vx = 480 and iw = 90, x0 is 0 for i = 0 and about 148 for i =
    // 1.
    const float t = std::pow(0.62f, static_cast<float>(i));
    const float x0 = vx - iw - (vx - iw) * t, x1 = vx + iw + (w - vx - iw) * t;
    const float y0 = vy - ih - (vy - ih) * t, y1 = vy + ih * 0.6f + (h - vy - ih * 0.6f) * t;
    c.Line(x0, y0, x0, y1, 1.5f, {12, 10, 12}, 0.6f);
    c.Line(x1, y0, x1, y1, 1.5f, {12, 10, 12}, 0.6f);
    c.Line(x0, y1, x1, y1, 1.0f, {20, 16, 12}, 0.5f);
  }
  // The dark opening is filled after the joint lines, which covers their ends.
  c.FillRect(static_cast<int>(vx - iw), static_cast<int>(vy - ih), static_cast<int>(2 * iw), static_cast<int>(ih * 1.6f),
             {4, 3, 6});
  Glow(c, vx, vy + ih * 0.3f, 160, {255, 170, 80}, 0.25f);
}

// d is the distance from the centre, normalised per axis: 1 at the middle of each edge and about
// 1.41 at the corners. Darkening starts at d = 0.6, so a corner receives about 0.81·strength.
void Vignette(Canvas& c, float strength) {
  const float cx = c.width() / 2.0f, cy = c.height() / 2.0f;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot((x - cx) / cx, (y - cy) / cy);
      c.Blend(x, y, {0, 0, 0}, strength * std::clamp(d - 0.6f, 0.0f, 1.0f));
    }
}

// Order matters. The glow over the name is drawn after the vignette, and the text is drawn last,
// so neither is darkened. The function returns false as soon as a text call fails.
bool DrawTitle(Canvas& c, std::string& error) {
  Corridor(c, 480, 300);
  Torch(c, 150, 230, 14);
  Torch(c, 810, 230, 14);
  // The box sits below the band of the start prompt (rows 346..378).
  IconChest(c, 480, 440, 84);
  Glow(c, 480, 430, 110, {255, 210, 110}, 0.3f);
  Vignette(c, 0.9f);
  const TextStyle name{SystemFont::kSerifBold, 92, {255, 240, 190}, {214, 150, 50}, 4.0f, {30, 12, 4}, 5, 1.0f};
  const TextStyle letters{SystemFont::kSerifBold, 40, {255, 236, 180}, {200, 140, 50}, 2.5f, {30, 12, 4}, 3, 1.0f};
  Glow(c, 480, 150, 330, {255, 140, 40}, 0.25f);
  return DrawText(c, "Dreadhallow", 480, 180, Align::kCentre, name, error) &&
         DrawText(c, "QR", 480, 240, Align::kCentre, letters, error);
}

bool DrawOpening(Canvas& c, std::string& error) {
  Corridor(c, 560, 250);
  Torch(c, 300, 200, 12);
  Vignette(c, 1.0f);
  // The keeper of the hollow waits in the dark at the end of the hall.
  IconSkull(c, 560, 250, 60);
  const TextStyle line{SystemFont::kSerifBold, 26, {240, 226, 196}, {190, 160, 110}, 1.5f, kInk, 2, 1.0f};
  return DrawText(c, Caption("opening.line"), 480, 90, Align::kCentre, line, error);
}

// The dug corridor from the entrance (left) to the treasure box (right),
// seen from above as on the map.
bool DrawTutorial(Canvas& c, std::string& error) {
  c.VerticalGradient(0, 0, c.width(), c.height(), {112, 84, 54}, {96, 70, 44});
  c.Texture(0, 0, c.width(), c.height(), 0.3f, 6.0f, 5);
  // Each segment is drawn first as a dark band 40 wide, shifted 6 down as a shadow, then as the
  // floor 32 wide on top.
  const std::vector<Point> path = {{40, 210}, {180, 210}, {240, 120}, {420, 110}, {470, 170}, {590, 170}};
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    c.Line(path[i].x, path[i].y + 6, path[i + 1].x, path[i + 1].y + 6, 40, {40, 28, 18});
  }
  for (size_t i = 0; i + 1 < path.size(); ++i)
    c.Line(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, 32, {160, 122, 80});
  // The discs have radius 20 and 16, half of each band's width, so they round off every bend and
  // end.
  for (const Point& p : path) {
    c.FillEllipse(p.x, p.y + 6, 20, 20, {40, 28, 18});
    c.FillEllipse(p.x, p.y, 16, 16, {160, 122, 80});
  }
  // Entrance stairs and the box, and the pick that dug the way.
  IconStairs(c, 40, 200, 40);
  IconChest(c, 596, 160, 44);
  IconPick(c, 330, 200, 50);
  // Gold dots are placed every 0.3 along each segment, starting at 0.1, to trace the route.
  for (size_t i = 0; i + 1 < path.size(); ++i)
    for (float t = 0.1f; t < 1.0f; t += 0.3f)
      c.FillEllipse(path[i].x + (path[i + 1].x - path[i].x) * t, path[i].y + (path[i + 1].y - path[i].y) * t, 2.5f,
                    2.5f, kGoldLight);
  // A gold border with an ink border one pixel inside it.
  c.Outline(0, 0, c.width(), c.height(), kGold);
  c.Outline(1, 1, c.width() - 2, c.height() - 2, kInk);
  const TextStyle label{SystemFont::kSansBold, 15, kParchment, {220, 196, 150}, 1.5f, kInk, 1, 1.0f};
  return DrawText(c, Caption("tutorial.entrance"), 40, 250, Align::kLeft, label, error) &&
         DrawText(c, Caption("tutorial.treasure"), 600, 210, Align::kRight, label, error);
}

// In English every picture is produced. Other languages produce only the captioned ones, each
// under the path that LanguagePicturePath gives for that language.
bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  struct Picture {
    const char* path;
    int width, height;
    bool (*draw)(Canvas&, std::string&);
    bool captioned;  // drawn in each language
  };
  const Picture pictures[] = {{"DATA\\title01.vh", kScreenWidth, kScreenHeight, DrawTitle, false},
                              {"DATA\\op.vh", kScreenWidth, kScreenHeight, DrawOpening, true},
                              {"DATA\\TR01.VH", 640, 270, DrawTutorial, true}};
  for (int language : kArtLanguages) {
    const CaptionLanguage captions(input.assets, language);
    for (const Picture& p : pictures) {
      if (language != kLanguageEnglish && !p.captioned) continue;
      Canvas canvas(p.width, p.height);
      if (!p.draw(canvas, error)) return false;
      RgbaPicture rgba = canvas.ToRgba();
      // Every fourth byte, starting at index 3, is alpha. It is forced to 255 so the converted
      // pixels are all opaque.
      for (size_t i = 3; i < rgba.rgba.size(); i += 4) rgba.rgba[i] = 255;
      const std::vector<Pixel> pixels = RgbaTo555(rgba);
      out.push_back({LanguagePicturePath(p.path, language), EncodeVH(p.width, p.height, pixels.data())});
    }
    // Caption problems are checked only after that language's pictures are encoded. On failure the
    // function returns false, even though out already holds them.
    if (!captions.ok(error)) return false;
  }
  return true;
}

// The fonts plus the caption source, the files these pictures read.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> inputs = ArtFontInputs();
  inputs.push_back(assets / kCaptionSource);
  return inputs;
}

const bool registered = RegisterGenerator({"title-pictures", 3, 0, Inputs, Make});

}  // namespace
