// The display text control: its interface DZXFONT (dispatch members in
// order), class identifier and ProgID.
//
// Texts cross the interface as UTF-8 and are turned into GBK before
// anything is cut or drawn; a character GBK has no form for becomes '?'.
// Image blocks cross as a Variant holding an Int32Array with one element
// per block byte, the bytes packed at its start (automation/byte_packing.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "automation/automation_object.h"
#include "automation/variant.h"
#include "zxfont/preview.h"

namespace velmora::zxfont {

inline constexpr const char* kZxfontClassId = "{8C2F5A31-6D4E-4B97-A1C3-5E09B7D24F68}";
inline constexpr const char* kZxfontProgId = "ZXFONT.ZXFONTCtrl.1";

using automation::Variant;

class DZXFONT : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = kZxfontClassId;

  // The block of DeviceKind 101, 201, 202, 1 or 2 for the text. Another
  // DeviceKind: false, and apTextBitmap is left empty.
  virtual bool GetTextBitmap(std::int32_t aDeviceKind, const std::string& apText, Variant& apTextBitmap) = 0;
  // The text field of the block the array holds (bytes it lacks count as
  // zero), up to its first zero byte. Not an integer array, or another
  // DeviceKind: an empty text.
  virtual void SetTextBitmap(std::int32_t aDeviceKind, std::string& apText, const Variant& apTextBitmap) = 0;
  // There is no dialog to show: does nothing.
  virtual void AboutBox() = 0;

  // Not dispatch members: the dots of the last image the window would
  // show (clear after creation), and that picture painted (preview.h).
  virtual PreviewDots Preview() const = 0;
  virtual bool PaintPreview(std::span<std::uint8_t> rgb) const = 0;
};

}  // namespace velmora::zxfont
