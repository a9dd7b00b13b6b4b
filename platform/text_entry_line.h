// The line a text entry edits: Shift-JIS bytes up to a byte limit, filled from
// UTF-8 typed text. Characters with no Shift-JIS form, or that would not fit
// whole, are refused, so a pair is never split.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TextEntryLine {
 public:
  explicit TextEntryLine(int maxBytes) : maxBytes_(maxBytes < 0 ? 0 : maxBytes) {}

  // Appends what fits, character by character. Returns how many characters
  // were refused.
  int Insert(const char* utf8);
  void Backspace();
  const std::string& ShiftJis() const { return text_; }

 private:
  size_t maxBytes_;
  std::string text_;
  std::vector<size_t> charBytes_;  // byte count of each character, for Backspace
};

// One UTF-8 character (`count` bytes) as CP932 Shift-JIS into out (1 or 2
// bytes). Returns the byte count, or 0 when it has no Shift-JIS form.
int Utf8CharToShiftJis(const char* utf8, size_t count, char out[2]);
