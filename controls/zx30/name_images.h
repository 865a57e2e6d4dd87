// The name images the plug-in's controls send: the display text renderer
// with the process's glyph source, no character straddling column 128.
#pragma once

#include "controls/zx30/zx30p_control.h"

namespace velmora::controls::zx30 {

NameRenderer displayTextRenderer();

}  // namespace velmora::controls::zx30
