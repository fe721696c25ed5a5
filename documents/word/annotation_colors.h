#pragma once

// The colours of the annotations, Word colour numbers read from section "LabColor" of
// "config.ini" at every use, since the settings dialog may change them at any time.

#include <cstdint>

namespace zudu {

std::int32_t WordAnnotationColor();       // "LabWord", magenta by default
std::int32_t ParagraphAnnotationColor();  // "LabPara", green by default

}  // namespace zudu
