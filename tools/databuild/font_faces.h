// FreeType faces of the installed system fonts the font sheets are drawn from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The system font files the builder draws from, found at their Debian paths or
// through fc-match. Each is named by its role.
enum class SystemFont {
  kGothic,      // Japanese gothic, fixed-width kana (fonts-ipafont-gothic)
  kGothicProportional,  // its proportional cut, for the art's Japanese captions
  kSans,        // DejaVu Sans
  kSansBold,
  kSansCondensedBold,
  kSerifBold,
  kSerifBoldItalic,
};

// The file of font, or an empty path with error naming the missing package.
std::filesystem::path FindSystemFont(SystemFont font, std::string& error);

// An 8-bit coverage mask of one glyph. left/top place it relative to the pen
// on the baseline (top counts upward, as FreeType does).
struct GlyphMask {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;  // pixels, rounded
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  FontFace() = default;
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool Open(const std::filesystem::path& file, std::string& error);
  // Sets the size (pixels per em) used by the following renders.
  bool SetPixelSize(int pixels);
  // Squeezes (scale < 1) or widens the following renders horizontally.
  void SetHorizontalScale(float scale);
  // Ascender of the current size in whole pixels.
  int Ascender() const;
  bool HasGlyph(char32_t c) const;
  // Renders c anti-aliased; embolden > 0 thickens strokes by that many 1/64 px.
  bool Render(char32_t c, GlyphMask& out, int embolden = 0) const;

 private:
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
};
