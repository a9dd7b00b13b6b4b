// The pictures every screen shares and the three steps that load them from
// "DATA.LE7": once at start-up (fonts, interface sheets, sound effects), when
// the title opens (title pictures, the main interface sheet) and when a game
// is set up (the game pictures). Each step stops at the first failure, which
// the archive reader or the picture loader has already reported.
#pragma once

#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"

extern CV12HF SystemSheet;      // "DATA\sys.v12": icons, options panel parts
extern CV12HF CursorSheet;      // "DATA\curs.v12": the game's mouse cursor
extern CV12HF MessageBoxSheet;  // "DATA\mes_box.v12": window parts of dialogs
extern CV12HF EffectSheet;      // "DATA\effect.v12": the visual effects list
extern CV12HF MainSheet;        // "DATA\main.v12": the main interface sheet (title step)
constexpr int kScenePictureSlots = 8;
// Slot 0: the title picture, or a blank 960 x 540 canvas in a game; slot 1 the
// opening picture of the title; slot 2 the tutorial's illustration.
extern PictureVH ScenePictures[kScenePictureSlots];
extern PictureVH HeightShading;  // "DATA\KOUTEISA_QR.VH": the terrain palettes
extern CVHA MainCells;           // "DATA\main.vha": the full-screen layers
extern CV12HF UnitSheet;         // "DATA\chr.v12": unit figures

// Start-up: the data version check (a mismatch is reported and fails), the
// sound effects, the fonts, then the four interface sheets. 0 or -1.
int LoadStartupResources();
// The title's pictures and the main interface sheet. 0 or -1.
int LoadTitleImages();
// The game's pictures: a blank canvas in slot 0, the terrain palettes, the
// full-screen layers and the unit figures. 0 or -1.
int LoadGameImages();
// The tutorial's illustration of a dug path ("DATA\TR01.VH") into scene
// slot 2, loaded when the tutorial first shows it. 0 or -1.
int LoadTutorialPicture();
// Pictures with words in them come in each language (the options' one):
// after a change of language this loads the new language's copy of each one
// loaded now (interface sheets, the dungeon's layers, the opening and the
// tutorial picture). 0 or -1.
int LoadLanguagePictures();
// Frees the scene pictures and the full-screen layers; other sheets stay until
// they are loaded again.
void ReleaseSceneImages();
