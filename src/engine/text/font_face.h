#pragma once

struct _cairo_font_face;

namespace velmora {

// One of the fonts that shaping has used. Faces last to the end of the program.
struct FontFace {
  _cairo_font_face* outlines;
  // Ems added around each stroke, so that a fallback font matches the weight that was asked for.
  float thickening = 0;
  bool hasOwnColors = false;
};

}  // namespace velmora
