/*
 * Reads the font catalogue and answers from it which typeface, lettering preset and spacing a
 * locale uses. Rows are found by names that FontName composes, both when the catalogue is read and
 * when it is searched. The second half builds reports on the current locale: it lays out each text
 * in the locale's font and collects the characters that come out without ink, or lists the keys
 * whose text is empty.
 */
#include "ui/localization/locale_fonts.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/utf8.h"
#include "engine/data/json.h"
#include "engine/text/text_layout.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/locales.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr auto kCataloguePath = "Export/Fonts/fonts";

struct Catalogue {
  std::vector<LocaleFont> fonts;
  std::vector<TextPreset> presets;
  std::vector<TMPSettingParam> settings;
};

// "jp" gives "LocaleFont_Jp SDF"; an unknown code is put in unchanged. Catalogue rows and lookups
// must both take their names from here, or they no longer match.
std::string FontName(std::string_view locale) {
  const LocaleInfo* info = FindLocale(locale);
  return fmt::format("LocaleFont_{} SDF", info ? info->suffix : locale);
}

Catalogue ReadCatalogue() {
  const auto asset = Assets::LoadBuiltin<TextAsset>(kCataloguePath);
  // Without the asset the catalogue is empty: fonts and presets are then null, and spacings zero.
  if (!asset) return {};
  const Json tables = Json::Parse(asset->text);
  const auto text = [](const Json& cell) { return cell.IsNull() ? std::string() : cell.AsString(); };
  const auto number = [](const Json& cell) { return cell.IsNull() ? 0.0f : cell.AsFloat(); };

  Catalogue catalogue;
  for (const Json& row : tables["fonts"].Items()) {
    catalogue.fonts.push_back({FontName(text(row["locale"])), text(row["family"]), text(row["language"])});
  }
  for (const Json& row : tables["presets"].Items()) {
    // The table holds the edge colour without its "#". One that cannot be parsed becomes black.
    catalogue.presets.push_back({text(row["suffix"]), number(row["outline"]), number(row["shadow"]),
                                 Color::Parse("#" + text(row["edge"])).value_or(Color::Black())});
  }
  for (const Json& row : tables["spacing"].Items()) {
    // The font name, a space and the preset's suffix, just as GetLocaleParam puts its search name
    // together.
    catalogue.settings.push_back({FontName(text(row["locale"])) + " " + text(row["suffix"]), number(row["character"]),
                                  number(row["word"]), number(row["line"]), number(row["paragraph"])});
  }
  return catalogue;
}

const Catalogue& TheCatalogue() {
  // Read at the first call and kept unchanged until the program ends, so pointers to its rows may
  // be handed out freely.
  static const Catalogue kCatalogue = ReadCatalogue();
  return kCatalogue;
}

template <class Row>
const Row* FindRow(const std::vector<Row>& rows, std::string Row::* column, std::string_view value) {
  // The first of several equal rows wins.
  const auto found = std::ranges::find(rows, value, column);
  return found == rows.end() ? nullptr : &*found;
}

// Notification texts are drawn by the system, in its own fonts.
bool IsReported(std::string_view key) { return !key.empty() && key.find("Push_") == std::string_view::npos; }

// A character that no font has is set without ink, as a blank is. Wide blanks and the zero-width marks (a day's
// suffix in the languages that have none is a zero-width space) are meant to show no ink.
std::u32string InklessCharacters(std::string_view text, const LocaleFont& font) {
  constexpr std::u32string_view kWideBlanks = U"\u00A0\u202F\u3000\u200B\u200C\u200D\u2060\uFEFF";
  const TextLayout layout(text, {.font = font.family, .wrap = false, .richText = false}, {});
  std::u32string inkless;
  for (const TextCharacter& character : layout.Characters()) {
    // An ordinary space has no ink either and does get into the result; the `ignored` test of
    // FindMissingCharacters takes it out again. A character that occurs several times is listed as
    // often.
    if (!character.visible && kWideBlanks.find(character.code) == std::u32string_view::npos) inkless += character.code;
  }
  return inkless;
}

struct FontFindings {
  std::string texts;
  std::string characters;
};

// `ignored` is a plain function pointer, so a lambda passed here cannot capture anything. The main
// table of the locale has to be loaded, as GetLocalConfig throws without it.
FontFindings FindMissingCharacters(const std::string& locale, bool (*ignored)(char32_t)) {
  FontFindings findings;
  const LocaleFont* font = LocalizationManager::Instance().GetFont(locale);
  if (!font) return findings;
  for (const auto& [key, text] : LocaleConfigManager::Instance().GetLocalConfig(locale)) {
    if (!IsReported(key)) continue;
    std::u32string missing = InklessCharacters(text, *font);
    std::erase_if(missing, ignored);
    // This is false for an empty string as well, so a text that lacks nothing is passed over here.
    if (!LocalizationManager::IsValidChars(missing)) continue;
    // The first finding opens the list and later ones add a comma, which gives "fr : [key1 : text1
    // ,key2 : text2" until the bracket is closed after the loop.
    findings.texts += fmt::format("{}{} : {}", findings.texts.empty() ? locale + " : [" : " ,", key, text);
    findings.characters += Utf8::Encode(missing) + "，";
  }
  if (!findings.texts.empty()) findings.texts += "]\n";
  return findings;
}

}  // namespace

// Calling this early moves the reading of the catalogue away from the first text that needs a
// font. A repeated call does no work.
void LocalizationManager::LoadTMPSettings() { TheCatalogue(); }

const LocaleFont* LocalizationManager::GetFont(std::string_view language) const {
  return FindRow(TheCatalogue().fonts, &LocaleFont::name, FontName(language));
}

const TextPreset* LocalizationManager::GetLocaleMaterial(std::string_view materialSuffix) const {
  return FindRow(TheCatalogue().presets, &TextPreset::suffix, materialSuffix);
}

TMPSettingParam LocalizationManager::GetLocaleParam(std::string_view materialSuffix) const {
  const std::string name = fmt::format("{} {}", FontName(_currentLocale), materialSuffix);
  const TMPSettingParam* settings = FindRow(TheCatalogue().settings, &TMPSettingParam::name, name);
  // A preset without a row for this locale gets the default, with no extra spacing.
  return settings ? *settings : TMPSettingParam{};
}

std::string LocalizationManager::GetErrorFontLanguage() const {
  const FontFindings findings = FindMissingCharacters(_currentLocale, [](char32_t c) { return c <= ' '; });
  if (findings.texts.empty()) return {};
  return fmt::format("{}</color=#FFF>其中缺少的具体字符如下：\n{}</color>", findings.texts, findings.characters);
}

std::string LocalizationManager::GetErrorFontLanguageWithOutAlphabet() const {
  const auto isLatinOrMarkup = [](char32_t c) {
    constexpr std::u32string_view kMarkup = U"{}=<>\"";
    // The bound of 128 comes before std::isalnum, which is defined only for values of an unsigned
    // char and EOF. It also keeps accented letters in the report.
    return c <= ' ' || (c < 128 && std::isalnum(static_cast<int>(c))) || kMarkup.find(c) != std::u32string_view::npos;
  };
  return FindMissingCharacters(_currentLocale, isLatinOrMarkup).texts;
}

std::string LocalizationManager::GetLanguageNullContent() const {
  std::string report;
  if (!GetLocaleFont()) return report;
  for (const auto& [key, text] : LocaleConfigManager::Instance().GetLocalConfig(_currentLocale)) {
    // GetLocalConfig adds only keys that are absent, so a key present with an empty text is still
    // seen here.
    if (IsReported(key) && text.empty()) report += key + ": is null.\n";
  }
  return report;
}

// True when anything but six-per-em spaces is missing: two of them alone give false, and so does
// an empty string, while one "é" beside them gives true.
bool LocalizationManager::IsValidChars(std::u32string_view missing) {
  constexpr char32_t kSixPerEmSpace = 0x2006;
  return missing.find_first_not_of(kSixPerEmSpace) != std::u32string_view::npos;
}

}  // namespace velmora
