// The text tables: assets/text/*.txt (UTF-8, LF) become Shift-JIS files with
// CR LF line ends, and "DATA\ver.txt" carries the data version.
#include <fstream>
#include <iterator>

#include "platform/sjis.h"
#include "tools/databuild/generator.h"

namespace {

struct TextSource {
  const char* file;         // under assets/text/
  const char* archivePath;  // where the game reads it
};

constexpr TextSource kTexts[] = {
    {"sys.txt", "DATA\\sys.txt"},
    {"eng.txt", "DATA3\\eng.txt"},
    {"jp.txt", "DATA3\\jp.txt"},
    {"hero_data.txt", "DATA3\\hero_data.txt"},
};

// Read with "%d %d" by the version check; nothing may come before the numbers.
constexpr char kVersion[] = "175 1";

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  if (!std::filesystem::is_directory(assets / "text")) return {};
  std::vector<std::filesystem::path> inputs;
  for (const auto& text : kTexts) inputs.push_back(assets / "text" / text.file);
  return inputs;
}

// One source file to Shift-JIS with CR LF, line by line so that an error can
// name the line.
bool Convert(const std::filesystem::path& source, std::vector<uint8_t>& out, std::string& error) {
  std::ifstream file(source, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    error = "cannot read " + source.string();
    return false;
  }
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    error = source.string() + ": starts with a byte-order mark";
    return false;
  }
  size_t start = 0;
  int lineNumber = 1;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = utf8.size();
    const std::string_view line(utf8.data() + start, end - start);
    const std::string where = source.string() + ":" + std::to_string(lineNumber) + ": ";
    for (char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        error = where + "holds a control character (tab, carriage return...)";
        return false;
      }
    }
    std::string sjis;
    if (!Utf8ToSjis(line, sjis)) {
      error = where + "has a character with no Shift-JIS (code page 932) form, or is not UTF-8";
      return false;
    }
    out.insert(out.end(), sjis.begin(), sjis.end());
    if (!lastLine) {
      out.push_back('\r');
      out.push_back('\n');
    }
    start = end + 1;
    ++lineNumber;
  }
  return true;
}

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  for (const auto& text : kTexts) {
    DataFile file{text.archivePath, {}};
    if (!Convert(input.assets / "text" / text.file, file.bytes, error)) return false;
    out.push_back(std::move(file));
  }
  out.push_back({"DATA\\ver.txt", std::vector<uint8_t>(kVersion, kVersion + sizeof kVersion - 1)});
  return true;
}

const bool registered = RegisterGenerator({"texts", 1, 0, Inputs, Make});

}  // namespace
