#include "tools/databuild/art/small_figures.h"

#include "tools/databuild/art/icons.h"

void AddSmallFigures(SheetMaker& sheet) {
  for (int kind = 1; kind <= kSmallFigureKinds; ++kind) {
    Canvas c(16, 16);
    const bool hero = kind >= 19;
    const float t = static_cast<float>((kind * 37) % 17) / 16.0f;
    const Rgb body = hero ? MixRgb({70, 120, 220}, {200, 210, 230}, t) : MixRgb({200, 60, 40}, {120, 200, 70}, t);
    c.FillEllipse(8.5f, 15, 5, 1.5f, {0, 0, 0}, 0.5f);
    c.FillEllipse(8, 10, 5, 5.5f, art::kInk);
    c.FillEllipse(8, 10, 4, 4.5f, body);
    c.FillEllipse(8, 4.5f, 3.5f, 3.5f, art::kInk);
    c.FillEllipse(8, 4.5f, 2.6f, 2.6f, hero ? Rgb{240, 200, 160} : Scale(body, 1.2f));
    c.FillEllipse(7, 9, 1.5f, 2.5f, {255, 255, 255}, 0.35f);
    sheet.Add(c);
  }
}
