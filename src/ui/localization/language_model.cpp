/*
 * Builds the list of languages to choose from, and reads and writes the locale codes kept in the
 * player's profile. The getters also fill in English where a code is empty, so reading can change
 * the profile.
 */
#include "ui/localization/language_model.h"

#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/locales.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr auto kEnglish = "en";

auto Profile() { return StorageManager::GetStorage<StorageCommon>(); }

}  // namespace

// Locales with a name are entered first, switched off; the second loop then enables those that the
// game supports.
OrderedMap<std::string, Language> LanguageModel::GetCfg() const {
  OrderedMap<std::string, Language> languages;
  for (const LocaleInfo& locale : KnownLocales()) {
    const std::string code(locale.code);
    if (!locale.name.empty()) languages[code] = {code, std::string(locale.name)};
  }
  for (const std::string_view code : LocalizationManager::supportedLocale)
    languages[std::string(code)].IsEnabled = true;
  return languages;
}

std::string LanguageModel::GetLocale() {
  const auto profile = StorageManager::FindStorage<StorageCommon>();
  // Without a profile the answer is English and nothing is stored, so this can be asked before the
  // storage is there.
  if (!profile) return kEnglish;
  if (profile->Locale().empty()) {
    profile->SetLocale(kEnglish);
    profile->SetOrigLocale(kEnglish);
  }
  return profile->Locale();
}

std::string LanguageModel::GetOrigLLocale() {
  const auto profile = Profile();
  if (profile->OrigLocale().empty()) profile->SetOrigLocale(kEnglish);
  return profile->OrigLocale();
}

// Changes the profile only; the number marks, plural rule and font language stay as they were.
void LanguageModel::SetLocale(std::string_view language) { Profile()->SetLocale(std::string(language)); }

}  // namespace velmora
