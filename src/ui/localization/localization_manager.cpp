/*
 * Chooses the current locale, from the profile or else from the device, and turns keys into texts
 * in it. SetCurrentLocale switches the number marks, plural rule and font language along with the
 * locale. The string getters pass through Lookup to LocaleConfigManager and fall back on the bare
 * key, and the formatting variants then fill in values. The free functions at the end build unit
 * and date texts on top of these lookups.
 */
#include "ui/localization/localization_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/text/fonts.h"
#include "framework/core/debug_util.h"
#include "platform/device.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/locale_fonts.h"
#include "ui/localization/locales.h"

namespace velmora {
namespace {

constexpr auto kMissingText = "GetLocalString error, key = {0}, locale = {1}";

bool IsSupported(std::string_view locale) {
  return std::ranges::count(LocalizationManager::supportedLocale, locale) > 0;
}

// Plain words may pass through a lookup. What is plainly a key, once the tables are there, is missing content.
void ReportIfKey(std::string_view text) {
  const bool isKey = text.starts_with("&key") || text.starts_with("UI_");
  if (isKey && LocaleConfigManager::Instance().IsInit()) EngineErrors::Report("there is no text \"{}\"", text);
}

}  // namespace

// False means that nothing changed, either because the locale is unsupported or because it is
// already the current one.
bool LocalizationManager::SetCurrentLocale(std::string_view locale) {
  if (locale == _currentLocale || !IsSupported(locale)) return false;
  _currentLocale = locale;
  if (const LocaleInfo* info = FindLocale(_currentLocale)) {
    // These settings live outside this object, so they have to change together with
    // _currentLocale, or numbers and counts would keep the previous locale's forms.
    SetNumberMarks(info->numbers);
    SetPluralRule(info->plurals);
  }
  if (const LocaleFont* font = GetLocaleFont()) Fonts::SetLanguage(font->language);
  // The switch also works before there is a profile; it is then just not stored.
  if (const auto profile = StorageManager::FindStorage<StorageCommon>()) profile->SetLocale(_currentLocale);
  return true;
}

void LocalizationManager::MatchLanguage() {
  const auto profile = StorageManager::GetStorage<StorageCommon>();
  // An empty code or one that is not supported is replaced by the device's language. On a new
  // profile this has to run before LanguageModel::GetLocale, which stores "en" in the empty field;
  // if English is supported, the device is then no longer asked.
  if (!IsSupported(profile->Locale())) {
    profile->SetLocale(GetSystemLanguage());
    profile->SetOrigLocale(profile->Locale());
  }
  SetCurrentLocale(profile->Locale());
}

std::string LocalizationManager::GetSystemLanguage() const {
  const DeviceInfo& device = thisDevice->Info();
  // The inner call translates the device's code into the game's spelling, and GetLocal then turns
  // a language that the game does not support into English.
  return GetLocal(GetSystemLanguage(device.language, device.country));
}

// Chinese is split by country, so "zh" with "HK" gives "zht" and with "CN" gives "zh". The result
// may be a code without a row in the locale table, such as "fi", so it needs GetLocal before use.
std::string LocalizationManager::GetSystemLanguage(std::string_view language, std::string_view country) {
  constexpr std::string_view kSpeltAlike[] = {"af", "ar", "eu", "be", "bg", "ca", "cs", "da", "nl", "et", "fo", "fi",
                                              "fr", "de", "el", "he", "hu", "is", "id", "it", "lv", "lt", "no", "pl",
                                              "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
  if (language == "zh") return country == "TW" || country == "HK" || country == "MO" ? "zht" : "zh";
  if (language == "ja") return "jp";
  if (language == "ko") return "kr";
  if (language == "nb" || language == "nn") return "no";
  if (language == "sr") return "hr";
  return std::string(std::ranges::count(kSpeltAlike, language) > 0 ? language : "en");
}

std::string LocalizationManager::GetLocal(std::string_view language) {
  return std::string(IsSupported(language) ? language : "en");
}

int LocalizationManager::GetLocaleBIValue(std::string_view locale) {
  const LocaleInfo* info = FindLocale(locale);
  return info ? info->biValue : 0;
}

std::string_view LocalizationManager::BareKey(std::string_view key) {
  constexpr std::string_view kPrefix = "&key";
  key = Strings::Trim(key);
  // One character after the prefix is dropped with it: "&key.UI_ok" gives "UI_ok". For a bare
  // "&key" the minimum is 4, which gives an empty view, where substr(5) would throw. The result is
  // a view into the argument.
  return key.starts_with(kPrefix) ? key.substr(std::min(key.size(), kPrefix.size() + 1)) : key;
}

std::optional<std::string> LocalizationManager::Lookup(std::string_view key, std::string_view locale) const {
  const std::string_view bare = BareKey(key);
  // An empty key counts as found, with an empty text, so it causes no report. With _forceShowKey
  // set, the key stands in for its text.
  if (bare.empty() || _forceShowKey) return std::string(bare);
  return LocaleConfigManager::Instance().TryGetLocalString(bare, locale);
}

std::optional<std::string> LocalizationManager::TryGetLocalizedString(std::string_view key) const {
  return Lookup(key, _currentLocale);
}

std::string LocalizationManager::GetLocalizedString(std::string_view key) const {
  if (auto text = Lookup(key, _currentLocale)) return *std::move(text);
  ReportIfKey(key);
  DebugUtil::LogWarning(kMissingText, key, _currentLocale);
  return std::string(BareKey(key));
}

std::string LocalizationManager::GetLocalizedString(std::string_view key, std::string_view locale) const {
  if (auto text = Lookup(key, locale)) return *std::move(text);
  ReportIfKey(key);
  DebugUtil::LogError(kMissingText, key, locale);
  return std::string(BareKey(key));
}

std::string LocalizationManager::GetLocalizedStringWithFormats(std::string_view key, const Values& values) const {
  const std::string text = GetLocalizedString(key);
  // A text equal to its key is taken for a failed lookup and returned without formatting.
  return text == key ? text : FormatCSharp(text, values);
}

std::string LocalizationManager::GetLocalizedStringWithFormat(std::string_view key,
                                                              const FormatArgument& content) const {
  return GetLocalizedStringWithFormats(key, {content});
}

std::string LocalizationManager::GetLocalizedStringWithFormatsMutil(std::string_view key, const Values& values) const {
  const std::string text = GetLocalizedString(key);
  // Braces are filled first and "%s" markers after, and both passes begin with the first value:
  // "{0} of %s" with 3 and 5 gives "3 of 3".
  return text == key ? text : Format(FormatCSharp(text, values), values);
}

std::string LocalizationManager::GetLocalizedStringWithFormatMutils(std::string_view key,
                                                                    const FormatArgument& content) const {
  return GetLocalizedStringWithFormatsMutil(key, {content});
}

std::string LocalizationManager::FormatCSharp(std::string_view text, const Values& values) {
  try {
    return FormatWith(text, values);
  } catch (const FormatError& error) {
    DebugUtil::LogError(error);
    DebugUtil::LogError("FormatCSharp string error : {0}", text);
    // A text whose placeholders do not fit is shown as it stands, so the error does not reach the
    // caller.
    return std::string(text);
  }
}

std::string LocalizationManager::Format(std::string_view text, const Values& values) {
  std::string result;
  auto value = values.begin();
  // A "%" at the very end is no marker and ends the loop. For an empty text `size() - 1` wraps
  // round to npos, which find also returns, so the loop does not start.
  for (size_t percent = text.find('%'); percent < text.size() - 1 && value != values.end(); percent = text.find('%')) {
    const bool isMarker = text[percent + 1] == 's' || text[percent + 1] == 'S';
    // Another pair such as "%d" is copied whole. "%s/%S 50%" with 3 and 10 gives "3/10 50%", and
    // markers beyond the last value stay in the text.
    result += text.substr(0, isMarker ? percent : percent + 2);
    if (isMarker) result += (value++)->ToString();
    text.remove_prefix(percent + 2);
  }
  return result += text;
}

std::string TimeUnit(char unit) {
  // The lookup that can fail quietly is used on purpose here, as a missing word simply leaves the
  // unit letter.
  const auto word = LocalizationManager::Instance().TryGetLocalizedString(fmt::format("UI_common_time_{}", unit));
  return word.value_or(std::string(1, unit));
}

bool SpacesUnits() {
  const LocaleInfo* info = FindLocale(LocalizationManager::Instance().GetCurrentLocale());
  return info && info->spacesUnits;
}

std::string TimeWithUnit(int64_t count, char unit) {
  std::string text = std::to_string(count);
  if (SpacesUnits()) text += kUnitSpace;
  return text + TimeUnit(unit);
}

// The month picks the text and the day fills it, so each language can put the two in its own
// order.
std::string DayOfMonth(int month, int day) { return Localized(fmt::format("UI_common_date{}", month), day); }

std::string MonthOfYear(std::string_view monthName, int year) {
  return Localized("UI_common_date_month_year", monthName, year);
}

std::string GameTextUtils::GetRandomTip() {
  const auto tips = localTipsDict.find(LocalizationManager::Instance().GetCurrentLocale());
  // A locale without tips gives an empty string, and the check keeps the index below from being
  // used on an empty list.
  if (tips == localTipsDict.end() || tips->second.empty()) return {};
  return tips->second[Random::Range(0, static_cast<int>(tips->second.size()))];
}

}  // namespace velmora
