// Paged text (the help pages): each page on a tiled panel over the backdrop,
// dissolved in and held until a click. Runs as "pages".
#pragma once

#include "text/text_table.h"

// Shows entries first..last of the table one after another over the picture
// in BackdropBuffer, each composed in a picture of its own (the other
// buffers are left as they were). 0, or -1 when the window was closed or
// memory ran out.
[[nodiscard]] int ShowTextPages(const TextTable& pages, int first, int last);
