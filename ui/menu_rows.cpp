/*
 * Makes a choice-list painter from a caller-owned MenuRow array. The lambda keeps only the
 * pointer, skips icons whose cell is negative, draws icons translucent when alpha is below 1, and
 * returns labelOffset for every row.
 */
#include "ui/menu_rows.h"

#include "render/cell_draw.h"
#include "resources/resource_loading.h"

ChoiceRowPainter MenuRowPainter(const MenuRow* rows, int count, int labelOffset) {
  return [rows, count, labelOffset](const Surface& s, int row, int x, int y) {
    if (row < 0 || row >= count) return labelOffset;
    for (const RowIcon& icon : rows[row].icons) {
      if (icon.cell < 0) continue;
      const CV12HF& sheet = icon.system ? SystemSheet : MainSheet;
      if (icon.alpha < 1.0f)
        DrawCellAlpha(sheet, s, s, x + icon.dx, y + icon.dy, icon.cell, icon.alpha);
      else
        DrawCell(sheet, s, s, x + icon.dx, y + icon.dy, icon.cell);
    }
    return labelOffset;
  };
}
