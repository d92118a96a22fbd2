/*
 * Holds the current language in lower case with hyphens, so "zh_TW" and "zh-TW" both read back as
 * "zh-tw".
 */
#include "engine/text/fonts.h"

#include <algorithm>
#include <cctype>

namespace velmora::Fonts {
namespace {

std::string currentLanguage = "en";

}  // namespace

void SetLanguage(std::string_view language) {
  currentLanguage = language;
  // The cast matters because std::tolower is undefined for negative char values.
  for (char& letter : currentLanguage) letter = letter == '_' ? '-' : std::tolower(static_cast<unsigned char>(letter));
}

const std::string& Language() { return currentLanguage; }

}  // namespace velmora::Fonts
