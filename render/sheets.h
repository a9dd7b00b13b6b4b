// The picture objects every screen shares, filled by the resource loading
// steps (start-up, title, game set-up) and kept until the program ends. The
// fonts live with the text code (text/font.h).
#pragma once

#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"

constexpr int kScenePictureSlots = 8;

extern CV12HF SysSheet;         // "DATA\sys.v12"       start-up
extern CV12HF CursorSheet;      // "DATA\curs.v12"      start-up
extern CV12HF MessageBoxSheet;  // "DATA\mes_box.v12"   start-up
extern CV12HF EffectSheet;      // "DATA\effect.v12"    start-up
extern CV12HF MainSheet;        // "DATA\main.v12"      title, kept through the game
extern CV12HF UnitSheet;        // "DATA\chr.v12"       game set-up
extern CVHA ScreenLayers;       // "DATA\main.vha"      game set-up: the dungeon screen's two layers
extern PictureVH TerrainShading;  // "DATA\KOUTEISA_QR.VH"  game set-up: the terrain palettes
extern PictureVH ScenePictures[kScenePictureSlots];
