// The line a text entry edits: Shift-JIS bytes up to a byte limit, filled from
// UTF-8 typed text, with a caret. Characters with no Shift-JIS form, or that
// would not fit whole, are refused, so a pair is never split. Beside it, the
// input method's composition: text being composed, not yet part of the line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TextEntryLine {
 public:
  explicit TextEntryLine(int maxBytes) : maxBytes_(maxBytes < 0 ? 0 : maxBytes) {}

  // Inserts what fits at the caret, character by character, and moves the
  // caret past it. Returns how many characters were refused.
  int Insert(const char* utf8);
  void Backspace();  // the character before the caret
  void Delete();     // the character after the caret
  // Caret moves by characters; both ends stop it.
  void MoveCaret(int characters);
  void CaretHome() { caret_ = 0; }
  void CaretEnd() { caret_ = charBytes_.size(); }

  const std::string& ShiftJis() const { return text_; }
  size_t CaretByte() const;  // where the caret stands in ShiftJis()

 private:
  size_t maxBytes_;
  std::string text_;
  std::vector<size_t> charBytes_;  // byte count of each character
  size_t caret_ = 0;               // in characters
};

// What the input method is composing, as it last reported it: the text (UTF-8),
// its cursor and the clause being converted, both in characters.
class TextComposition {
 public:
  // An empty text ends the composition. Positions outside the text are cut to it.
  void Set(const char* utf8, int cursor, int selectionLength);
  void Clear() { Set("", 0, 0); }
  bool Active() const { return !shiftJis_.empty(); }

  // The text as Shift-JIS for drawing; a character without a Shift-JIS form
  // shows as "?". Byte offsets into it mark the cursor and the clause.
  const std::string& ShiftJis() const { return shiftJis_; }
  size_t CursorByte() const { return cursorByte_; }
  size_t ClauseStartByte() const { return clauseStart_; }
  size_t ClauseEndByte() const { return clauseEnd_; }

 private:
  std::string shiftJis_;
  size_t cursorByte_ = 0, clauseStart_ = 0, clauseEnd_ = 0;
};

// One UTF-8 character (`count` bytes) as CP932 Shift-JIS into out (1 or 2
// bytes). Returns the byte count, or 0 when it has no Shift-JIS form.
int Utf8CharToShiftJis(const char* utf8, size_t count, char out[2]);
