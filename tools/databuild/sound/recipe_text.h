// The line format shared by the sound sources under assets/sound/: one item a
// line, positional words first, then name=value settings; a '#' after a space starts a comment.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RecipeLine {
  int number = 0;                            // 1-based, for messages
  bool indented = false;                     // began with a space or tab
  std::vector<std::string> words;            // positional words
  std::map<std::string, std::string> settings;
};

std::vector<RecipeLine> SplitRecipeLines(const std::string& text);

// Reads a number setting if present. False (with a message naming the line)
// when the value is not a number.
bool ReadNumber(const RecipeLine& line, const std::string& name, double& value, std::string& error);

// "line 12: " + what, for errors.
std::string LineError(const RecipeLine& line, const std::string& what);
