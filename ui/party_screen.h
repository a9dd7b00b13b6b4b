// The invader party screen: the members' panels with the party's Team Force;
// choosing a member opens the hero's detail view. Runs as "party".
#pragma once

#include "render/surface.h"
#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

// group: a party's GroupTable index. 0, or -1 when the window was closed.
[[nodiscard]] int OpenPartyScreen(int group);

// The box at the foot of the screen that explains a party's two gauges
// (satisfaction, exploits); the tutorial shows it when the first party comes.
void DrawPartyLegend(const Surface& target);

// --- For tests: the state and the per-frame step ---------------------------
constexpr int kPartyScreenSpots = 9;  // eight members and the close button
struct PartyScreenState {
  int group = 0;
  int hovered = -1;
  HotSpot spots[kPartyScreenSpots + 1];
  HotSpotList list{};
  FocusGrid focus;
};
PartyScreenState& PartyScreen();
// The members' panel corner.
Rect PartyMemberRect(int i);
int PartyScreenFrame(int frame);
