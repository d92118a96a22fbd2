#pragma once

#include <span>
#include <string_view>

#include "engine/data/format.h"

namespace velmora {

// What is known of one locale code. The codes are the game's own: "jp", "kr", and "zht" for Traditional Chinese.
struct LocaleInfo {
  std::string_view code;
  std::string_view suffix;   // Names its fonts and text settings.
  std::string_view name;     // In its own language; empty if the language list leaves it out.
  int biValue;               // Its number in analytics.
  NumberMarks numbers = {};  // "1,000.5 30%" or "1.000,5 30 %".
  bool spacesUnits = false;  // "30 min" rather than "30min".
  // How a count chooses the form of its word: "1 level", "2 levels".
  PluralRule plurals = PluralRule::Invariable;
};

std::span<const LocaleInfo> KnownLocales();
// Null for an unknown code.
const LocaleInfo* FindLocale(std::string_view code);

}  // namespace velmora
