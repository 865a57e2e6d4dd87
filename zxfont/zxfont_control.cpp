/*
 * Implements the display text control on top of a glyph source. GetTextBitmap turns UTF-8 text
 * into GBK, renders it, returns the device block packed into an integer array and stores the
 * preview dots of the rendered image. SetTextBitmap unpacks a block, takes its text field and
 * decodes it from GBK. One mutex guards both the lazily fetched glyph source and the stored
 * preview, so Preview and PaintPreview can read the last image while a conversion runs on another
 * thread.
 */
#include "zxfont/zxfont_control.h"

#include "automation/byte_packing.h"
#include "platform/text_codec.h"
#include "zxfont/text_image.h"

namespace velmora::zxfont {

ZXFONTCtrl::ZXFONTCtrl(std::shared_ptr<GlyphSource> glyphs) : glyphs_(std::move(glyphs)) {}

bool ZXFONTCtrl::GetTextBitmap(std::int32_t aDeviceKind, const std::string& apText, Variant& apTextBitmap) {
  // Any exception from encoding, rendering, packing or the preview ends with an empty Variant and
  // false, so the caller never keeps a half-built block.
  try {
    const auto layout = deviceKindLayout(aDeviceKind);
    if (!layout) {
      apTextBitmap = Variant();
      return false;
    }
    const std::string gbk = platform::encode(platform::CodePage::Gbk, apText).text;
    const TextImage image = renderText(gbk, layout->textLength + 1, *glyphs(), LineRule::none);
    const auto block = blockOf(*layout, gbk, image);
    apTextBitmap = Variant(automation::packBytes(block, block.size()));
    // The preview is cut to at most kPreviewColumns columns; a narrower image keeps its own width.
    const auto dots = previewDots(arrangeBands(image, std::min<std::size_t>(image.width(), kPreviewColumns),
                                               Arrangement::contiguous));
    // The lock is held only to store the dots; a call that fails earlier leaves the previous
    // preview in place.
    const std::lock_guard lock(mutex_);
    preview_ = dots;
    return true;
  } catch (...) {
    apTextBitmap = Variant();
    return false;
  }
}

void ZXFONTCtrl::SetTextBitmap(std::int32_t aDeviceKind, std::string& apText, const Variant& apTextBitmap) {
  try {
    const auto layout = deviceKindLayout(aDeviceKind);
    if (!layout || !apTextBitmap.holds<automation::Int32Array>()) {
      apText.clear();
      return;
    }
    const auto bytes = automation::unpackBytes(apTextBitmap.as<automation::Int32Array>(), layout->blockSize);
    apText = platform::decode(platform::CodePage::Gbk, textOfBlock(*layout, bytes)).text;
  } catch (...) {
    apText.clear();
  }
}

std::shared_ptr<GlyphSource> ZXFONTCtrl::glyphs() {
  const std::lock_guard lock(mutex_);
  // The default source is fetched on first use and kept; doing this under the mutex makes
  // concurrent first calls share one source.
  if (!glyphs_) glyphs_ = defaultGlyphSource();
  return glyphs_;
}

PreviewDots ZXFONTCtrl::Preview() const {
  const std::lock_guard lock(mutex_);
  return preview_;
}

// Preview() copies the dots under the lock, so painting runs without holding it.
bool ZXFONTCtrl::PaintPreview(std::span<std::uint8_t> rgb) const { return paintPreview(Preview(), rgb); }

}  // namespace velmora::zxfont
