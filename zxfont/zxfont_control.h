// The display text control over a glyph source.
#pragma once

#include <memory>
#include <mutex>

#include "zxfont/glyph_source.h"
#include "zxfont/zxfont.h"

namespace velmora::zxfont {

class ZXFONTCtrl final : public DZXFONT {
 public:
  // Null: the process's default source, taken at the first image.
  explicit ZXFONTCtrl(std::shared_ptr<GlyphSource> glyphs = nullptr);

  bool GetTextBitmap(std::int32_t aDeviceKind, const std::string& apText, Variant& apTextBitmap) override;
  void SetTextBitmap(std::int32_t aDeviceKind, std::string& apText, const Variant& apTextBitmap) override;
  void AboutBox() override {}

  PreviewDots Preview() const override;
  bool PaintPreview(std::span<std::uint8_t> rgb) const override;

 private:
  // The source given, or the process's default once one is needed.
  std::shared_ptr<GlyphSource> glyphs();

  std::shared_ptr<GlyphSource> glyphs_;
  mutable std::mutex mutex_;
  PreviewDots preview_;
};

}  // namespace velmora::zxfont
