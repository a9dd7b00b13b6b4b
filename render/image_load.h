// Loading the game's pictures from "DATA.LE7": the archive is opened for the
// load when another one (or none) is open, and closed again afterwards. A
// missing or damaged file is reported and the object keeps what it held.
#pragma once

#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"

// path: the entry as the archive names it, e.g. "DATA\\main.v12". 0 or -1.
int LoadV12(const char* path, CV12HF& image);
int LoadVH(const char* path, PictureVH& picture);
int LoadVHA(const char* path, CVHA& image);
