#include "resources/resource_loading.h"

#include <cstdio>

#include "render/image_load.h"
#include "resources/archive.h"
#include "resources/error_report.h"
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

// The picture loaders open the archive themselves when it is not the open
// one; opening it once here keeps a step to one open and one close.
class OpenForStep {
 public:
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
  if (LoadV12("DATA\\sys.v12", SystemSheet) != 0 || LoadV12("DATA\\curs.v12", CursorSheet) != 0 ||
      LoadV12("DATA\\mes_box.v12", MessageBoxSheet) != 0 || LoadV12("DATA\\effect.v12", EffectSheet) != 0)
    return -1;
  return 0;
}

void ReleaseSceneImages() {
  for (PictureVH& picture : ScenePictures) picture = PictureVH{};
  MainCells.Release();
}

int LoadTitleImages() {
  ReleaseSceneImages();
  OpenForStep step;
  if (!step.ok()) return -1;
  char title[32];
  std::snprintf(title, sizeof title, "DATA\\title%02d.vh", 1);
  if (LoadVH(title, ScenePictures[0]) != 0 || LoadVH("DATA\\op.vh", ScenePictures[1]) != 0 ||
      LoadV12("DATA\\main.v12", MainSheet) != 0)
    return -1;
  return 0;
}

int LoadTutorialPicture() {
  OpenForStep step;
  if (!step.ok()) return -1;
  char name[32];
  std::snprintf(name, sizeof name, "DATA\\TR%02d.VH", 1);
  return LoadVH(name, ScenePictures[2]) == 0 ? 0 : -1;
}

int LoadGameImages() {
  ReleaseSceneImages();
  OpenForStep step;
  if (!step.ok()) return -1;
  MakeBlankPicture(ScenePictures[0], 960, 540);
  if (LoadVH("DATA\\KOUTEISA_QR.VH", HeightShading) != 0 || LoadVHA("DATA\\main.vha", MainCells) != 0 ||
      LoadV12("DATA\\chr.v12", UnitSheet) != 0)
    return -1;
  return 0;
}
