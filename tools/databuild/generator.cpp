/*
 * Holds the lists that the static registrars of generators and checks fill, and hands out sorted
 * copies of them. Sorting on every call makes the run order independent of the order in which the
 * files' static initialisers ran.
 */
#include "tools/databuild/generator.h"

#include <algorithm>
#include <cstring>

namespace {

// Function-local so registrars in other files may run first.
std::vector<Generator>& Generators() {
  static std::vector<Generator> list;
  return list;
}

std::vector<DataCheck>& Checks() {
  static std::vector<DataCheck> list;
  return list;
}

}  // namespace

// It returns true so that a namespace-scope const bool can be initialised with it, which makes
// each file register itself during static initialisation.
bool RegisterGenerator(const Generator& generator) {
  Generators().push_back(generator);
  return true;
}

bool RegisterCheck(const DataCheck& check) {
  Checks().push_back(check);
  return true;
}

std::vector<Generator> RegisteredGenerators() {
  std::vector<Generator> list = Generators();
  // Ties on order are broken by name. The generators here all have order 0, so they run as
  // kana_font, number_font, text_fonts, texts.
  std::sort(list.begin(), list.end(), [](const Generator& a, const Generator& b) {
    if (a.order != b.order) return a.order < b.order;
    return std::strcmp(a.name, b.name) < 0;
  });
  return list;
}

std::vector<DataCheck> RegisteredChecks() {
  std::vector<DataCheck> list = Checks();
  std::sort(list.begin(), list.end(),
            [](const DataCheck& a, const DataCheck& b) { return std::strcmp(a.name, b.name) < 0; });
  return list;
}
