// The game's glossary (assets/text/glossary.txt): each term in English and
// Japanese with the words that must never stand for it, so every screen,
// caption and package text calls one thing by one name.
#pragma once

#include <string>
#include <vector>

enum class GlossaryLanguage { kEnglish, kJapanese };

struct GlossaryTerm {
  std::vector<std::string> english, japanese;  // the term's own forms
  struct Avoided {
    GlossaryLanguage language;
    std::string word;
  };
  std::vector<Avoided> avoided;
  std::vector<std::string> exceptions;  // "jp:87": texts that use an avoided word rightly
};

// Parses the glossary (UTF-8). False with error naming the line on a line
// that is not "English | Japanese | avoided | exceptions".
bool ParseGlossary(const std::string& text, std::vector<GlossaryTerm>& terms, std::string& error);

// One line per avoided word found in a UTF-8 text of the given language
// ("「地形ボタン」 for Dig: write 掘削"), each starting with where. English
// words match whole and in any case; a word inside one of the term's own
// forms is fine, and so is any text whose name is among the term's exceptions.
void CheckGlossary(const std::vector<GlossaryTerm>& terms, const std::string& where, const std::string& name,
                   GlossaryLanguage language, const std::string& utf8, std::vector<std::string>& problems);
