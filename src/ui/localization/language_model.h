#pragma once

#include <string>
#include <string_view>

#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"

namespace velmora {

struct Language {
  std::string LKey;
  std::string DisStr;
  bool IsEnabled = false;
};

// The language list, and the locale as the profile stores it. LocalizationManager::SetCurrentLocale switches it.
class LanguageModel : public Singleton<LanguageModel> {
 public:
  OrderedMap<std::string, Language> GetCfg() const;

  // Both store "en" where the profile has nothing yet.
  std::string GetLocale();
  std::string GetOrigLLocale();
  void SetLocale(std::string_view language);
};

}  // namespace velmora
