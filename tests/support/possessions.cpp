/*
 * Snapshots the parts of the game state a player keeps and reports, line by line, how two
 * snapshots differ. TakePossessions copies units, installations, each cell's kind and installation
 * index, and the scalar counters into plain members. PossessionsChange walks both snapshots in
 * parallel, comparing units and installations as raw bytes and the rest by value. Slot-wise
 * comparisons stop at the shorter of the two vectors.
 */
#include "tests/support/possessions.h"

#include <cstring>
#include <iterator>
#include <sstream>

Possessions TakePossessions(const GameState& s) {
  Possessions p;
  p.units.assign(std::begin(s.UnitTable), std::end(s.UnitTable));
  // Clearing this bit in the copy means a level-up highlight alone never counts as a change.
  for (Unit& u : p.units) u.flags &= ~FlagLevelled;  // a highlight, not a possession
  p.funds = s.Funds;
  p.essence = s.Essence;
  p.installations.assign(std::begin(s.Installations), std::end(s.Installations));
  // Two bytes a cell, kind then installation index, so a cell's pair sits at even index i and i+1.
  p.cellObjects.reserve(2 * std::size(s.CellGrid));
  for (const Cell& c : s.CellGrid) {
    p.cellObjects.push_back(c.kind);
    p.cellObjects.push_back(c.installation);
  }
  p.unlockedFloors = s.UnlockedFloors;
  p.trapAvailable.assign(std::begin(s.TrapAvailable), std::end(s.TrapAvailable));
  p.researchLevel = s.ResearchLevel;
  p.rankingId = s.RankingId;
  // strnlen is bounded by the field, so a name filling it with no terminator is taken whole
  // without reading beyond it.
  p.rankingName.assign(s.RankingName, strnlen(s.RankingName, sizeof s.RankingName));
  return p;
}

std::string PossessionsChange(const Possessions& before, const Possessions& after) {
  std::ostringstream out;
  for (size_t id = 0; id < before.units.size() && id < after.units.size(); ++id) {
    const Unit& a = before.units[id];
    const Unit& b = after.units[id];
    // Raw bytes are compared, so a change in any field, printed or not, produces a line.
    if (std::memcmp(&a, &b, sizeof(Unit)) == 0) continue;
    out << "unit " << id << ": ";
    // A slot whose id is 0 is treated as empty: empty before means made, empty after means gone.
    if (a.id == 0) out << "made (kind " << int{b.kind} << ")";
    else if (b.id == 0) out << "gone (kind " << int{a.kind} << ")";
    else
      out << "kind " << int{a.kind} << " -> " << int{b.kind} << ", level " << int{a.level} << " -> " << int{b.level}
          << ", mark " << RankMarkOf(a) << " -> " << RankMarkOf(b) << ", max HP " << a.maxHp << " -> " << b.maxHp
          << ", group " << a.group << " -> " << b.group << ", post " << a.post << " -> " << b.post;
    // memcmp already found a difference, so this scan stops inside the Unit.
    size_t offset = 0;
    while (reinterpret_cast<const uint8_t*>(&a)[offset] == reinterpret_cast<const uint8_t*>(&b)[offset]) ++offset;
    out << " (first byte changed: " << offset << ")\n";
  }
  if (before.funds != after.funds) out << "Funds " << before.funds << " -> " << after.funds << "\n";
  if (before.essence != after.essence) out << "Essence " << before.essence << " -> " << after.essence << "\n";
  for (size_t i = 0; i < before.installations.size() && i < after.installations.size(); ++i)
    if (std::memcmp(&before.installations[i], &after.installations[i], sizeof(Installation)) != 0)
      out << "installation " << i << ": type " << int{before.installations[i].type} << " -> "
          << int{after.installations[i].type} << "\n";
  for (size_t i = 0; i < before.cellObjects.size() && i < after.cellObjects.size(); i += 2)
    if (before.cellObjects[i] != after.cellObjects[i] || before.cellObjects[i + 1] != after.cellObjects[i + 1]) {
      const size_t cell = i / 2;
      // For cell index kCellsPerFloor + 2*kGridWidth + 5 this prints floor 1 cell (5, 2).
      out << "floor " << cell / kCellsPerFloor << " cell (" << cell % kCellsPerFloor % kGridWidth << ", "
          << cell % kCellsPerFloor / kGridWidth << "): kind " << int{before.cellObjects[i]} << " -> "
          << int{after.cellObjects[i]} << "\n";
    }
  if (before.unlockedFloors != after.unlockedFloors)
    out << "open floors " << int{before.unlockedFloors} << " -> " << int{after.unlockedFloors} << "\n";
  // Only the fact of a change is reported, not which entries differ.
  if (before.trapAvailable != after.trapAvailable) out << "traps for sale changed\n";
  if (before.researchLevel != after.researchLevel)
    out << "research " << before.researchLevel << " -> " << after.researchLevel << "\n";
  if (before.rankingId != after.rankingId || before.rankingName != after.rankingName)
    out << "ranking \"" << before.rankingName << "\" (" << before.rankingId << ") -> \"" << after.rankingName << "\" ("
        << after.rankingId << ")\n";
  return out.str();
}
