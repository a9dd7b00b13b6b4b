/*
 * Loads the shared interface sheets, scene pictures and unit figures from the data archive into
 * the globals declared beside it. The steps are start-up, title, tutorial, game and change of
 * language. Each step holds an OpenForStep for its length, so the picture loaders find the archive
 * already open, and each returns -1 at the first loader that fails. Pictures that carry words go
 * through InLanguage, which picks the copy for the language in the options flags.
 * ReleaseSceneImages empties the scene slots and layers before the title and game steps fill them
 * again.
 */
#include "resources/resource_loading.h"

#include <cstdio>

#include "render/image_load.h"
#include "resources/archive.h"
#include "resources/error_report.h"
#include "resources/language_pictures.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "text/font.h"
#include "text/text_table.h"

CV12HF SystemSheet;
CV12HF CursorSheet;
CV12HF MessageBoxSheet;
CV12HF EffectSheet;
CV12HF MainSheet;
PictureVH ScenePictures[kScenePictureSlots];
PictureVH HeightShading;
CVHA MainCells;
CV12HF UnitSheet;

namespace {
constexpr const char* kDataArchive = "DATA.LE7";

// Pictures with words in them, in the language of the options.
std::string InLanguage(const char* path) { return LanguagePicturePath(path, OptionLanguage(Options.optionFlags)); }

// The picture loaders open the archive themselves when it is not the open
// one; opening it once here keeps a step to one open and one close.
class OpenForStep {
 public:
  // ok_ only records whether the open worked; the destructor calls CloseArchive even after a
  // failed open, and it also runs when a step returns early.
  OpenForStep() : ok_(OpenArchive(kDataArchive, 0) == 0) {}
  ~OpenForStep() { CloseArchive(); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};
}  // namespace

int LoadStartupResources() {
  if (CheckDataVersion() != 0) {
    CloseArchive();  // a failed read leaves the archive open
    ReportResourceError(ResourceError::kWrongVersion, kDataArchive, "%s does not belong to this version of the game",
                        kDataArchive);
    return -1;
  }
  // Each of these opens the archive and closes it when done.
  if (LoadAllSounds() != 0 || LoadFonts() != 0) return -1;
  OpenForStep step;
  if (!step.ok()) return -1;
  if (LoadV12(InLanguage("DATA\\sys.v12").c_str(), SystemSheet) != 0 ||
      LoadV12("DATA\\curs.v12", CursorSheet) != 0 ||
      LoadV12(InLanguage("DATA\\mes_box.v12").c_str(), MessageBoxSheet) != 0 ||
      LoadV12("DATA\\effect.v12", EffectSheet) != 0)
    return -1;
  return 0;
}

void ReleaseSceneImages() {
  // Assigning an empty picture drops each slot's data, and LoadLanguagePictures then reads that
  // slot as not loaded.
  for (PictureVH& picture : ScenePictures) picture = PictureVH{};
  MainCells.Release();
}

int LoadTitleImages() {
  ReleaseSceneImages();
  OpenForStep step;
  if (!step.ok()) return -1;
  char title[32];
  // The title picture number is fixed at 1, which gives "DATA\title01.vh".
  std::snprintf(title, sizeof title, "DATA\\title%02d.vh", 1);
  if (LoadVH(title, ScenePictures[0]) != 0 || LoadVH(InLanguage("DATA\\op.vh").c_str(), ScenePictures[1]) != 0 ||
      LoadV12(InLanguage("DATA\\main.v12").c_str(), MainSheet) != 0)
    return -1;
  return 0;
}

int LoadTutorialPicture() {
  OpenForStep step;
  if (!step.ok()) return -1;
  char name[32];
  std::snprintf(name, sizeof name, "DATA\\TR%02d.VH", 1);
  // This is the same language path that LoadLanguagePictures reloads into slot 2 after a change of
  // language.
  return LoadVH(InLanguage(name).c_str(), ScenePictures[2]) == 0 ? 0 : -1;
}

int LoadGameImages() {
  ReleaseSceneImages();
  OpenForStep step;
  if (!step.ok()) return -1;
  MakeBlankPicture(ScenePictures[0], 960, 540);
  if (LoadVH("DATA\\KOUTEISA_QR.VH", HeightShading) != 0 ||
      LoadVHA(InLanguage("DATA\\main.vha").c_str(), MainCells) != 0 ||
      LoadV12("DATA\\chr.v12", UnitSheet) != 0)
    return -1;
  return 0;
}

int LoadLanguagePictures() {
  OpenForStep step;
  if (!step.ok()) return -1;
  const auto reload = [](const char* path, auto& picture, auto load) {
    // A picture with no data was never loaded or has been released, so it counts as done; only
    // loaded pictures are swapped for the new language's copy.
    return picture.data.empty() || load(InLanguage(path).c_str(), picture) == 0;
  };
  // The && chain stops at the first failed reload, so the pictures after it stay in the old
  // language.
  const bool ok =
      reload("DATA\\sys.v12", SystemSheet, LoadV12) && reload("DATA\\mes_box.v12", MessageBoxSheet, LoadV12) &&
      reload("DATA\\main.v12", MainSheet, LoadV12) && reload("DATA\\main.vha", MainCells, LoadVHA) &&
      reload("DATA\\op.vh", ScenePictures[1], LoadVH) && reload("DATA\\TR01.VH", ScenePictures[2], LoadVH);
  return ok ? 0 : -1;
}
