// What the game shows about an invading hero: the 460 x 64 party-member
// panel, the profile (panel, stats, equipment, class text and the hero's own
// story) and the modal detail view built from it.
#pragma once

#include "dungeon/records.h"
#include "render/surface.h"

constexpr int kHeroPanelWidth = 460, kHeroPanelHeight = 64;

// unitId 0 draws an empty, darkened member slot.
void DrawHeroPanel(const Surface& surface, int x, int y, int unitId, bool withFigure);
void DrawHeroProfile(const Surface& surface, const Unit& unit, int y);
// Over the frame as it is: the hero's profile until a click or key. arrival
// announces a hero class the player meets for the first time. 0, or -1 when
// the window was closed.
[[nodiscard]] int ShowHeroDetail(const Unit& unit, bool arrival);
