/*
 * Holds the settings file as a list of lines, each keeping its original text beside the key and
 * value parsed from it, so Format writes unused and malformed lines back exactly. Parse builds the
 * list, and Find, Choice and Int read from it, with the last line of a key winning. Set,
 * AddMissing and ReplaceFormerDefault change or append lines, and rewrite only the text of a line
 * they set. LoadSettings ties these to GameSettings: it reads the file, gives an empty file the
 * header, adds missing defaults, and saves when it added something or could not read the file.
 */
#include "resources/settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "resources/error_report.h"
#include "resources/file_write.h"
#include "resources/game_file.h"

Settings GameSettings;

namespace {
constexpr std::string_view kHeader = "# Dreadhallow QR settings: one \"key = value\" a line";

// Only the ASCII letters A to Z fold, so keys compare the same whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool IsKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

bool IsValue(std::string_view value) {
  // A value may not start or end with a space or tab and may hold no control byte or DEL, so a
  // line that Set writes parses back to the same value.
  return Trim(value) == value && std::none_of(value.begin(), value.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}
}  // namespace

void Settings::Parse(std::string_view text) {
  lines_.clear();
  // The mark is dropped before the first line is split, so it never becomes part of the first key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from an editor
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // When no newline is left, the rest is the last line. A text that ends in a newline adds no
    // empty line, so Format, which ends every line with one, gives the same text back.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // One carriage return is stripped to accept CRLF endings; the line is stored without it and
    // written back with a plain newline.
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    Line line{std::string(raw), {}, {}};
    const std::string_view trimmed = Trim(raw);
    const size_t equals = trimmed.find('=');
    // Lines that start with '#', ';' or '[' stay text only, so comments and section headers never
    // become keys.
    const bool comment = trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';' || trimmed[0] == '[';
    // A line keeps an empty key, and so counts as missing, unless the part before its first '=' is
    // a valid key; the value may itself hold '='. For " Volume = a=b ", the key is "Volume" and
    // the value "a=b".
    if (!comment && equals != std::string_view::npos && IsKey(Trim(trimmed.substr(0, equals)))) {
      line.key = Trim(trimmed.substr(0, equals));
      line.value = Trim(trimmed.substr(equals + 1));
    }
    lines_.push_back(std::move(line));
  }
}

std::string Settings::Format() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + "\n";
  return text;
}

Settings::Line* Settings::FindLine(std::string_view key) {
  // The search runs from the end, so when a key appears twice the later line counts.
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
    if (!line->key.empty() && SameWord(line->key, key)) return &*line;
  return nullptr;
}

const std::string* Settings::Find(std::string_view key) const {
  // The const_cast only lets the const lookup share FindLine's search; the result is handed out as
  // const.
  const Line* line = const_cast<Settings*>(this)->FindLine(key);
  return line ? &line->value : nullptr;
}

int Settings::Choice(std::string_view key, std::initializer_list<std::string_view> choices) const {
  const std::string* value = Find(key);
  if (!value) return 0;
  int index = 0;
  for (std::string_view choice : choices) {
    if (SameWord(*value, choice)) return index;
    ++index;
  }
  return 0;
}

int Settings::Int(std::string_view key, int fallback, int min, int max) const {
  const std::string* value = Find(key);
  if (!value) return fallback;
  int number = 0;
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, number);
  // The whole value must parse: "12abc", "+5", an empty value or one outside min..max all give
  // fallback; a leading minus is accepted.
  return error == std::errc{} && stop == end && number >= min && number <= max ? number : fallback;
}

bool Settings::Set(std::string_view key, std::string_view value) {
  if (!IsKey(key) || !IsValue(value)) return false;
  Line* line = FindLine(key);
  if (!line) {
    lines_.push_back({});
    line = &lines_.back();
    // A new line keeps the key as spelled here; a found line keeps the file's spelling, since only
    // its value and text are rewritten.
    line->key = key;
  }
  line->value = value;
  // The text is rebuilt from key and value, which drops the line's old spacing; an empty value is
  // written as "key =" with no space after it.
  line->text = line->key + (line->value.empty() ? " =" : " = ") + line->value;
  return true;
}

bool Settings::AddMissing(std::string_view key, std::string_view value, std::string_view comment) {
  if (Find(key)) return false;
  // The comment goes in first so it sits right above the key's line, and it is taken back out if
  // Set rejects the key or value.
  if (!comment.empty()) lines_.push_back({std::string(comment), {}, {}});
  if (Set(key, value)) return true;
  if (!comment.empty()) lines_.pop_back();
  return false;
}

bool Settings::ReplaceFormerDefault(std::string_view key, std::string_view oldValue, std::string_view oldComment,
                                    std::string_view value, std::string_view comment) {
  Line* line = FindLine(key);
  // Only a line directly under the exact former comment that still holds the former value is
  // replaced, so a value or comment the player edited stays.
  if (!line || line == &lines_.front() || line->value != oldValue || (line - 1)->text != oldComment) return false;
  // The value is checked before the comment is touched, so a rejected value leaves both lines as
  // they were.
  if (!IsValue(value)) return false;
  (line - 1)->text = comment;
  return Set(key, value);
}

int ReadSettingsFile(const char* path, Settings* out) {
  *out = Settings{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // Only a stream error fails; an empty file parses to no lines.
  if (in.bad()) return -1;
  out->Parse(text);
  return 0;
}

int WriteSettingsFile(const char* path, const Settings& settings) {
  const std::string text = settings.Format();
  return WriteFileAtomically(path, text.data(), text.size());
}

void LoadSettings(std::initializer_list<SettingDefault> defaults) {
  const bool read = ReadSettingsFile(GamePath(kSettingsFileName), &GameSettings) == 0;
  // An unreadable file, or one with no lines at all, starts again from the header comment alone.
  if (!read || GameSettings.Format().empty()) GameSettings.Parse(kHeader);
  bool added = false;
  for (const SettingDefault& s : defaults) added |= GameSettings.AddMissing(s.key, s.value, s.comment);
  // A file that could not be read is written even when no default was added, so the folder always
  // gets a settings file then.
  if (added || !read) SaveSettings();
}

int SaveSettings() {
  const char* path = GamePath(kSettingsFileName);
  if (WriteSettingsFile(path, GameSettings) == 0) return 0;
  ReportResourceError(ResourceError::kWriteFailed, path, "cannot write the settings to %s", path);
  return -1;
}
