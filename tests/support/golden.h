// Golden pictures: a rectangle of a captured RGB555 frame compared exactly,
// pixel by decoded pixel, with a PNG kept in the source tree. With
// DH_UPDATE_GOLDEN=1 in the environment the PNG is (re)written instead and
// the comparison passes; otherwise a missing PNG fails. On a mismatch the
// actual picture and a difference picture (differing pixels red over a faded
// copy of the expected) are written to outDir, and the count and bounding box
// of the differing pixels are reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/surface.h"

// pixels: a frame `stride` pixels wide holding `area`.
::testing::AssertionResult MatchesGolden(const uint16_t* pixels, int stride, const Rect& area,
                                         const std::string& goldenPath, const std::string& outDir);
