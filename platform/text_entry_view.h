// The modal text entry's picture: a framed box holding the line with the
// input method's composition at the caret (underlined, the clause being
// converted underlined more heavily) and the caret, lettered with the text
// painter in use.
#pragma once

#include <cstdint>

#include "platform/text_entry_line.h"

// Where the caret stands, in frame pixels: the candidate list goes under it.
struct TextEntryCaret {
  int x, y, height;
};

// Draws over a width x height RGB555 picture with the line's top-left at
// (x, y); the box has room for maxBytes and grows for a long composition.
TextEntryCaret DrawTextEntry(uint16_t* pixels, int width, int height, int x, int y, int maxBytes,
                             const TextEntryLine& line, const TextComposition& composition, bool caretShown);
