/*
 * Draws a FigureModel into an RGBA picture by marching rays through the signed distance of its
 * parts. For a frame, FigureCamera turns the view; Trace keeps only the parts whose bounding
 * spheres the ray meets and steps along the ray with SceneDistance over those parts until it is
 * close to the surface. Shade then lights the hit with a normal taken from the distance gradient.
 * RenderFigure casts four rays per pixel, keeps pixels hit by at least two of them and adds a
 * one-pixel outline. RenderSmallFigure renders the full cell once to find the figure's extent,
 * then renders again at 16 x 16 with a scale that fits it.
 */
#include "tools/databuild/creatures/figure_render.h"

#include <algorithm>
#include <cmath>

namespace {

struct V {
  float x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(V a) { return std::sqrt(Dot(a, a)); }
V Normalize(V a) { return a * (1.0f / std::max(Length(a), 1e-6f)); }
V ToV(FigureVec v) { return {v.x, v.y, v.z}; }

constexpr float kPi = 3.14159265358979f;
constexpr float kElevation = 0.55f;  // camera tilt above the horizon (radians)

float BallDistance(V p, const FigurePart& part) {
  const V r = ToV(part.b);
  const V q = p - ToV(part.a);
  // Approximate distance to an ellipsoid with radii b, negative inside; near the centre k1 is
  // about 0, so minus the smallest radius is returned instead of dividing by it.
  const float k0 = Length({q.x / r.x, q.y / r.y, q.z / r.z});
  const float k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y), q.z / (r.z * r.z)});
  return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min({r.x, r.y, r.z});
}

float BoxDistance(V p, const FigurePart& part) {
  const V q0 = p - ToV(part.a);
  // Rounding is clamped to the smallest half size so the inner box never gets a negative size:
  // half sizes (4, 2, 6) with ra 3 are rounded by 2.
  const float round = std::min({part.ra, part.b.x, part.b.y, part.b.z});
  const V q = {std::fabs(q0.x) - part.b.x + round, std::fabs(q0.y) - part.b.y + round,
               std::fabs(q0.z) - part.b.z + round};
  const V outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
  return Length(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - round;
}

// A capsule whose radius changes from ra at a to rb at b.
float LimbDistance(V p, const FigurePart& part) {
  const V a = ToV(part.a), ba = ToV(part.b) - a;
  const float l2 = Dot(ba, ba);
  const float rr = part.ra - part.rb;
  // When the ends coincide, or the length is not above the radius difference so one end's ball
  // holds the other, a single ball at a with the larger radius is used.
  if (l2 < 1e-6f || l2 <= rr * rr + 1e-4f) {
    return Length(p - a) - std::max(part.ra, part.rb);
  }
  const float a2 = l2 - rr * rr, il2 = 1.0f / l2;
  const V pa = p - a;
  const float y = Dot(pa, ba), z = y - l2;
  const V w = pa * l2 - ba * y;
  const float x2 = Dot(w, w), y2 = y * y * l2, z2 = z * z * l2;
  const float k = (rr > 0 ? 1.0f : (rr < 0 ? -1.0f : 0.0f)) * rr * rr * x2;
  // Three regions: past b the cap of radius rb, before a the cap of radius ra, otherwise the cone
  // side between them.
  if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - part.rb;
  if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - part.ra;
  return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - part.ra;
}

float PartDistance(V p, const FigurePart& part) {
  switch (part.shape) {
    case FigureShape::kBall: return BallDistance(p, part);
    case FigureShape::kBox: return BoxDistance(p, part);
    case FigureShape::kLimb: return LimbDistance(p, part);
  }
  // Reached only with a value outside the three shapes; the huge distance keeps such a part from
  // being nearest.
  return 1e9f;
}

struct Bound {
  V centre;
  float radius;
};

// Bounding sphere: the largest radius for a ball, the corner distance for a box (which also holds
// a rounded box), and half the length plus the larger radius about the midpoint for a limb.
Bound PartBound(const FigurePart& part) {
  switch (part.shape) {
    case FigureShape::kBall: return {ToV(part.a), std::max({part.b.x, part.b.y, part.b.z})};
    case FigureShape::kBox: return {ToV(part.a), Length(ToV(part.b))};
    case FigureShape::kLimb: {
      const V a = ToV(part.a), b = ToV(part.b);
      return {(a + b) * 0.5f, Length(b - a) * 0.5f + std::max(part.ra, part.rb)};
    }
  }
  return {{0, 0, 0}, 0};
}

// The union of the ray's candidate parts, smoothly joined by `blend`; also
// reports the nearest part.
float SceneDistance(V p, const FigureModel& model, const std::vector<int>& parts, int& nearest) {
  float d = 1e9f;
  float best = 1e9f;
  // The first part sets d outright, since d starts at 1e9 and h clamps to 0; after that, two equal
  // distances merge to d - blend / 4, pulling surfaces together. nearest follows raw part
  // distances, so colours never mix across joins.
  nearest = parts.empty() ? 0 : parts[0];
  for (int i : parts) {
    const float di = PartDistance(p, model.parts[i]);
    if (di < best) {
      best = di;
      nearest = i;
    }
    if (model.blend > 0) {
      const float h = std::clamp(0.5f + 0.5f * (di - d) / model.blend, 0.0f, 1.0f);
      d = di + (d - di) * h - model.blend * h * (1 - h);
    } else {
      d = std::min(d, di);
    }
  }
  return d;
}

struct Sample {
  bool hit = false;
  V colour{0, 0, 0};
};

// An orthographic view: every ray shares dir_ and only its origin moves over the picture plane.
// The camera's vectors are turned into model space, so the parts are never transformed.
class FigureCamera {
 public:
  FigureCamera(const FigureModel& model, int frame) : model_(model) {
    // Facing f x 10 degrees clockwise from screen-up: the model's +z turns to
    // (sin t, 0, -cos t) in the world, a turn of pi - t about y.
    const float turn = kPi - static_cast<float>(frame) * kPi / 18.0f;
    cos_ = std::cos(turn);
    sin_ = std::sin(turn);
    dir_ = ToModel({0, -std::sin(kElevation), -std::cos(kElevation)});
    up_ = ToModel({0, std::cos(kElevation), -std::sin(kElevation)});
    right_ = ToModel({1, 0, 0});
    light_ = ToModel(Normalize({-0.55f, 0.75f, 0.45f}));
    for (const FigurePart& part : model.parts) bounds_.push_back(PartBound(part));
  }

  // The view through the point (u, v) of the picture plane (model pixels
  // right of and above the feet).
  Sample Trace(float u, float v) {
    // The ray starts 200 model pixels back along the view; the march begins at the first
    // bounding-sphere entry, or at the origin when that entry lies behind it.
    const V origin = right_ * u + up_ * v - dir_ * 200.0f;
    candidates_.clear();
    float tNear = 1e9f, tFar = -1e9f;
    // Spheres grow by blend plus half a pixel so surfaces swollen by the smooth join still lie
    // inside them.
    const float grow = model_.blend + 0.5f;
    for (size_t i = 0; i < bounds_.size(); ++i) {
      const V oc = origin - bounds_[i].centre;
      const float b = Dot(oc, dir_);
      const float r = bounds_[i].radius + grow;
      const float c = Dot(oc, oc) - r * r;
      const float disc = b * b - c;
      if (disc < 0) continue;
      const float s = std::sqrt(disc);
      tNear = std::min(tNear, -b - s);
      tFar = std::max(tFar, -b + s);
      // Each part whose grown sphere the ray's line meets becomes a candidate, and the march spans
      // from the nearest entry to the furthest exit over all of them.
      candidates_.push_back(static_cast<int>(i));
    }
    Sample sample;
    if (candidates_.empty()) return sample;
    float t = std::max(tNear, 0.0f);
    int nearest = 0;
    // At most 96 steps, each 0.9 of the distance so the inexact smooth union is not overshot and
    // at least 0.01 so the ray never stalls; running out of steps or range is a miss.
    for (int step = 0; step < 96 && t <= tFar; ++step) {
      const V p = origin + dir_ * t;
      const float d = SceneDistance(p, model_, candidates_, nearest);
      if (d < 0.02f) {
        sample.hit = true;
        sample.colour = Shade(p, nearest);
        return sample;
      }
      t += std::max(d * 0.9f, 0.01f);
    }
    return sample;
  }

 private:
  V ToModel(V w) const {
    // Inverse of the model's turn about y.
    return {w.x * cos_ - w.z * sin_, w.y, w.x * sin_ + w.z * cos_};
  }

  // Relies on candidates_ from the Trace that found p. The normal is the central difference of the
  // distance over 0.05 pixels on each axis.
  V Shade(V p, int part) {
    int unused;
    const float e = 0.05f;
    const V n = Normalize({SceneDistance(p + V{e, 0, 0}, model_, candidates_, unused) -
                               SceneDistance(p - V{e, 0, 0}, model_, candidates_, unused),
                           SceneDistance(p + V{0, e, 0}, model_, candidates_, unused) -
                               SceneDistance(p - V{0, e, 0}, model_, candidates_, unused),
                           SceneDistance(p + V{0, 0, e}, model_, candidates_, unused) -
                               SceneDistance(p - V{0, 0, e}, model_, candidates_, unused)});
    // Soft wrapped light, a little sky from above and a small highlight.
    const float diffuse = std::clamp((Dot(n, light_) + 0.35f) / 1.35f, 0.0f, 1.0f);
    const float sky = 0.5f + 0.5f * n.y;
    const V half = Normalize(light_ - dir_);
    const float shine = std::pow(std::max(Dot(n, half), 0.0f), 24.0f) * 0.25f;
    // The factor runs from 0.32 in full shadow to 1.02 when lit from straight above; shine adds up
    // to 0.25 per channel, and ToByte clamps anything past 1.
    const float k = 0.32f + 0.58f * diffuse + 0.12f * sky;
    // The colour comes from the nearest part alone.
    const auto& c = model_.parts[part].colour;
    return {c[0] * k + shine, c[1] * k + shine, c[2] * k + shine};
  }

  // Held by reference, so the model must outlive the camera.
  const FigureModel& model_;
  float cos_, sin_;
  V dir_, up_, right_, light_;
  std::vector<Bound> bounds_;
  // Filled by Trace and reused by Shade for the same ray.
  std::vector<int> candidates_;
};

// Rounds to nearest and clamps, so 1.02 gives 255 and a negative value gives 0.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

}  // namespace

RgbaPicture RenderFigure(const FigureModel& model, int frame, int size, float feetX, float feetY,
                         float scale) {
  RgbaPicture picture;
  picture.width = picture.height = size;
  // Zero-filled, so pixels no sample covers stay transparent black.
  picture.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  FigureCamera camera(model, frame);
  // 2 x 2 samples a pixel: a pixel is solid when most samples hit.
  constexpr float kOffsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      V sum{0, 0, 0};
      for (const auto& o : kOffsets) {
        // Picture y grows downward and model v upward, so v is measured up from feetY; both
        // offsets are divided by scale to get model pixels.
        const Sample s = camera.Trace((x + o[0] - feetX) / scale, (feetY - y - o[1]) / scale);
        if (s.hit) {
          ++hits;
          sum = sum + s.colour;
        }
      }
      // Two hits of four suffice; the colour averages only the samples that hit.
      if (hits < 2) continue;
      uint8_t* px = &picture.rgba[(static_cast<size_t>(y) * size + x) * 4];
      px[0] = ToByte(sum.x / hits);
      px[1] = ToByte(sum.y / hits);
      px[2] = ToByte(sum.z / hits);
      px[3] = 255;
    }
  }
  // A dark outline around the solid pixels, tinted by the colour it borders.
  std::vector<uint8_t> outlined = picture.rgba;
  // Reads the original and writes the copy, so new outline pixels never count as solid neighbours
  // and the outline stays one pixel wide.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const size_t at = (static_cast<size_t>(y) * size + x) * 4;
      if (picture.rgba[at + 3] != 0) continue;
      int count = 0, r = 0, g = 0, b = 0;
      const int near[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : near) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= size || n[1] >= size) continue;
        const size_t nat = (static_cast<size_t>(n[1]) * size + n[0]) * 4;
        if (picture.rgba[nat + 3] == 0) continue;
        ++count;
        r += picture.rgba[nat];
        g += picture.rgba[nat + 1];
        b += picture.rgba[nat + 2];
      }
      if (count == 0) continue;
      // A fifth of the neighbours' mean plus a small offset: a mean red of 200 gives 48.
      outlined[at] = static_cast<uint8_t>(r / count / 5 + 8);
      outlined[at + 1] = static_cast<uint8_t>(g / count / 5 + 6);
      outlined[at + 2] = static_cast<uint8_t>(b / count / 5 + 8);
      outlined[at + 3] = 255;
    }
  }
  picture.rgba = std::move(outlined);
  return picture;
}

RgbaPicture RenderFigureCell(const FigureModel& model, int frame) {
  return RenderFigure(model, frame, kFigureCell, kFigureFeetX, kFigureFeetY, 1.0f);
}

RgbaPicture RenderSmallFigure(const FigureModel& model) {
  // Fit the still pose's solid area into 16 x 16 with the feet on the bottom row.
  const RgbaPicture full = RenderFigureCell(model, kFigureStillFrame);
  // Extent of the solid pixels, outline included; the bottom is not needed because the feet row
  // fixes it.
  int top = kFigureCell, left = kFigureCell, right = -1;
  for (int y = 0; y < kFigureCell; ++y) {
    for (int x = 0; x < kFigureCell; ++x) {
      if (full.rgba[(static_cast<size_t>(y) * kFigureCell + x) * 4 + 3] == 0) continue;
      top = std::min(top, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // Nothing was drawn, so a fixed scale of 0.3 is used with the feet at (8, 15).
  if (right < 0) return RenderFigure(model, kFigureStillFrame, 16, 8, 15, 0.3f);
  const float halfWidth = std::max(kFigureFeetX - left, right + 1 - kFigureFeetX);
  const float height = static_cast<float>(kFigureFeetY + 2 - top);
  // Fits 14 pixels of height and 7 on each side of the feet column, never above 0.45: height 40
  // and half width 10 give min(0.35, 0.7, 0.45) = 0.35.
  const float scale = std::min({14.0f / height, 7.0f / halfWidth, 0.45f});
  return RenderFigure(model, kFigureStillFrame, 16, 8.0f, 14.5f, scale);
}
