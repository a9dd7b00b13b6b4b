// dhqr-tool map render: one floor of a save drawn the way the game draws its
// terrain, to look at generated and dug floors.
#include <cstdlib>
#include <string>
#include <vector>

#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "dungeon/terrain_draw.h"
#include "render/png_io.h"
#include "render/vh.h"
#include "resources/archive.h"
#include "resources/byte_buffer.h"
#include "tools/dhqr/command.h"

namespace {

constexpr const char* kPalettePicture = "DATA\\KOUTEISA_QR.VH";
// Dug ground sinks by up to 162 / 6 pixels below the map's last row.
constexpr int kRenderHeight = kHeightmapHeight + 28;

int RunRender(int argc, char** argv) {
  if (argc != 4) return DhqrUsage();
  char* end = nullptr;
  const long floor = std::strtol(argv[2], &end, 10);
  if (!*argv[2] || *end || floor < 0 || floor >= kFloorCount) return DhqrFail("floor '%s' is not 0..5", argv[2]);

  std::string reason;
  ResetPlayTimeClock();
  if (ReadSaveFile(argv[1], &reason) != 0) return DhqrFail("%s: invalid save: %s", argv[1], reason.c_str());

  ByteBuffer file;
  if (LoadArchiveFile(kPalettePicture, &file, "DATA.LE7", 0) != 0) {
    CloseArchive();  // a failed load leaves the archive open; the loader said why
    return kDhqrExitFailure;
  }
  PictureVH palettes;
  if (LoadVHBytes(std::vector<uint8_t>(file.data.get(), file.data.get() + file.size), palettes, kPalettePicture) != 0 ||
      CheckTerrainPalettes(palettes) != 0)
    return DhqrFail("DATA/KOUTEISA_QR.VH does not hold the seven 256-entry terrain palettes");

  std::vector<Pixel> pixels(static_cast<size_t>(kHeightmapWidth) * kRenderHeight, 0);
  const Surface target{pixels.data(), 0, 0, kHeightmapWidth, kRenderHeight, kHeightmapWidth * 2};
  BindFloor(static_cast<int>(floor));
  DrawTerrain(target, target, 0, 0, palettes, FloorPalettes(static_cast<int>(floor)), kTerrainDepthScale);

  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Pixel p = pixels[i];
    rgb[3 * i] = static_cast<uint8_t>((p >> 7) & 0xF8);
    rgb[3 * i + 1] = static_cast<uint8_t>((p >> 2) & 0xF8);
    rgb[3 * i + 2] = static_cast<uint8_t>((p & 0x1F) << 3);
  }
  std::string error;
  if (WritePng(argv[3], kHeightmapWidth, kRenderHeight, rgb.data(), 3, error) != 0)
    return DhqrFail("cannot write %s: %s", argv[3], error.c_str());
  return 0;
}

DhqrRegistrar g_render({"map render", "FILE FLOOR OUT.png", "one floor of a save drawn as the game draws its terrain",
                        RunRender});

}  // namespace
