/*
 * Parses the figure text format into one FigureModel for each kind 1..43 and stops at the first
 * error, naming its line. Lines are read one by one with '#' comments cut off. "template NAME"
 * records raw lines until "end", "kind K NAME" builds a model in one shared KindBuild until "end",
 * and "same K as J" is queued and copied once every line is read. Inside a kind, colour, blend,
 * scale and use lines go to a recursive lambda that replays a template's lines as if they were
 * written in place, and every other line goes to ReadPart.
 */
#include "tools/databuild/creatures/figure_model.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// Keeps the file line number, so an error inside a template can name the template's own line.
struct SourceLine {
  int number;
  std::string text;
};

// State of the kind being read: colours are named per kind and looked up by later part lines, and
// scale is applied to every part only at the kind's "end".
struct KindBuild {
  FigureModel model;
  std::map<std::string, std::array<float, 3>> colours;
  float scale = 1;
};

// Reads "[pair] ball|box|limb COLOUR numbers..." into the kind.
bool ReadPart(std::istringstream& words, std::string first, KindBuild& kind, std::string& error) {
  bool pair = false;
  if (first == "pair") {
    pair = true;
    if (!(words >> first)) {
      error = "pair without a part";
      return false;
    }
  }
  FigurePart part;
  int needed = 0;
  if (first == "ball") {
    part.shape = FigureShape::kBall;
    needed = 6;
  } else if (first == "box") {
    part.shape = FigureShape::kBox;
    needed = 6;
  } else if (first == "limb") {
    part.shape = FigureShape::kLimb;
    needed = 7;
  } else {
    error = "unknown word '" + first + "'";
    return false;
  }
  std::string colourName;
  words >> colourName;
  auto colour = kind.colours.find(colourName);
  if (colour == kind.colours.end()) {
    error = "colour '" + colourName + "' is not defined for this kind";
    return false;
  }
  part.colour = colour->second;
  std::vector<float> v;
  float value;
  while (words >> value) v.push_back(value);
  // A word that is not a number stops the reading before the end of the line, which the eof test
  // catches.
  if (!words.eof() || static_cast<int>(v.size()) < needed || static_cast<int>(v.size()) > needed + 1) {
    error = first + ": expected " + std::to_string(needed) + " or " + std::to_string(needed + 1) + " numbers";
    return false;
  }
  part.a = {v[0], v[1], v[2]};
  part.b = {v[3], v[4], v[5]};
  if (part.shape == FigureShape::kLimb) {
    part.ra = v[6];
    part.rb = v.size() > 7 ? v[7] : v[6];
    if (part.ra <= 0 || part.rb <= 0) {
      error = "limb radius must be positive";
      return false;
    }
  } else {
    if (part.b.x <= 0 || part.b.y <= 0 || part.b.z <= 0) {
      error = first + ": sizes must be positive";
      return false;
    }
    part.ra = v.size() > 6 ? v[6] : 0;
  }
  kind.model.parts.push_back(part);
  // "pair" adds a mirror copy across x = 0: a ball or box moves only its centre, a limb mirrors
  // both ends, so a part at x = 5 gets a twin at x = -5.
  if (pair) {
    part.a.x = -part.a.x;
    if (part.shape == FigureShape::kLimb) part.b.x = -part.b.x;
    kind.model.parts.push_back(part);
  }
  return true;
}

}  // namespace

int ReadFigureModels(const std::string& text, std::vector<FigureModel>& models, std::string& error) {
  std::map<std::string, std::vector<SourceLine>> templates;
  // Indexed by kind number, so slot 0 stays unused; models are indexed kind - 1.
  std::vector<bool> defined(kFigureKindCount + 1, false);
  models.assign(kFigureKindCount, {});
  // Copies are deferred so J may be defined after the "same" line; they run in file order, so a
  // copy of a copy works only when the source's own "same" line comes first.
  std::vector<std::pair<int, int>> copies;  // (kind, source kind)

  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<SourceLine>* currentTemplate = nullptr;
  KindBuild* kind = nullptr;
  KindBuild build;
  auto fail = [&](int at, const std::string& why) {
    error = "figures.txt:" + std::to_string(at) + ": " + why;
    return -1;
  };
  // Handles one line inside a kind; templates are expanded in place.
  auto kindLine = [&](auto& self, const SourceLine& source, int depth) -> bool {
    std::istringstream words(source.text);
    std::string first;
    if (!(words >> first)) return true;
    if (first == "colour") {
      std::string name;
      float r, g, b;
      if (!(words >> name >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255) {
        error = "colour: expected a name and three values 0..255";
        return false;
      }
      // Stored as 0..1: 255 gives 1.0 and 51 gives 0.2. A later colour with the same name serves
      // the parts read after it.
      kind->colours[name] = {r / 255.0f, g / 255.0f, b / 255.0f};
    } else if (first == "blend") {
      if (!(words >> kind->model.blend) || kind->model.blend < 0) {
        error = "blend: expected a size of at least 0";
        return false;
      }
    } else if (first == "scale") {
      if (!(words >> kind->scale) || kind->scale <= 0) {
        error = "scale: expected a positive factor";
        return false;
      }
    } else if (first == "use") {
      std::string name;
      words >> name;
      auto found = templates.find(name);
      if (found == templates.end() || depth > 8) {
        error = "use: no template '" + name + "'";
        return false;
      }
      // Replayed lines act on this kind's colours and state; on error the template line is
      // appended to the error of the line that used it.
      for (const SourceLine& inner : found->second) {
        if (!self(self, inner, depth + 1)) {
          error += " (template '" + name + "' line " + std::to_string(inner.number) + ")";
          return false;
        }
      }
    } else if (!ReadPart(words, first, *kind, error)) {
      return false;
    }
    return true;
  };

  while (std::getline(in, line)) {
    ++number;
    // Everything from '#' on is dropped before the split, template lines included.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    // "end" closes whichever block is open. Scale multiplies positions, sizes, radii and box
    // rounding but not blend, so scale 2 turns a limb radius of 3 into 6.
    if (first == "end") {
      if (kind != nullptr) {
        for (FigurePart& part : kind->model.parts) {
          const float s = kind->scale;
          part.a = {part.a.x * s, part.a.y * s, part.a.z * s};
          part.b = {part.b.x * s, part.b.y * s, part.b.z * s};
          part.ra *= s;
          part.rb *= s;
        }
        if (kind->model.parts.empty()) return fail(number, "kind without parts");
        models[kind->model.kind - 1] = std::move(kind->model);
      } else if (currentTemplate == nullptr) {
        return fail(number, "end without template or kind");
      }
      kind = nullptr;
      currentTemplate = nullptr;
    } else if (currentTemplate != nullptr) {
      currentTemplate->push_back({number, line});
    } else if (kind != nullptr) {
      if (!kindLine(kindLine, {number, line}, 0)) return fail(number, error);
    } else if (first == "template") {
      std::string name;
      // A template must come before any kind that uses it, since "use" looks it up while the kind
      // is being read.
      if (!(words >> name) || templates.count(name) != 0) return fail(number, "template needs a new name");
      currentTemplate = &templates[name];
    } else if (first == "kind") {
      int k = 0;
      if (!(words >> k) || k < 1 || k > kFigureKindCount || defined[k]) {
        return fail(number, "kind number missing, out of 1..43 or repeated");
      }
      defined[k] = true;
      // The one KindBuild is reset for each kind; kind points at it until "end".
      build = KindBuild{};
      build.model.kind = k;
      // The name is the rest of the line after the number, with leading blanks skipped.
      std::getline(words >> std::ws, build.model.name);
      kind = &build;
    } else if (first == "same") {
      int k = 0, source = 0;
      std::string as;
      if (!(words >> k >> as >> source) || as != "as" || k < 1 || k > kFigureKindCount || defined[k] ||
          source < 1 || source > kFigureKindCount) {
        return fail(number, "expected 'same K as J' with new K and J in 1..43");
      }
      defined[k] = true;
      copies.push_back({k, source});
    } else {
      return fail(number, "unknown word '" + first + "' outside a kind");
    }
  }
  // A block still open at end of file is reported at the last line number.
  if (kind != nullptr || currentTemplate != nullptr) return fail(number, "missing 'end'");
  for (auto [k, source] : copies) {
    if (models[source - 1].parts.empty()) return fail(0, "kind " + std::to_string(k) + " copies an undefined kind");
    models[k - 1] = models[source - 1];
    models[k - 1].kind = k;
  }
  // Every kind must be defined by its own block or by a "same" line.
  for (int k = 1; k <= kFigureKindCount; ++k) {
    if (!defined[k]) return fail(number, "kind " + std::to_string(k) + " has no model");
  }
  return 0;
}

// Reads the whole file into one string and parses it; an unreadable file returns -1 without
// parsing.
int LoadFigureModels(const std::filesystem::path& assets, std::vector<FigureModel>& models, std::string& error) {
  std::ifstream in(assets / kFigureModelSource, std::ios::binary);
  if (!in) {
    error = std::string(kFigureModelSource) + ": cannot read";
    return -1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ReadFigureModels(text.str(), models, error);
}
