/*
 * Holds the fixed table of locale codes with their names, analytics numbers, number marks, unit
 * spacing and plural rules, and finds a row by its code. The table is constant, so spans and
 * pointers into it stay valid for the whole run.
 */
#include "ui/localization/locales.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr NumberMarks kPointGroups = {.group = ".", .decimal = ","};
// No-break spaces, so that a number never parts at the end of a line, nor from its "%".
constexpr NumberMarks kSpaceGroups = {.group = "\u00a0", .decimal = ","};
constexpr NumberMarks kPointGroupsSpacedPercent = {.group = ".", .decimal = ",", .percent = "\u00a0%"};
constexpr NumberMarks kThinSpaceGroupsSpacedPercent = {.group = "\u202f", .decimal = ",", .percent = "\u00a0%"};

// Rows that stop after the analytics number take the defaults of LocaleInfo: standard marks, no
// space before units and the Invariable rule. The analytics numbers are written out and do not
// follow the row order, so moving a row changes none of them. Keep 0 out of the table, because
// GetLocaleBIValue returns it for an unknown code.
constexpr LocaleInfo kLocales[] = {
    {"en", "En", "English", 1, {}, false, PluralRule::OneOther},
    {"fr", "Fr", "Français", 4, kThinSpaceGroupsSpacedPercent, true, PluralRule::UpToOneOther},
    {"de", "De", "Deutsch", 3, kPointGroupsSpacedPercent, true, PluralRule::OneOther},
    {"pt", "Pt", "Português", 7, kPointGroups, true, PluralRule::UpToOneOther},
    {"es", "Es", "Español", 8, kPointGroupsSpacedPercent, true, PluralRule::OneOther},
    {"it", "It", "Italiano", 10, kPointGroups, true, PluralRule::OneOther},
    {"id", "Id", "Bahasa Indonesia", 13},
    {"ru", "Ru", "Русский", 9, kSpaceGroups, true, PluralRule::OneFewMany},
    {"vi", "Vi", "Tiếng Việt", 15},
    {"tr", "Tr", "Türkçe", 12},
    {"th", "Th", "ภาษาไทย", 14},
    {"jp", "Jp", "日本語", 6},
    {"kr", "Kr", "한국어", 5},
    {"zh", "Zh", "简体中文", 2},
    {"zht", "Zht", "繁體中文", 18},
    {"hi", "Hi", "हिन्दी", 16},
    {"nl", "Nl", "Nederlands", 11},
    {"ms", "Ms", "Bahasa Melayu", 17},
    {"ar", "Ar", "", 19},
};

}  // namespace

std::span<const LocaleInfo> KnownLocales() { return kLocales; }

// The match is exact, case included: "jp" is found, "Jp" and "ja" are not.
const LocaleInfo* FindLocale(std::string_view code) {
  const LocaleInfo* found = std::ranges::find(kLocales, code, &LocaleInfo::code);
  return found == std::end(kLocales) ? nullptr : found;
}

}  // namespace velmora
