#pragma once

#include <string>
#include <string_view>

namespace velmora::Fonts {

// The player's language ("ja", "ko", "zh", "zh-TW", …) decides the forms of Chinese characters in texts laid out
// from now on.
void SetLanguage(std::string_view language);
const std::string& Language();

}  // namespace velmora::Fonts
