/*
 * Reads the icon PNG from DATA.LE7 and sets its decoded pixels as the window icon, opening and
 * closing that archive only when it is not already the open one; any failure changes nothing.
 */
#include "game/window_icon.h"

#include <cstring>
#include <string>

#include "platform/kit.h"
#include "render/png_io.h"
#include "resources/archive.h"

void SetWindowIconFromData() {
  const bool opened = std::strcmp(OpenArchiveName(), "DATA.LE7") != 0;
  if (opened && OpenArchive("DATA.LE7", 1) != 0) return;
  ByteBuffer png;
  const ArchiveLookup found = FindArchiveEntry("DATA\\icon64.png", &png);
  if (opened) CloseArchive();
  PngImage icon;
  std::string error;
  if (found == ArchiveLookup::kFound && DecodePng(png.data.get(), png.size, icon, error) == 0)
    KitSetWindowIconPixels(icon.rgba.data(), icon.width, icon.height);
}
