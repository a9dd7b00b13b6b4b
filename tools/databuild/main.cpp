// dh-databuild: makes the game's data archives from assets/.
//   dh-databuild --assets DIR --out DIR --cache DIR [--gallery DIR]
//   dh-databuild --icons DIR
// Runs every registered generator (reusing cached outputs whose inputs did not
// change), runs every check on the result, and writes DATA.LE7, DATA2.LE7 and
// DATA3.LE7 into the out folder; with --gallery it also writes contact sheets.
// --icons writes only the window icon's PNG files (icon32.png ...) into DIR,
// for the desktop's icon theme.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/databuild/archive_output.h"
#include "tools/databuild/build_cache.h"
#include "tools/databuild/gallery.h"
#include "tools/databuild/generator.h"

namespace {

// Paths taken from the command line. gallery stays empty unless --gallery is given, and an empty
// gallery means no contact sheets are written.
struct Options {
  std::filesystem::path assets;
  std::filesystem::path out;
  std::filesystem::path cache;
  std::filesystem::path gallery;
};

// Reads flag/value pairs from argv[1] on, and any unknown flag fails the parse. If a flag is
// repeated, its later value overwrites the earlier one.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--assets") == 0) options.assets = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) options.out = argv[i + 1];
    else if (std::strcmp(argv[i], "--cache") == 0) options.cache = argv[i + 1];
    else if (std::strcmp(argv[i], "--gallery") == 0) options.gallery = argv[i + 1];
    else return false;
  }
  // An even argc means a flag was left without a value: argc 7 is three full pairs, while argc 6
  // leaves one flag dangling. assets, out and cache are all required.
  return argc % 2 == 1 && !options.assets.empty() && !options.out.empty() && !options.cache.empty();
}

// Adds one generator's files to files. They come from the cache when the key matches; otherwise
// make runs and its result is stored. A key error, a make error or a path clash returns false, and
// main then stops.
bool RunGenerator(const Generator& generator, const Options& options, DataFileSet& files) {
  const auto inputs = generator.inputs(options.assets);
  // A generator with no inputs is treated as not yet usable and counts as a success, so the build
  // goes on without its files.
  if (inputs.empty()) {
    std::printf("dh-databuild: %s: sources not there yet, skipped\n", generator.name);
    return true;
  }
  uint64_t key = 0;
  std::string error;
  if (!GeneratorKey(generator, inputs, key, error)) {
    std::fprintf(stderr, "dh-databuild: %s: %s\n", generator.name, error.c_str());
    return false;
  }
  std::vector<DataFile> made;
  if (!LoadCachedOutput(options.cache, generator.name, key, made)) {
    std::printf("dh-databuild: making %s\n", generator.name);
    // make is handed the set filled by the generators run before this one, so it can see only the
    // outputs of earlier registrations.
    const GeneratorInput input{options.assets, &files};
    if (!generator.make(input, made, error)) {
      std::fprintf(stderr, "dh-databuild: %s: %s\n", generator.name, error.c_str());
      return false;
    }
    StoreCachedOutput(options.cache, generator.name, key, made);
  }
  for (auto& file : made) {
    // Each archive path may come from one generator only. A clash fails the whole build instead of
    // letting the later generator win.
    if (files.count(file.path) != 0) {
      std::fprintf(stderr, "dh-databuild: %s: %s is already made by another generator\n",
                   generator.name, file.path.c_str());
      return false;
    }
    files.emplace(std::move(file.path), std::move(file.bytes));
  }
  return true;
}

// The window icon's sizes as plain PNG files named after their archive paths.
int WriteIcons(const std::filesystem::path& folder) {
  for (const auto& generator : RegisteredGenerators()) {
    if (std::strcmp(generator.name, "window-icon") != 0) continue;
    std::vector<DataFile> made;
    std::string error;
    // make runs with an empty assets path and no file set, so this generator must build its files
    // without either.
    if (!generator.make(GeneratorInput{{}, nullptr}, made, error)) {
      std::fprintf(stderr, "dh-databuild: %s: %s\n", generator.name, error.c_str());
      return 1;
    }
    std::filesystem::create_directories(folder);
    for (const DataFile& file : made) {
      // Keeps the part after the last backslash, so DATA\icon32.png becomes icon32.png. A path
      // with no backslash is kept whole, because rfind's npos plus one wraps to 0.
      const std::filesystem::path path = folder / file.path.substr(file.path.rfind('\\') + 1);
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
      // flush reports failure for a stream that never opened as well as for a failed write.
      if (!out.flush()) {
        std::fprintf(stderr, "dh-databuild: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  // Reached only when no registered generator has that name.
  std::fprintf(stderr, "dh-databuild: no window-icon generator\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // --icons is matched before the normal parsing, and only as the sole pair of arguments.
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return WriteIcons(argv[2]);
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: dh-databuild --assets DIR --out DIR --cache DIR [--gallery DIR]\n"
                         "       dh-databuild --icons DIR\n");
    // Exit code 2 marks bad usage, and 1 marks a failed build.
    return 2;
  }
  DataFileSet files;
  // Generators run in registration order, and the first failure ends the build with code 1.
  for (const auto& generator : RegisteredGenerators())
    if (!RunGenerator(generator, options, files)) return 1;

  int problems = 0;
  // Every check runs even after problems are found, so one build lists all of them at once.
  for (const auto& check : RegisteredChecks()) {
    std::vector<std::string> found;
    check.run(files, options.assets, found);
    for (const auto& line : found) std::fprintf(stderr, "dh-databuild: %s: %s\n", check.name, line.c_str());
    problems += static_cast<int>(found.size());
  }
  if (problems > 0) {
    std::fprintf(stderr, "dh-databuild: %d problem(s) in the data; archives not written\n", problems);
    return 1;
  }

  std::string error;
  if (!WriteArchives(files, options.out, error)) {
    std::fprintf(stderr, "dh-databuild: %s\n", error.c_str());
    return 1;
  }
  // The gallery is written only after the archives have been written successfully.
  if (!options.gallery.empty() && !WriteGallery(files, options.gallery, error)) {
    std::fprintf(stderr, "dh-databuild: gallery: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
