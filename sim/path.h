// Walking and route planning. Units walk in pixel coordinates along a heading;
// the cell grid of the current floor decides where they may step. Route
// planning floods the cells' shared `distance` field (one search at a time).
#pragma once

#include <cstdint>

#include "dungeon/records.h"

extern const float StepHeading[8];

// Direction code 0..7 of a heading.
int FacingFromHeading(float h);
// Wraps an angle into 0..2pi.
float WrapHeading(float h);
// Stops following a planned route.
void ClearPath(Unit& u);
// cooldown = n, a small random turn, stop.
void Pause(Unit& u, int n);

// -1 blocked, 0 free, or the id of the unit in the way.
int MoveTest(const Unit& u, float px, float py);
void MoveStep(Unit& u);
int Wander(Unit& u);
// 1 when the goal itself is reachable within 30 cells; the unit starts walking.
int PlanPath(Unit& u, int fromX, int fromY, int toX, int toY);
void FollowPath(Unit& u);
// 1 when the goal can be reached; unless testOnly, (outX, outY) is the
// waypoint on the route at most 28 cells from the start.
int RouteTo(int fromX, int fromY, int toX, int toY, int* outX, int* outY, int testOnly);
// The nearest cell of the wanted kind by walking distance (1 stairs up,
// 2 stairs down, 3 box); with a unit, the waypoint toward it. x = 0 when none.
void FindNearestKind(const Unit* u, int* x, int* y, int kind);
// The nearest living unit of a side (0 monsters, 1 heroes) in square rings
// around the pixel on the current floor, or 0.
int NearestUnitInRings(int side, float px, float py);

inline int UnitCellX(const Unit& u) { return static_cast<int>(u.x) / kCellSize; }
inline int UnitCellY(const Unit& u) { return static_cast<int>(u.y) / kCellSize; }
