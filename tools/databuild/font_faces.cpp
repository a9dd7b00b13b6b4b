/*
 * Finds system font files by role and wraps FreeType to render glyphs as 8-bit coverage masks.
 * FindSystemFont tries the role's fixed Debian path, then asks fc-match, and names the package to
 * install when both fail. A FontFace must be opened successfully before any other method, because
 * they all use the face pointer directly. SetPixelSize and SetHorizontalScale set state on the
 * face that later Ascender and Render calls depend on. Each FontFace owns its own FreeType library
 * and releases it together with the face.
 */
#include "tools/databuild/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <memory>

namespace {

struct SystemFontFile {
  SystemFont font;
  const char* debianPath;
  const char* pattern;  // fc-match pattern when the fixed path is absent
  const char* package;
};

// FindSystemFont stops at the first row whose font matches, so each role should appear once.
constexpr SystemFontFile kFiles[] = {
    {SystemFont::kGothic, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic",
     "fonts-ipafont-gothic"},
    {SystemFont::kGothicProportional, "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "IPAPGothic",
     "fonts-ipafont-gothic"},
    {SystemFont::kSans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans",
     "fonts-dejavu-core"},
    {SystemFont::kSansBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:bold",
     "fonts-dejavu-core"},
    {SystemFont::kSansCondensedBold, "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
     "DejaVu Sans Condensed:bold", "fonts-dejavu-core"},
    {SystemFont::kSerifBold, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "DejaVu Serif:bold",
     "fonts-dejavu-core"},
    {SystemFont::kSerifBoldItalic, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf",
     "DejaVu Serif:bold:italic", "fonts-dejavu-core"},
};

// fc-match's answer, accepted only when it names the family asked for (it
// falls back to any font otherwise).
std::filesystem::path FcMatch(const char* pattern) {
  // Prints the file path and the family on two lines; stderr is discarded so only fc-match's
  // answer is read.
  const std::string command = std::string("fc-match -f '%{file}\\n%{family}' '") + pattern + "' 2>/dev/null";
  // pclose runs when `pipe` leaves scope, on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  char file[1024] = {};
  char family[1024] = {};
  // If either line is missing, the result is an empty path, which FindSystemFont treats as not
  // found.
  if (!std::fgets(file, sizeof file, pipe.get())) return {};
  if (!std::fgets(family, sizeof family, pipe.get())) return {};
  std::string path(file);
  while (!path.empty() && path.back() == '\n') path.pop_back();
  // `wanted` is the pattern up to its first colon, so "DejaVu Sans:bold" is checked as "DejaVu
  // Sans"; the check is a substring test on the reported family.
  const std::string wanted(pattern, std::string(pattern).find(':') == std::string::npos
                                        ? std::string(pattern).size()
                                        : std::string(pattern).find(':'));
  if (std::string(family).find(wanted) == std::string::npos) return {};
  return path;
}

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

std::filesystem::path FindSystemFont(SystemFont font, std::string& error) {
  for (const auto& file : kFiles) {
    if (file.font != font) continue;
    // The fixed path wins without running fc-match, and error is set only when both lookups fail.
    if (std::filesystem::is_regular_file(file.debianPath)) return file.debianPath;
    auto found = FcMatch(file.pattern);
    if (!found.empty() && std::filesystem::is_regular_file(found)) return found;
    error = std::string("font \"") + file.pattern + "\" not found (install the Debian package " +
            file.package + ")";
    return {};
  }
  // Reached only when no row of kFiles names the font.
  error = "unknown system font";
  return {};
}

FontFace::~FontFace() {
  // The face is released before the library it was created from.
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontFace::Open(const std::filesystem::path& file, std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType does not start";
    return false;
  }
  // The library is stored before the face is opened, so the destructor frees it even when
  // FT_New_Face fails.
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    error = "FreeType cannot open " + file.string();
    return false;
  }
  face_ = face;
  return true;
}

bool FontFace::SetPixelSize(int pixels) { return FT_Set_Pixel_Sizes(Face(face_), 0, pixels) == 0; }

void FontFace::SetHorizontalScale(float scale) {
  // The matrix is 16.16 fixed point with only the x axis scaled; scale 0.8 gives 52428, and
  // 0x10000 keeps the vertical scale at 1.0.
  FT_Matrix matrix{static_cast<FT_Fixed>(scale * 65536.0f), 0, 0, 0x10000};
  FT_Set_Transform(Face(face_), &matrix, nullptr);
}

int FontFace::Ascender() const {
  // Metrics are in 26.6 fixed point, and adding 63 before the shift rounds up; for example,
  // 1000/64 = 15.6 becomes (1000 + 63) >> 6 = 16.
  return static_cast<int>((Face(face_)->size->metrics.ascender + 63) >> 6);
}

bool FontFace::HasGlyph(char32_t c) const { return FT_Get_Char_Index(Face(face_), c) != 0; }

bool FontFace::Render(char32_t c, GlyphMask& out, int embolden) const {
  FT_Face face = Face(face_);
  const FT_UInt index = FT_Get_Char_Index(face, c);
  // Glyph index 0 means the face has no glyph for c.
  if (index == 0) return false;
  // FT_LOAD_NO_BITMAP forces an outline load, which is the only format the embolden step below
  // applies to.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&slot->outline, embolden);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // The 26.6 advance is rounded to nearest, so 650 gives (650 + 32) >> 6 = 10; emboldening by 64
  // adds (64 + 32) >> 6 = 1 more pixel.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (embolden > 0) out.advance += (embolden + 32) >> 6;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<size_t>(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
  return true;
}
