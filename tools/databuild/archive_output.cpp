/*
 * Splits a DataFileSet by path prefix into the three archives and packs each with BuildArchive.
 * WriteArchives first rejects any path outside the three roots. For each archive it packs the
 * matching files with the root stripped and backslashes turned into slashes. It skips an archive
 * whose bytes equal the existing file; otherwise it writes a .tmp file and renames it onto the
 * target.
 */
#include "tools/databuild/archive_output.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "resources/archive_writer.h"

namespace {

struct ArchiveName {
  const char* root;
  const char* file;
};
// Roots match case-sensitively and include the trailing backslash: "Data2\\x.bmp" goes to
// DATA2.LE7, while "DATA2\\x.bmp" matches no archive.
constexpr ArchiveName kArchives[] = {{"DATA", "DATA.LE7"}, {"Data2", "DATA2.LE7"}, {"DATA3", "DATA3.LE7"}};

bool SameAsOnDisk(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // A missing or unreadable file compares unequal, so the archive is written.
  const std::vector<uint8_t> old((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return old == bytes;
}

bool PackArchive(const ArchiveName& archive, const DataFileSet& files, std::vector<uint8_t>& packed,
                 std::string& error) {
  const std::string prefix = std::string(archive.root) + "\\";
  std::vector<ArchiveSource> sources;
  for (const auto& [path, bytes] : files) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    // "DATA3\\sub\\a.txt" is stored as "sub/a.txt".
    std::string inside = path.substr(prefix.size());
    for (char& c : inside)
      if (c == '\\') c = '/';
    sources.push_back({inside, bytes});
  }
  if (BuildArchive(archive.root, sources, &packed) != 0) {
    error = std::string("cannot pack ") + archive.file + " (reason above)";
    return false;
  }
  return true;
}

}  // namespace

bool WriteArchives(const DataFileSet& files, const std::filesystem::path& outDir, std::string& error) {
  for (const auto& [path, bytes] : files) {
    bool known = false;
    for (const auto& archive : kArchives)
      known = known || path.compare(0, std::string(archive.root).size() + 1, std::string(archive.root) + "\\") == 0;
    if (!known) {
      error = "file " + path + " is in no archive (paths start with DATA\\, Data2\\ or DATA3\\)";
      return false;
    }
  }
  std::error_code ec;
  // A failure here is not reported; a directory that could not be made shows up as the write error
  // below.
  std::filesystem::create_directories(outDir, ec);
  for (const auto& archive : kArchives) {
    std::vector<uint8_t> packed;
    if (!PackArchive(archive, files, packed, error)) return false;
    const auto target = outDir / archive.file;
    // An unchanged archive keeps its file and timestamp.
    if (SameAsOnDisk(target, packed)) continue;
    auto temp = target;
    temp += ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
      if (!out) {
        error = "cannot write " + temp.string();
        return false;
      }
    }
    // Writing to a .tmp name first means a failed write leaves the target as it was.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
      error = "cannot write " + target.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}
