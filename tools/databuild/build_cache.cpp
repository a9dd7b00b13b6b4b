/*
 * Computes a generator's cache key and reads and writes its cached outputs. Each entry is a file
 * named after the generator plus the key as 16 hex digits. Its bytes are the magic, a
 * little-endian u32 file count, then for each file a u32 path length, the path, a u32 byte count
 * and the bytes. StoreCachedOutput first removes every entry of the generator, then writes under a
 * temporary name and renames. LoadCachedOutput treats any short, overlong or mismatched file as a
 * miss.
 */
#include "tools/databuild/build_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr char kMagic[4] = {'D', 'H', 'D', 'C'};

// This is 64-bit FNV-1a: starting from the offset basis, each byte is xored in before the multiply
// by the prime.
struct Fnv64 {
  uint64_t value = 0xCBF29CE484222325ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= bytes[i];
      value *= 0x100000001B3ull;
    }
  }
  void AddU64(uint64_t v) { Add(&v, sizeof v); }
  // The length goes first, so the texts "ab" then "c" hash differently from "a" then "bc".
  void AddText(const std::string& text) {
    AddU64(text.size());
    Add(text.data(), text.size());
  }
};

std::filesystem::path CachePath(const std::filesystem::path& dir, const char* generator,
                                uint64_t key) {
  // The key is zero-padded lowercase hex. Key 0x1f for window-parts gives
  // window-parts-000000000000001f.bin, a name exactly 20 characters longer than the prefix plus
  // dash.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return dir / (std::string(generator) + "-" + hex + ".bin");
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool GetU32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v) {
  // Checking at > size first keeps size - at from wrapping around as an unsigned value.
  if (at > in.size() || in.size() - at < 4) return false;
  v = in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
  at += 4;
  return true;
}

}  // namespace

bool GeneratorKey(const Generator& generator, const std::vector<std::filesystem::path>& inputs,
                  uint64_t& key, std::string& error) {
  Fnv64 hash;
  hash.AddText(generator.name);
  hash.AddU64(static_cast<uint64_t>(generator.version));
  std::vector<char> buffer(1 << 16);
  for (const auto& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      error = "cannot read " + input.string();
      return false;
    }
    // The path is hashed too, in its '/'-separated form, so moving an input changes the key even
    // when its bytes stay the same.
    hash.AddText(input.generic_string());
    // The last read comes up short and ends the loop, but gcount still holds that partial count,
    // which gets hashed.
    while (file) {
      file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      hash.Add(buffer.data(), static_cast<size_t>(file.gcount()));
    }
  }
  key = hash.value;
  return true;
}

bool LoadCachedOutput(const std::filesystem::path& cacheDir, const char* generator, uint64_t key,
                      std::vector<DataFile>& files) {
  std::ifstream file(CachePath(cacheDir, generator, key), std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 8 || std::memcmp(in.data(), kMagic, 4) != 0) return false;
  size_t at = 4;
  uint32_t count = 0;
  if (!GetU32(in, at, count)) return false;
  std::vector<DataFile> loaded;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t pathSize = 0;
    uint32_t size = 0;
    if (!GetU32(in, at, pathSize) || in.size() - at < pathSize) return false;
    DataFile entry;
    entry.path.assign(reinterpret_cast<const char*>(in.data() + at), pathSize);
    at += pathSize;
    if (!GetU32(in, at, size) || in.size() - at < size) return false;
    entry.bytes.assign(in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    loaded.push_back(std::move(entry));
  }
  if (at != in.size()) return false;
  files = std::move(loaded);
  return true;
}

void StoreCachedOutput(const std::filesystem::path& cacheDir, const char* generator, uint64_t key,
                       const std::vector<DataFile>& files) {
  std::error_code ec;
  std::filesystem::create_directories(cacheDir, ec);
  const std::string prefix = std::string(generator) + "-";
  for (const auto& entry : std::filesystem::directory_iterator(cacheDir, ec)) {
    const std::string name = entry.path().filename().string();
    // Only this generator's names match. For window the prefix is window- and its names are 27
    // long, so a window-parts name, at 33 characters, is left alone.
    if (name.size() == prefix.size() + 20 && name.compare(0, prefix.size(), prefix) == 0)
      std::filesystem::remove(entry.path(), ec);
  }
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  PutU32(out, static_cast<uint32_t>(files.size()));
  for (const auto& f : files) {
    PutU32(out, static_cast<uint32_t>(f.path.size()));
    out.insert(out.end(), f.path.begin(), f.path.end());
    PutU32(out, static_cast<uint32_t>(f.bytes.size()));
    out.insert(out.end(), f.bytes.begin(), f.bytes.end());
  }
  // Written under a temporary name and renamed, so a killed build never
  // leaves a truncated entry under a valid key.
  const auto target = CachePath(cacheDir, generator, key);
  auto temp = target;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed write leaves the key's name unused, so the next build misses and rebuilds.
    if (!file) return;
  }
  std::filesystem::rename(temp, target, ec);
}
