// What the game shows about one unit: the 120 x 64 card with its figure and
// badges, the level box and bars, the stats panel, the bonus-and-skill panel,
// the description panel and the full-screen detail view. All draw only, into
// the given surface, clipped to it, except the two waits below.
#pragma once

#include "dungeon/records.h"
#include "render/surface.h"

constexpr int kCardWidth = 120, kCardHeight = 64;

// What the screen that shows the cards tells them: the new-unit highlight's
// frames left, whether a pairing is under way (name tags then show the plain
// kind name) and the roster's count (the empty card at that index invites a
// purchase).
struct PanelContext {
  int highlightTimer = 0;
  bool pairing = false;
  int rosterCount = 0;
};
PanelContext& Panels();

// id 0 is an empty roster cell, its card chosen by n against the roster count.
void DrawUnitCard(const Surface& surface, int x, int y, int id, int n, bool withFigure);
// The figure (still while hovered or standing in a group, walking in the
// reserve, a pulsing ghost when down), its mark, badges and state word.
void DrawUnitFigure(const Surface& surface, const Unit& unit, int x, int y, bool hovered, bool blink);
// The frame marking a unit that levelled up.
void DrawNewHighlight(const Surface& surface, int x, int y);
// The name tag above a hovered figure, kept inside the surface.
void DrawNameLabel(const Surface& surface, int centreX, int top, const Unit& unit);
void DrawLevelBox(const Surface& surface, int x, int y, const Unit& unit);
void DrawHpBar(const Surface& surface, int x, int y, const Unit& unit);
void DrawUnitStats(const Surface& surface, int x, int y, const Unit& unit);
// The 160 x 392 panel of trained bonuses and skills; with both parents given,
// the skills the two pass on are marked.
void DrawSkillPanel(const Surface& surface, int x, int y, const Unit& unit, const Unit* parentA,
                    const Unit* parentB);
// A 500-wide panel with description text n (0 monsters, 1 heroes).
void DrawDescriptionPanel(const Surface& surface, int x, int y, int n);
// The full-screen detail view over what the surface holds.
void DrawUnitDetail(const Surface& surface, const Unit& unit, bool soften, bool withoutDescription);

// Modal: the monster's detail view over the frame as it is (softened), until
// a click or key. 0, or -1 when the window was closed.
[[nodiscard]] int ShowMonsterDetail(const Unit& unit);
// The frame as it is now kept as the picture to wait over, with the sound
// of a panel opening; 0, or -1 when the window was closed.
[[nodiscard]] int WaitOverFrame();

// The still pose and one walking frame of a kind in the unit sheet.
int StillFigureCell(int kind);
int WalkingFigureCell(const Unit& unit);
// Thin two-colour bar: the first `filled` pixels in fill, the rest in rest.
void DrawBar(const Surface& surface, int x, int y, int w, int h, int filled, Pixel fill, Pixel rest);
