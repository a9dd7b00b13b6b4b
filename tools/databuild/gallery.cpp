#include "tools/databuild/gallery.h"

#include <fstream>
#include <system_error>

#include "text/sjis.h"

namespace {

std::string FileName(const std::string& archivePath) {
  std::string name = archivePath;
  for (char& c : name)
    if (c == '\\') c = '_';
  return name;
}

// A text table as UTF-8, one "number: entry" line per entry, comments left out.
bool WriteTextSample(const std::string& path, const std::vector<uint8_t>& bytes,
                     const std::filesystem::path& dir, std::string& error) {
  std::string utf8;
  if (!SjisToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), utf8)) {
    error = path + " is not valid Shift-JIS";
    return false;
  }
  std::ofstream out(dir / (FileName(path) + ".txt"), std::ios::binary | std::ios::trunc);
  int entry = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find("\r\n", start);
    if (end == std::string::npos) end = utf8.size();
    const std::string line = utf8.substr(start, end - start);
    if (line.empty() || line[0] != ';') out << entry++ << ": " << line << '\n';
    start = end + 2;
  }
  if (!out) {
    error = "cannot write the sample of " + path;
    return false;
  }
  return true;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

bool WriteGallery(const DataFileSet& files, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir / "texts", ec);
  for (const auto& [path, bytes] : files) {
    if (EndsWith(path, ".txt") && !WriteTextSample(path, bytes, dir / "texts", error)) return false;
  }
  return true;
}
