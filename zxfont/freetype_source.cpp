// Glyphs rendered by FreeType, monochrome, from the faces fontconfig sorts
// for "Arial" (its substitute where Arial is absent, then the fallbacks
// that cover other characters; two-byte characters ask for Simplified
// Chinese so that a CJK face comes first among the fallbacks), or from one
// font file.
//
// Sizing (FaceSize): the em is cellHeight x units per em / (ascent +
// descent), the ascent and descent being the OS/2 table's usWinAscent and
// usWinDescent where the face has them, so that the face's cell is
// cellHeight pixels high. The widths scale x alone: the character size is
// set with a horizontal em of em x (width / the face's average width at
// that em).
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "zxfont/black_box.h"
#include "zxfont/glyph_source.h"

namespace velmora::zxfont {
namespace {

struct FaceFile {
  std::string path;
  int index = 0;
  FcCharSet* charset = nullptr;  // owned; null: ask the face itself
};

struct LoadedFace {
  FT_Face face = nullptr;
  double cellUnits = 0;    // ascent + descent, font units
  double averageUnits = 0; // weighted lower-case average advance, font units
};

// Weights (per 1,000) of the lower-case letters a-z and the space in the
// classic average character width.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20,
                                    56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2};
constexpr int kSpaceWeight = 166;

double averageAdvanceUnits(FT_Face face) {
  double total = 0;
  int weights = 0;
  auto add = [&](FT_ULong code, int weight) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    FT_Fixed advance = 0;
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return;
    total += static_cast<double>(advance) * weight;
    weights += weight;
  };
  for (int i = 0; i < 26; ++i) add('a' + static_cast<FT_ULong>(i), kLetterWeights[i]);
  add(' ', kSpaceWeight);
  if (weights == 1000) return total / 1000;
  if (const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->xAvgCharWidth > 0)
    return os2->xAvgCharWidth;
  return face->units_per_EM / 2.0;
}

double cellUnits(FT_Face face) {
  if (const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0)
    return os2->usWinAscent + os2->usWinDescent;
  if (face->ascender - face->descender > 0) return face->ascender - face->descender;
  return face->units_per_EM;
}

class FreetypeSource final : public GlyphSource {
 public:
  FreetypeSource(const std::string& fontFile, const FaceSize& size) : size_(size) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType cannot start");
    if (!fontFile.empty()) {
      single_.push_back({fontFile, 0, nullptr});
      twin_ = single_;
    } else {
      // A configuration of the source's own, released with it.
      config_ = FcInitLoadConfigAndFonts();
      single_ = sortedFaces(config_, "Arial");
      twin_ = sortedFaces(config_, "Arial:lang=zh-cn");
    }
    if (single_.empty() || twin_.empty() || !load(single_.front()) || !load(twin_.front())) {
      release();
      throw std::runtime_error(fontFile.empty() ? "no font face for \"Arial\"" : "cannot load the font " + fontFile);
    }
  }
  ~FreetypeSource() override { release(); }
  FreetypeSource(const FreetypeSource&) = delete;
  FreetypeSource& operator=(const FreetypeSource&) = delete;

  std::optional<Glyph> glyph(char32_t code, CharWidth width) override {
    const std::lock_guard lock(mutex_);
    const auto key = std::make_pair(code, width);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_[key] = render(code, width);
  }

 private:
  static std::vector<FaceFile> sortedFaces(FcConfig* config, const char* name) {
    std::vector<FaceFile> faces;
    if (config == nullptr) return faces;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (pattern == nullptr) return faces;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (set == nullptr) return faces;
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      FcCharSet* charset = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
        charset = FcCharSetCopy(charset);
      else
        charset = nullptr;
      faces.push_back({reinterpret_cast<const char*>(file), index, charset});
    }
    FcFontSetDestroy(set);
    return faces;
  }

  void release() {
    for (auto& [key, face] : faces_)
      if (face.face != nullptr) FT_Done_Face(face.face);
    faces_.clear();
    for (auto* list : {&single_, &twin_})
      for (auto& f : *list)
        if (f.charset != nullptr) FcCharSetDestroy(f.charset);
    twin_.clear();
    single_.clear();
    if (config_ != nullptr) FcConfigDestroy(config_);
    config_ = nullptr;
    if (library_ != nullptr) FT_Done_FreeType(library_);
    library_ = nullptr;
  }

  // The face of a file, loaded once; null when it cannot be loaded.
  LoadedFace* load(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second.face ? &it->second : nullptr;
    LoadedFace& loaded = faces_[key];
    if (FT_New_Face(library_, file.path.c_str(), file.index, &loaded.face) != 0 || !FT_IS_SCALABLE(loaded.face)) {
      if (loaded.face != nullptr) FT_Done_Face(loaded.face);
      loaded.face = nullptr;
      return nullptr;
    }
    loaded.cellUnits = cellUnits(loaded.face);
    loaded.averageUnits = averageAdvanceUnits(loaded.face);
    return &loaded;
  }

  std::optional<Glyph> render(char32_t code, CharWidth width) {
    for (const FaceFile& file : width == CharWidth::twin ? twin_ : single_) {
      if (file.charset != nullptr && !FcCharSetHasChar(file.charset, code)) continue;
      LoadedFace* face = load(file);
      if (face == nullptr) continue;
      const FT_UInt index = FT_Get_Char_Index(face->face, code);
      if (index == 0) continue;
      return renderWith(*face, index, width);
    }
    return std::nullopt;
  }

  std::optional<Glyph> renderWith(const LoadedFace& face, FT_UInt index, CharWidth width) {
    const double em = size_.cellHeight * face.face->units_per_EM / face.cellUnits;
    const double wanted = width == CharWidth::twin ? size_.twinWidth : size_.singleWidth;
    const double average = width == CharWidth::twin ? em / 2 : face.averageUnits * em / face.face->units_per_EM;
    const double emX = wanted > 0 && average > 0 ? em * wanted / average : em;
    // A zero width would mean "as high", so the narrowest is 1/64 pixel.
    const FT_F26Dot6 width26 = std::max(1L, std::lround(emX * 64)), height26 = std::max(1L, std::lround(em * 64));
    if (FT_Set_Char_Size(face.face, width26, height26, 72, 72) != 0) return std::nullopt;
    if (FT_Load_Glyph(face.face, index, FT_LOAD_TARGET_MONO) != 0) return std::nullopt;
    FT_GlyphSlot slot = face.face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch < 0) return std::nullopt;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < w; ++x) dots[static_cast<std::size_t>(y * w + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return tightGlyph(dots, w, h, slot->bitmap_left, slot->bitmap_top, advance);
  }

  FaceSize size_;
  std::mutex mutex_;
  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::vector<FaceFile> single_, twin_;
  std::map<std::pair<std::string, int>, LoadedFace> faces_;
  std::map<std::pair<char32_t, CharWidth>, std::optional<Glyph>> glyphs_;
};

}  // namespace

std::shared_ptr<GlyphSource> freetypeSource(const std::string& fontFile, const FaceSize& size) {
  return std::make_shared<FreetypeSource>(fontFile, size);
}

std::shared_ptr<GlyphSource> freetypeSource(const std::string& fontFile) { return freetypeSource(fontFile, {}); }

}  // namespace velmora::zxfont
