/*
 * Splits recipe text into numbered lines of plain words and key=value settings, dropping comments
 * and blank lines. It reads optional numeric settings and prefixes errors with the source line
 * number.
 */
#include "tools/databuild/sound/recipe_text.h"

#include <cstdlib>
#include <sstream>

std::vector<RecipeLine> SplitRecipeLines(const std::string& text) {
  std::vector<RecipeLine> lines;
  std::istringstream input(text);
  std::string raw;
  // The number counts every raw line, including blank and comment lines, so errors point at the
  // real source line.
  for (int number = 1; std::getline(input, raw); ++number) {
    // A comment's '#' stands alone; inside a word it is a sharp (c#5, F#m).
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        raw.erase(i);
        break;
      }
    RecipeLine line;
    line.number = number;
    line.indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
    std::istringstream words(raw);
    std::string word;
    while (words >> word) {
      // An '=' at the start leaves a word plain. A repeated key keeps its last value.
      if (const size_t eq = word.find('='); eq != std::string::npos && eq > 0)
        line.settings[word.substr(0, eq)] = word.substr(eq + 1);
      else
        line.words.push_back(word);
    }
    // Lines left empty are skipped, but the numbering keeps counting them.
    if (!line.words.empty() || !line.settings.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool ReadNumber(const RecipeLine& line, const std::string& name, double& value, std::string& error) {
  const auto found = line.settings.find(name);
  // An absent setting leaves value as it was and still succeeds.
  if (found == line.settings.end()) return true;
  char* end = nullptr;
  const double parsed = std::strtod(found->second.c_str(), &end);
  // The whole text must parse, so "1.5x" and an empty value are rejected.
  if (found->second.empty() || *end != '\0') {
    error = LineError(line, name + "=" + found->second + " is not a number");
    return false;
  }
  value = parsed;
  return true;
}

std::string LineError(const RecipeLine& line, const std::string& what) {
  return "line " + std::to_string(line.number) + ": " + what;
}
