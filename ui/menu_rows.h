// Row icons of the building menus' choice lists: each row draws up to two
// cells at offsets from its left top corner and moves its label sideways.
#pragma once

#include "ui/choice_list.h"

struct RowIcon {
  bool system;  // a cell of "DATA\sys.v12", else of "DATA\main.v12"
  int cell;     // -1: nothing
  int dx, dy;
  float alpha;  // 1: opaque
};
struct MenuRow {
  RowIcon icons[2];
};

// A painter for ShowChoiceList drawing rows[row] (rows past count draw
// nothing); every row's label moves by labelOffset. rows must outlive it.
ChoiceRowPainter MenuRowPainter(const MenuRow* rows, int count, int labelOffset);
