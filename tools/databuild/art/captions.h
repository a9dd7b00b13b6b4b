// The words drawn into the interface art (assets/art/captions.txt), in the
// language being drawn. A generator draws each captioned picture once per
// language inside a CaptionLanguage scope; Caption(id) gives the words, and
// the Japanese picture goes to LanguagePicturePath(path, kLanguageJapanese).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "resources/language_pictures.h"

constexpr const char* kCaptionSource = "art/captions.txt";  // under assets/
constexpr int kArtLanguages[] = {kLanguageEnglish, kLanguageJapanese};

struct CaptionEntry {
  std::string id, english, japanese;
};

// "id | English | Japanese" lines; ";" starts a comment line. False with
// error naming the line on anything else or a repeated id.
bool ParseCaptions(const std::string& text, std::vector<CaptionEntry>& entries, std::string& error);
bool ReadCaptions(const std::filesystem::path& assets, std::vector<CaptionEntry>& entries, std::string& error);

// Makes language the one Caption answers in, until the scope ends.
class CaptionLanguage {
 public:
  CaptionLanguage(const std::filesystem::path& assets, int language);
  ~CaptionLanguage();
  CaptionLanguage(const CaptionLanguage&) = delete;
  CaptionLanguage& operator=(const CaptionLanguage&) = delete;
  // False with error when the captions could not be read or an unknown id
  // was asked for.
  bool ok(std::string& error) const;

 private:
  friend std::string Caption(const char* id);
  std::vector<CaptionEntry> entries_;
  int language_;
  std::string error_;
};

// The words of caption id in the current scope's language; an unknown id (or
// no scope) gives "?id" and fails the scope.
std::string Caption(const char* id);
