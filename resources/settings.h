// The game's own settings beside the options file: "settings.ini", plain
// "key = value" lines a player can read and edit. Lines the game does not use
// (other keys, comments, mistakes) are kept as they stand when the file is
// written again; a bad line, or a value a setting does not accept, counts as
// missing and the setting's default applies.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kSettingsFileName = "settings.ini";

// Keys of the game's own settings (the shell gives their defaults); a
// choice's first value is its default.
constexpr const char* kSettingScaling = "scaling";        // sharp | whole
constexpr const char* kSettingFullScreen = "fullscreen";  // ask | yes | no

// The lines of one settings file. Keys and choice values compare without
// regard to ASCII case; when a key appears twice the last line counts.
class Settings {
 public:
  // Any line ending; never fails.
  void Parse(std::string_view text);
  std::string Format() const;

  // The value, or nullptr when no good line has the key.
  const std::string* Find(std::string_view key) const;
  // The index of the value among `choices`, or 0 (the default) when the key is
  // missing or its value is not one of them.
  int Choice(std::string_view key, std::initializer_list<std::string_view> choices) const;
  // The value as a whole number within min..max, else fallback.
  int Int(std::string_view key, int fallback, int min, int max) const;

  // Changes the key's line in place, or adds one at the end. A key must be
  // letters, digits, '_', '-' or '.'; a value one line without surrounding
  // spaces. Returns false (nothing changed) otherwise.
  bool Set(std::string_view key, std::string_view value);
  // Adds the key with its comment line above it when the file lacks it, so a
  // player sees every setting there is. True when it added the key.
  bool AddMissing(std::string_view key, std::string_view value, std::string_view comment);
  // When the key's line still holds oldValue under oldComment, as AddMissing
  // wrote a former default, both become the new ones: a default the player
  // never chose follows the game's new one. True when it replaced them.
  bool ReplaceFormerDefault(std::string_view key, std::string_view oldValue, std::string_view oldComment,
                            std::string_view value, std::string_view comment);

 private:
  struct Line {
    std::string text;  // as read, or as formatted once set
    std::string key;   // empty for comments, blank and bad lines
    std::string value;
  };
  Line* FindLine(std::string_view key);
  std::vector<Line> lines_;
};

extern Settings GameSettings;

// A setting the game reads: its default, and the comment a file shows above it.
struct SettingDefault {
  const char* key;
  const char* value;
  const char* comment;
};
// Reads "settings.ini" from the player-files folder into GameSettings and
// adds each of `defaults` the file lacks, writing the file when it added one,
// so a player finds every setting there. A missing or unreadable file starts
// empty.
void LoadSettings(std::initializer_list<SettingDefault> defaults);
// Writes GameSettings atomically. A failure is reported (kind kWriteFailed)
// and returns -1.
int SaveSettings();

// The same for a given path (tools, tests). 0, or -1 when the file could not
// be read (out then holds nothing) or written.
int ReadSettingsFile(const char* path, Settings* out);
int WriteSettingsFile(const char* path, const Settings& settings);
