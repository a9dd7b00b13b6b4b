// Where wrapped text breaks its lines. Japanese breaks between any two
// characters except that no line starts with a small kana, the long vowel
// mark, a closing bracket or 、。，．・：；！？… and no line ends with an
// opening bracket; 、 and 。 (and a space) may hang past the width instead of
// moving down. Runs of ASCII characters (English words, numbers such as
// "+10") break only at spaces; a run longer than the whole width breaks where
// it must.
#pragma once

#include "text/font.h"

// Line-breaking classes of the Shift-JIS character at text.
bool CannotStartLine(const char* text);
bool CannotEndLine(const char* text);

struct WrappedLine {
  const char* end;   // just past the line's last byte
  const char* next;  // where the next line starts (past a line break), or the terminator
};

// The first line of text in font when lines must stay narrower than maxWidth
// (a character ending exactly at the width moves down; the first character
// of a line always stays). Markup takes no width and goes with the character
// after it.
WrappedLine WrapLine(TextFont& font, const char* text, int maxWidth);

// Whether the line is the text's last: a final line break still starts an
// empty line after it.
inline bool EndsText(const WrappedLine& line) { return line.next == line.end && !*line.next; }
