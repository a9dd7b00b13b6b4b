#include "render/sheets.h"

// Defines the shared picture objects, default-constructed until the loading steps fill them.
CV12HF SysSheet;
CV12HF CursorSheet;
CV12HF MessageBoxSheet;
CV12HF EffectSheet;
CV12HF MainSheet;
CV12HF UnitSheet;
CVHA ScreenLayers;
PictureVH TerrainShading;
PictureVH ScenePictures[kScenePictureSlots];
