#include "tools/databuild/effects/effect_styles.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kC = kEffectCentre;

// The picture of a light style is stored where it is bright enough to see.
constexpr float kLightFloor = 0.1f;

EffectColour Mix(const EffectColour& a, const EffectColour& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// Rises quickly and falls to nothing by the last frame, so a run ends cleanly.
float Envelope(float p, float rise) {
  const float in = std::min(1.0f, p / std::max(rise, 1e-3f) + 0.15f);
  return in * std::pow(std::max(0.0f, 1.0f - p), 0.8f);
}

struct Frame {
  const EffectRecipe& r;
  int t;       // frame
  float p;     // 0 at the first frame, (frames - 1) / frames at the last
  EffectCanvas& canvas;
};

// Particles gather, flash and fade where a unit arrives.
void Sparkle(Frame f) {
  const float e = Envelope(f.p, 0.3f);
  for (int i = 0; i < 10; ++i) {
    const float angle = i * 2 * kPi / 10 + f.p * 2.5f;
    const float radius = f.r.size * (1.1f - f.p) * (0.7f + 0.3f * EffectNoise(f.r.first, i));
    const float x = kC + std::cos(angle) * radius;
    const float y = kC - 10 + std::sin(angle) * radius * 0.6f - f.p * 10;
    f.canvas.Star(x, y, 3.5f, f.r.accent, e);
  }
  f.canvas.Glow(kC, kC - 10, 6 + 8 * f.p, f.r.main, e * 0.8f);
}

// Dust clouds rolling out; already full in the first frames for short puffs.
void Dust(Frame f) {
  const float e = 1.2f * std::pow(1.0f - 0.8f * f.p, 1.3f);
  for (int i = 0; i < 7; ++i) {
    const float angle = i * 2 * kPi / 7 + EffectNoise(f.r.first, i) * 0.8f;
    const float out = f.r.size * (0.35f + 0.65f * std::sqrt(f.p + 0.08f));
    const float x = kC + std::cos(angle) * out;
    const float y = kC + std::sin(angle) * out * 0.5f - f.p * 6;
    f.canvas.Glow(x, y, 4 + 5 * f.p, Mix(f.r.main, f.r.accent, EffectNoise(i, 3)), e * 0.7f);
  }
  f.canvas.Glow(kC, kC, 6 + 4 * f.p, f.r.main, e * 0.5f);
}

// Sparks rising out of a square outline: something is being built.
void Build(Frame f) {
  const float e = Envelope(f.p, 0.2f);
  const float s = f.r.size;
  f.canvas.Streak(kC - s, kC - s * 0.5f, kC + s, kC - s * 0.5f, 0.8f, f.r.main, e * 0.6f);
  f.canvas.Streak(kC - s, kC + s * 0.5f, kC + s, kC + s * 0.5f, 0.8f, f.r.main, e * 0.6f);
  f.canvas.Streak(kC - s, kC - s * 0.5f, kC - s, kC + s * 0.5f, 0.8f, f.r.main, e * 0.6f);
  f.canvas.Streak(kC + s, kC - s * 0.5f, kC + s, kC + s * 0.5f, 0.8f, f.r.main, e * 0.6f);
  for (int i = 0; i < 9; ++i) {
    const float start = EffectNoise(f.r.first, i, 1);
    const float q = std::fmod(start + f.p * 1.2f, 1.0f);
    const float x = kC + (EffectNoise(f.r.first, i, 2) * 2 - 1) * s;
    const float y = kC + s * 0.4f - q * s * 1.6f;
    f.canvas.Star(x, y, 3.0f, f.r.accent, e * (1 - q));
  }
}

// Rock chips thrown out and falling back (solid).
void Chips(Frame f) {
  const float time = (f.t + 1) * 0.9f;
  for (int i = 0; i < 9; ++i) {
    const float angle = (i + EffectNoise(f.r.first, i)) * 2 * kPi / 9;
    const float speed = f.r.size * (0.12f + 0.1f * EffectNoise(i, 7));
    const float x = kC + std::cos(angle) * speed * time;
    const float y = kC + std::sin(angle) * speed * time * 0.5f - 7 * time + 1.3f * time * time;
    const float radius = (1.4f + EffectNoise(i, 9)) * (1 - 0.5f * f.p);
    f.canvas.Disc(x, y, radius, i % 2 ? f.r.main : f.r.accent);
  }
}

// A glowing orb with three sparks circling it (loops over its frames).
void Orb(Frame f) {
  f.canvas.Glow(kC, kC, f.r.size, f.r.main, 1.0f);
  f.canvas.Glow(kC, kC, f.r.size * 0.45f, f.r.accent, 1.0f);
  for (int i = 0; i < 3; ++i) {
    const float angle = (f.t / static_cast<float>(f.r.frames) + i / 3.0f) * 2 * kPi;
    f.canvas.Glow(kC + std::cos(angle) * f.r.size, kC + std::sin(angle) * f.r.size * 0.7f, 1.6f,
                  f.r.accent, 0.9f);
  }
}

// An arc swept across the facing direction (0 up, clockwise in steps of 45).
void Slash(Frame f, int facing) {
  const float dir = facing * kPi / 4;
  const float radius = f.r.size;
  const float head = -1.1f + 2.2f * (f.t + 1) / static_cast<float>(f.r.frames);
  const float tail = std::max(-1.1f, head - 1.3f);
  const float fade = f.t == f.r.frames - 1 ? 0.45f : 1.0f;
  constexpr int kSteps = 24;
  for (int i = 0; i < kSteps; ++i) {
    const float q = i / static_cast<float>(kSteps - 1);
    const float a = dir + tail + (head - tail) * q;
    const float x = kC + std::sin(a) * radius, y = kC - std::cos(a) * radius;
    f.canvas.Glow(x, y, 1.2f + 1.6f * q, Mix(f.r.main, f.r.accent, q), (0.25f + 0.75f * q) * fade);
  }
}

// A round burst of magic: a flash, a widening ring and flying sparks.
void Burst(Frame f) {
  const float e = Envelope(f.p, 0.15f);
  const float ring = f.r.size * (0.3f + 0.9f * std::sqrt(f.p));
  f.canvas.Glow(kC, kC, f.r.size * (0.5f + 0.3f * f.p), f.r.main, e * (1.3f - f.p));
  constexpr int kSteps = 40;
  for (int i = 0; i < kSteps; ++i) {
    const float a = i * 2 * kPi / kSteps;
    f.canvas.Glow(kC + std::cos(a) * ring, kC + std::sin(a) * ring * 0.8f, 1.5f, f.r.accent, e * 0.5f);
  }
  for (int i = 0; i < 8; ++i) {
    const float a = (i + EffectNoise(f.r.first, i)) * 2 * kPi / 8;
    const float d = ring * 1.15f;
    f.canvas.Star(kC + std::cos(a) * d, kC + std::sin(a) * d * 0.8f, 2.5f, f.r.accent, e);
  }
}

// A fireball swelling out of a white-hot core, turning red as it fades.
void Fire(Frame f) {
  const float e = Envelope(f.p, 0.12f);
  const float s = f.r.size;
  for (int i = 0; i < 14; ++i) {
    const float a = (i + EffectNoise(f.r.first, i)) * 2 * kPi / 14;
    const float d = s * (0.2f + 0.75f * std::sqrt(f.p)) * (0.6f + 0.4f * EffectNoise(i, 5));
    const float x = kC + std::cos(a) * d, y = kC + std::sin(a) * d * 0.85f - f.p * s * 0.3f;
    f.canvas.Glow(x, y, s * 0.3f * (1 - 0.4f * f.p), Mix(f.r.accent, f.r.main, std::min(1.0f, f.p * 1.5f)),
                  e * 0.8f);
  }
  f.canvas.Glow(kC, kC, s * 0.45f, f.r.accent, e * (1 - f.p) * 1.2f);
}

// Ice shards shooting out around a cold flash.
void Ice(Frame f) {
  const float e = Envelope(f.p, 0.15f);
  const float s = f.r.size;
  const float grow = std::min(1.0f, 0.3f + f.p * 2.0f);
  for (int i = 0; i < 8; ++i) {
    const float a = (i + 0.3f * EffectNoise(f.r.first, i)) * 2 * kPi / 8;
    const float len = s * grow * (0.7f + 0.3f * EffectNoise(i, 2));
    f.canvas.Streak(kC + std::cos(a) * 3, kC + std::sin(a) * 3, kC + std::cos(a) * len,
                    kC + std::sin(a) * len * 0.85f, 1.1f, f.r.accent, e);
  }
  f.canvas.Glow(kC, kC, s * 0.55f, f.r.main, e * 0.9f);
}

// A skull mark that pops up above the unit and sinks away (solid).
void Death(Frame f) {
  const float grow = f.p < 0.2f ? 0.6f + 2.0f * f.p : (f.p > 0.75f ? 1.0f - (f.p - 0.75f) * 3.0f : 1.0f);
  const float s = f.r.size * 0.5f * grow;
  const float cy = kC - 22 - f.p * 6;
  f.canvas.Disc(kC, cy, s, f.r.main);
  f.canvas.Disc(kC, cy + s * 0.75f, s * 0.55f, f.r.main);
  f.canvas.Disc(kC - s * 0.38f, cy + s * 0.05f, s * 0.26f, f.r.accent);
  f.canvas.Disc(kC + s * 0.38f, cy + s * 0.05f, s * 0.26f, f.r.accent);
  f.canvas.Triangle(kC, cy + s * 0.3f, kC - s * 0.12f, cy + s * 0.55f, kC + s * 0.12f, cy + s * 0.55f,
                    f.r.accent);
}

// Segments of a digit: top, upper right, lower right, bottom, lower left,
// upper left, middle.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Digit glyphs (solid): a bright stroke over a dark border.
void Digit(Frame f) {
  const float w = 4.0f, h = 6.0f;  // half sizes of the 10 x 14 glyph
  const float ends[7][4] = {{-w, -h, w, -h}, {w, -h, w, 0}, {w, 0, w, h}, {-w, h, w, h},
                            {-w, 0, -w, h},  {-w, -h, -w, 0}, {-w, 0, w, 0}};
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < 7; ++s) {
      if ((kDigitSegments[f.t % 10] >> s & 1) == 0) continue;
      const float* e = ends[s];
      for (int i = 0; i <= 8; ++i) {
        const float q = i / 8.0f;
        f.canvas.Disc(kC + e[0] + (e[2] - e[0]) * q, kC + e[1] + (e[3] - e[1]) * q, pass == 0 ? 2.0f : 1.1f,
                      pass == 0 ? f.r.accent : f.r.main);
      }
    }
  }
}

// Motes of magic pulled up and away from the unit (solid).
void Drain(Frame f) {
  for (int i = 0; i < 10; ++i) {
    const float q = std::fmod(EffectNoise(f.r.first, i) + f.p * 0.8f, 1.0f);
    const float a = i * 2 * kPi / 10 + q * 4;
    const float d = f.r.size * (1 - q);
    const float radius = 2.6f * (1 - f.p * 0.5f) * (0.5f + 0.5f * (1 - q));
    f.canvas.Disc(kC + std::cos(a) * d, kC - 10 - q * 26 + std::sin(a) * d * 0.4f, radius,
                  i % 3 ? f.r.main : f.r.accent);
  }
}

// Flames on a unit whose feet stand at (64, 86) when drawn over a burning
// figure: tongues rise in a loop that is seamless played either way.
void Flame(Frame f) {
  const float s = f.r.size;
  constexpr float kFeet = 86.0f;
  for (int k = 0; k < 6; ++k) {
    const float x0 = kC + (k - 2.5f) * s * 0.36f;
    const float height = s * 3.4f * (1 - 0.3f * std::fabs(k - 2.5f) / 2.5f);
    for (int b = 0; b < 5; ++b) {
      const float q = std::fmod(f.t / static_cast<float>(f.r.frames) + k * 0.37f + b / 5.0f, 1.0f);
      const float x = x0 + std::sin((q * 2 + k * 0.7f) * kPi) * s * 0.15f * q;
      const float y = kFeet - 2 - q * height;
      f.canvas.Glow(x, y, s * 0.3f * (1 - 0.7f * q) + 0.6f, Mix(f.r.accent, f.r.main, std::sqrt(q)),
                    0.55f * std::sin(kPi * std::sqrt(q)));
    }
  }
  f.canvas.Glow(kC, kFeet - 4, s * 0.7f, f.r.accent, 0.25f);
}

// A mine: a blinding flash, a fireball and a widening ring of smoke and sparks.
void Mine(Frame f) {
  const float e = Envelope(f.p, 0.08f);
  const float s = f.r.size;
  f.canvas.Glow(kC, kC - 6, s * (0.4f + 0.5f * f.p), f.r.accent, e * (1.4f - f.p));
  for (int i = 0; i < 16; ++i) {
    const float a = (i + EffectNoise(f.r.first, i)) * 2 * kPi / 16;
    const float d = s * std::sqrt(f.p + 0.05f) * (0.7f + 0.3f * EffectNoise(i, 1));
    f.canvas.Glow(kC + std::cos(a) * d, kC - 6 + std::sin(a) * d * 0.6f - f.p * 8, s * 0.22f, f.r.main, e * 0.7f);
    f.canvas.Glow(kC + std::cos(a) * d * 1.4f, kC + std::sin(a) * d * 0.7f - 14 * f.p, 1.2f, f.r.accent, e);
  }
}

// Ice crystals closing in around the unit's body, then a cold flash.
void Freeze(Frame f) {
  const float close = std::min(1.0f, f.p * 1.6f);
  const float e = Envelope(f.p, 0.2f);
  const float cy = kC - 16;
  for (int i = 0; i < 8; ++i) {
    const float a = i * 2 * kPi / 8 + 0.3f;
    const float d = f.r.size * (1.6f - close);
    const float x = kC + std::cos(a) * d, y = cy + std::sin(a) * d * 1.1f;
    const float tipX = kC + std::cos(a) * d * 0.55f, tipY = cy + std::sin(a) * d * 0.6f;
    f.canvas.Streak(x, y, tipX, tipY, 1.2f, f.r.accent, e);
    f.canvas.Glow(x, y, 2.2f, f.r.main, e * 0.8f);
  }
  f.canvas.Glow(kC, cy, f.r.size * 0.8f, f.r.main, e * close * 0.6f);
}

// The pressed map cell: a square frame that tightens onto the cell and fades.
void Marker(Frame f) {
  const float e = 1.0f - f.p * 0.85f;
  const float s = f.r.size * (1.25f - 0.25f * f.p);
  const float pts[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
  for (int i = 0; i < 4; ++i) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % 4];
    f.canvas.Streak(kC + a[0], kC + a[1], kC + b[0], kC + b[1], 0.7f, f.r.main, e);
  }
  f.canvas.Glow(kC, kC, s * 0.7f, f.r.accent, e * 0.35f);
}

// Steel spikes thrusting out of the floor and sinking back (solid).
void Spikes(Frame f) {
  const float reach = std::min({1.0f, (f.t + 1) / 3.0f, (1 - f.p) / 0.35f});
  const float ground = kC + 6;
  for (int i = 0; i < 5; ++i) {
    const float x = kC + (i - 2) * f.r.size * 0.45f;
    const float y = ground + (i % 2) * 3;
    const float h = f.r.size * 1.6f * reach * (0.7f + 0.3f * EffectNoise(f.r.first, i));
    if (h < 1) continue;
    f.canvas.Triangle(x - 2.5f, y, x, y - h, x, y, f.r.main);
    f.canvas.Triangle(x, y, x, y - h, x + 2.5f, y, f.r.accent);
  }
}

// Gentle light and sparkles rising around the unit.
void Heal(Frame f) {
  const float e = Envelope(f.p, 0.25f);
  f.canvas.Glow(kC, kC - 8, f.r.size * 0.9f, f.r.main, e * 0.45f);
  for (int i = 0; i < 8; ++i) {
    const float q = std::fmod(EffectNoise(f.r.first, i) + f.p, 1.0f);
    const float x = kC + (EffectNoise(i, 4) * 2 - 1) * f.r.size;
    const float y = kC + 4 - q * f.r.size * 2.2f;
    f.canvas.Star(x, y, 2.5f + 1.5f * EffectNoise(i, 6), f.r.accent, e * std::sin(kPi * q) * 1.2f);
  }
}

// A column of light that swells and thins away: a unit appears or vanishes.
void Warp(Frame f) {
  const float e = std::sin(kPi * (f.t + 0.5f) / f.r.frames);
  const float width = f.r.size * 0.5f * (1.2f - f.p * 0.8f);
  f.canvas.Streak(kC, kC + 8, kC, kC - 40, width, f.r.main, e * 0.6f);
  f.canvas.Streak(kC, kC + 8, kC, kC - 40, width * 0.35f, f.r.accent, e * 0.8f);
  for (int i = 0; i < 3; ++i) {
    const float q = std::fmod(f.p * 1.5f + i / 3.0f, 1.0f);
    const float y = kC + 6 - q * 40;
    for (int k = 0; k < 16; ++k) {
      const float a = k * 2 * kPi / 16;
      f.canvas.Glow(kC + std::cos(a) * f.r.size, y + std::sin(a) * f.r.size * 0.35f, 1.2f, f.r.accent,
                    e * 0.45f * (1 - q));
    }
  }
}

enum class Store { kLight, kOrb, kSolid, kMarker };

struct Style {
  void (*draw)(Frame);
  Store store;
};

const std::map<std::string, Style>& Styles() {
  static const std::map<std::string, Style> styles = {
      {"sparkle", {Sparkle, Store::kLight}}, {"dust", {Dust, Store::kLight}},
      {"build", {Build, Store::kLight}},     {"chips", {Chips, Store::kSolid}},
      {"orb", {Orb, Store::kOrb}},           {"slash", {nullptr, Store::kLight}},
      {"burst", {Burst, Store::kLight}},     {"fire", {Fire, Store::kLight}},
      {"ice", {Ice, Store::kLight}},         {"death", {Death, Store::kSolid}},
      {"digits", {Digit, Store::kSolid}},    {"drain", {Drain, Store::kSolid}},
      {"flame", {Flame, Store::kLight}},     {"mine", {Mine, Store::kLight}},
      {"freeze", {Freeze, Store::kLight}},   {"marker", {Marker, Store::kMarker}},
      {"spikes", {Spikes, Store::kSolid}},   {"heal", {Heal, Store::kLight}},
      {"warp", {Warp, Store::kLight}},
  };
  return styles;
}

}  // namespace

bool IsEffectStyle(const std::string& style) { return Styles().count(style) != 0; }

int EffectRunCells(const EffectRecipe& recipe) {
  return recipe.style == "slash" ? recipe.frames * 8 : recipe.frames;
}

RgbaPicture DrawEffectCell(const EffectRecipe& recipe, int index) {
  const Style& style = Styles().at(recipe.style);
  EffectCanvas canvas;
  const int t = index % recipe.frames;
  // The last frame stays just short of the end: a run fades out but shows to
  // its last frame.
  const float p = t / static_cast<float>(recipe.frames);
  const Frame frame{recipe, t, p, canvas};
  if (style.draw == nullptr) {
    Slash(frame, index / recipe.frames);
  } else {
    style.draw(frame);
  }
  switch (style.store) {
    case Store::kLight: return canvas.LightPicture(kLightFloor, 0.0f);
    // Projectile trails multiply the ground by the sprite: keep them bright.
    case Store::kOrb: return canvas.LightPicture(0.25f, 110.0f / 255.0f);
    case Store::kSolid: return canvas.SolidPicture();
    // Drawn with the biased add (-15, -5, 60).
    case Store::kMarker: return canvas.BiasedPicture(kLightFloor, {-15, -5, 60});
  }
  return canvas.SolidPicture();
}
