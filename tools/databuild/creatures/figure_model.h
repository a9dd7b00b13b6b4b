// Unit figure models: each kind is a handful of solid primitives (balls,
// boxes, limbs that may taper) with flat colours, read from
// assets/creatures/figures.txt. Units are pixels of the 64 x 64 figure cell;
// the feet stand at the origin, y points up and the figure faces +z.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

struct FigureVec {
  float x = 0, y = 0, z = 0;
};

enum class FigureShape { kBall, kBox, kLimb };

struct FigurePart {
  FigureShape shape = FigureShape::kBall;
  FigureVec a;         // ball / box: centre; limb: first end
  FigureVec b;         // ball: radii; box: half sizes; limb: second end
  float ra = 0;        // limb: radius at a; box: rounding
  float rb = 0;        // limb: radius at b
  std::array<float, 3> colour{};  // 0..1
};

struct FigureModel {
  int kind = 0;
  std::string name;
  float blend = 0;  // smooth joins between parts (pixels); 0 = hard joins
  std::vector<FigurePart> parts;
};

constexpr int kFigureKindCount = 43;

// Reads the model file: one model per kind 1..43 (a kind may copy another's
// with "same K as J"). Returns 0, or -1 with a one-line reason naming the line.
int ReadFigureModels(const std::string& text, std::vector<FigureModel>& models, std::string& error);

// The model file under the assets folder, and reading it from there.
constexpr const char* kFigureModelSource = "creatures/figures.txt";
int LoadFigureModels(const std::filesystem::path& assets, std::vector<FigureModel>& models, std::string& error);
