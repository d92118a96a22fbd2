#pragma once

#include <string>

#include "engine/core/math.h"

namespace velmora {

// The typeface of one locale.
struct LocaleFont {
  std::string name;      // "LocaleFont_En SDF"
  std::string family;    // Empty for the game's heavy face.
  std::string language;  // Decides the forms of Chinese characters.
};

// A named look for lettering. Lengths are fractions of the font size.
struct TextPreset {
  std::string suffix;
  float outline = 0;
  float shadow = 0;
  Color edge;
};

// The extra room that a locale's lettering needs in one preset, in hundredths of an em.
struct TMPSettingParam {
  std::string name = {};  // "LocaleFont_Jp SDF Title"
  float characterSpacing = 0;
  float wordSpacing = 0;
  float lineSpacing = 0;
  float paragraphSpacing = 0;
};

}  // namespace velmora
