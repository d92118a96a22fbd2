#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/format.h"
#include "framework/core/singleton.h"

namespace velmora {

struct LocaleFont;
struct TextPreset;
struct TMPSettingParam;

// Texts in the player's language. A key is written bare ("UI_button_ok") or as "&key.UI_button_ok".
class LocalizationManager : public Singleton<LocalizationManager> {
 public:
  using Values = std::vector<FormatArgument>;

  // In the order of the language window.
  static constexpr std::array<std::string_view, 11> supportedLocale = {"en", "de", "fr", "pt", "es", "it",
                                                                       "ru", "kr", "jp", "zh", "zht"};

  const std::string& GetCurrentLocale() const { return _currentLocale; }
  // Stores it in the profile, but refreshes no text. False for the current locale and for unsupported ones.
  bool SetCurrentLocale(std::string_view locale);
  // Takes the profile's locale, or on a first start the device's.
  void MatchLanguage();
  // The device's language if it is supported, else "en".
  std::string GetSystemLanguage() const;
  // The game's code for an ISO language and country.
  static std::string GetSystemLanguage(std::string_view language, std::string_view country = {});
  static std::string GetLocal(std::string_view language);
  // Zero for an unknown code.
  static int GetLocaleBIValue(std::string_view locale);

  // A missing text reads as its bare key, and is an engine error if the key begins with "&key" or "UI_".
  std::string GetLocalizedString(std::string_view key) const;
  std::string GetLocalizedString(std::string_view key, std::string_view locale) const;
  // Nothing, and no log, for a missing text.
  std::optional<std::string> TryGetLocalizedString(std::string_view key) const;
  // The key without blanks and prefix.
  static std::string_view BareKey(std::string_view key);
  // From now on every text reads as its key.
  void ForceShowKey() { _forceShowKey = true; }

  // These fill "{0}" placeholders.
  std::string GetLocalizedStringWithFormats(std::string_view key, const Values& values) const;
  std::string GetLocalizedStringWithFormat(std::string_view key, const FormatArgument& content) const;
  static std::string FormatCSharp(std::string_view text, const Values& values);
  // These fill "{0}" placeholders and then "%s" markers.
  std::string GetLocalizedStringWithFormatsMutil(std::string_view key, const Values& values) const;
  std::string GetLocalizedStringWithFormatMutils(std::string_view key, const FormatArgument& content) const;
  // Fills "%s" markers in order. Those beyond the values stay.
  static std::string Format(std::string_view text, const Values& values);

  // Null when there is none.
  const LocaleFont* GetLocaleFont() const { return GetFont(_currentLocale); }
  const LocaleFont* GetFont(std::string_view language) const;
  const TextPreset* GetLocaleMaterial(std::string_view materialSuffix) const;
  // No extra spacing when there is no entry.
  TMPSettingParam GetLocaleParam(std::string_view materialSuffix) const;
  static void LoadTMPSettings();

  // Reports for the debug tools on the current locale's texts: those with characters that no font has, and empty ones.
  std::string GetErrorFontLanguage() const;
  std::string GetErrorFontLanguageWithOutAlphabet() const;
  std::string GetLanguageNullContent() const;
  static bool IsValidChars(std::u32string_view missing);

 private:
  std::optional<std::string> Lookup(std::string_view key, std::string_view locale) const;

  std::string _currentLocale = "en";
  bool _forceShowKey = false;
};

// The short way to a text: `Localized("UI_button_ok")`, `Localized("UI_level", 12)`.
template <class... Values>
std::string Localized(std::string_view key, const Values&... values) {
  if constexpr (sizeof...(Values) == 0) {
    return LocalizationManager::Instance().GetLocalizedString(key);
  } else {
    return LocalizationManager::Instance().GetLocalizedStringWithFormats(key, {FormatArgument(values)...});
  }
}

// The player's word for a unit of time, 'd', 'h', 'm' or 's': "Min" in German, "分" in Japanese. The letter itself
// while no texts are loaded.
std::string TimeUnit(char unit);
// Whether the player's language puts a space between a number and its unit, and the no-break space it puts there.
bool SpacesUnits();
inline constexpr std::string_view kUnitSpace = "\u00a0";
// A count and its unit, as "30m", "30 мин" or "30分".
std::string TimeWithUnit(int64_t count, char unit);

// A day of a month, 1 to 12, as the player's language writes a date: "July 16", "16. Juli", "7月16日".
std::string DayOfMonth(int month, int day);
// A month's name and its year in the language's order: "July 2027", "2027年7月".
std::string MonthOfYear(std::string_view monthName, int year);

// The loading screen's tips.
namespace GameTextUtils {

// The texts of each locale. The game ships none.
inline std::map<std::string, std::vector<std::string>> localTipsDict;
// Empty when the current locale has none.
std::string GetRandomTip();

}  // namespace GameTextUtils

}  // namespace velmora
