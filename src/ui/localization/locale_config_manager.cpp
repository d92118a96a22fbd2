/*
 * Keeps the localized texts in layers and finds a key's text in them, expanding the references
 * inside it. LoadBakLocale fills the loading layer, while InitConfigs only fetches the main tables
 * as raw text, which ReadMainTable parses when a locale is first asked for. FindRaw goes through
 * the layers in order, and Expand calls it again for each reference it may follow. Rows added at
 * run time sit in ReplaceLocalConfigManager and are searched first.
 */
#include "ui/localization/locale_config_manager.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "ui/localization/language_model.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr std::string_view kMainTables = "Configs/LocaleConfig/locale_";
constexpr std::string_view kLoadingTables = "Export/Configs/LocaleConfig/locale_loading_";

// Nothing for a text that is not a list of rows.
std::optional<LocaleTable> ReadTable(std::string_view text) {
  const auto cell = [](const Json& value) { return value.IsNull() ? std::string() : value.AsString(); };
  // One JsonError anywhere gives up the whole table, so a caller never gets the rows read before
  // it.
  try {
    const Json rows = Json::Parse(text);
    LocaleTable table;
    for (const Json& row : rows.Items()) {
      const std::string key = cell(row["Key"]);
      if (key.empty()) {
        DebugUtil::LogError("key is {0}  value is {1}", key, cell(row["Value"]));
      } else {
        // A key that comes twice keeps the text of its later row.
        table[key] = cell(row["Value"]);
      }
    }
    return table;
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
    return std::nullopt;
  }
}

// The pointer leads into the table itself, so it must not be kept across a change to the layer.
const std::string* FindIn(const LocaleLayer& layer, std::string_view locale, const std::string& key) {
  const auto table = layer.find(locale);
  return table == layer.end() ? nullptr : table->second.Find(key);
}

}  // namespace

void LocaleConfigManager::LoadBakLocale() {
  // The flag is set before any table is read, so a later call does nothing, even for a locale
  // whose table failed.
  if (std::exchange(_loadedFromApp, true)) return;
  for (const std::string_view locale : LocalizationManager::supportedLocale) {
    const std::string code(locale);
    const auto builtIn = Assets::LoadBuiltin<TextAsset>(std::string(kLoadingTables) + code);
    if (!builtIn) {
      EngineErrors::Report("there is no loading table for \"{}\"", code);
      continue;
    }
    auto table = ReadTable(remoteLocales->AddChangeableConfig("locale_" + code, builtIn->text));
    // A replacement that does not parse falls back on the text built into the app.
    if (!table) table = ReadTable(builtIn->text);
    if (table && !table->empty()) _loading[code] = *std::move(table);
  }
}

void LocaleConfigManager::InitConfigs(bool isClear) {
  if (isClear) {
    _main.clear();
    _unread.clear();
  }
  for (const std::string_view locale : LocalizationManager::supportedLocale) {
    // Without `isClear` a repeated call fetches only the locales that have neither a parsed nor a
    // waiting table, and leaves the others alone.
    if (_main.contains(locale) || _unread.contains(locale)) continue;
    const std::string path = std::string(kMainTables) + std::string(locale);
    // The shared pointer in _unread keeps the TextAsset object alive until ReadMainTable has
    // parsed it.
    if (auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path))
      _unread.emplace(locale, std::move(asset));
    ResourcesManager::Instance().ReleaseRes(path, true);
  }
}

void LocaleConfigManager::ReadMainTable(std::string_view locale) {
  const auto unread = _unread.find(locale);
  if (unread == _unread.end()) return;
  auto table = ReadTable(unread->second->text);
  if (table && !table->empty()) _main[unread->first] = *std::move(table);
  // The entry goes even when parsing failed, so a bad table is not parsed again at each lookup. As
  // the locale is then in neither map, InitConfigs(false) fetches it once more.
  _unread.erase(unread);
}

// A lookup can therefore change _main. An empty text counts as found and hides the layers below,
// because only a null pointer moves the search on.
const std::string* LocaleConfigManager::FindRaw(const std::string& key, std::string_view locale) {
  ReadMainTable(locale);
  const LocaleLayer* const layers[] = {&ReplaceLocalConfigManager::Instance().GetLocaleConfigs(), &_main, &_loading};
  for (const LocaleLayer* layer : layers) {
    if (const std::string* text = FindIn(*layer, locale, key)) return text;
  }
  return nullptr;
}

std::optional<std::string> LocaleConfigManager::TryGetLocalString(std::string_view key, std::string_view locale) {
  // The key itself is the first one open, so a text that refers to itself ends at once: "x %{A}"
  // stored under A reads "x A".
  std::vector<std::string> open{std::string(key)};
  const std::string* text = FindRaw(open.front(), locale);
  if (!text) return std::nullopt;
  size_t budget = kExpansionBudget;
  return Expand(*text, locale, open, budget);
}

std::string LocaleConfigManager::ReplaceKeyVlaue(const LocaleLayer& layer, std::string_view locale,
                                                 std::string_view key) {
  std::vector<std::string> open{std::string(key)};
  // Only this first text comes from the given layer; its references are resolved through FindRaw,
  // in all the layers. A key that the layer lacks gives an empty string.
  const std::string* text = FindIn(layer, locale, open.front());
  size_t budget = kExpansionBudget;
  return text ? Expand(*text, locale, open, budget) : std::string();
}

// `open` holds the keys being expanded. One that comes round again reads as its name, like a missing one, and so does
// one nested too deep or met once the budget is spent: the tables come from outside, and could otherwise nest their
// texts until the stack gave out, or double them at each level until the memory did. Each reference and each byte
// of text costs one of the budget.
std::string LocaleConfigManager::Expand(std::string_view text, std::string_view locale, std::vector<std::string>& open,
                                        size_t& budget) {
  constexpr std::string_view kOpening = "%{";
  constexpr size_t kDeepest = 16;

  // The budget is unsigned, so the amount is capped at what is left; a plain subtraction could
  // wrap round to a huge budget.
  const auto spend = [&budget](size_t amount) { budget -= std::min(budget, amount); };
  std::string result;
  for (size_t start = text.find(kOpening); start != std::string_view::npos; start = text.find(kOpening)) {
    const size_t nameStart = start + kOpening.size();
    // The search skips one character, so a name is never empty, and "%{}" with no later brace
    // stays as it is written.
    const size_t end = text.find('}', nameStart + 1);
    // An opening without its closing brace is plain text, and the rest is copied as it stands.
    if (end == std::string_view::npos) break;
    const std::string name(text.substr(nameStart, end - nameStart));
    // `open` already holds the first key, so references nest at most 15 deep below it.
    const bool expands = budget > 0 && open.size() < kDeepest && std::ranges::count(open, name) == 0;
    const std::string* inner = expands ? FindRaw(name, locale) : nullptr;

    result += text.substr(0, start);
    // With "Bo" stored under "name", "Hi %{name}!" costs 3 + 1 here, 2 in the inner call and 1 for
    // the "!", 7 in all. Every level draws on the same budget.
    spend(start + 1);
    open.push_back(name);
    result += inner ? Expand(*inner, locale, open, budget) : name;
    open.pop_back();
    text.remove_prefix(end + 1);
  }
  spend(text.size());
  return result += text;
}

// Rows added at run time are not part of the result. The reference leads into _main, so
// InitConfigs(true) ends its life.
const LocaleTable& LocaleConfigManager::GetLocalConfig(std::string_view language) {
  ReadMainTable(language);
  const auto main = _main.find(language);
  if (main == _main.end()) throw EngineError("the texts of \"{}\" are not loaded", language);
  if (const auto loading = _loading.find(language); loading != _loading.end()) {
    // try_emplace leaves a text of the main table alone, even an empty one, and adds only keys
    // that it lacks. The additions stay in _main, so a second call changes nothing.
    for (const auto& [key, text] : loading->second) main->second.try_emplace(key, text);
  }
  return main->second;
}

std::string LocaleConfigManager::AllConfigs(int index, int total) {
  const std::string locale = LanguageModel::Instance().GetLocale();
  ReadMainTable(locale);
  std::string page = "\n";
  // `total` must be positive before the clamp, whose lower bound is 1, and before the divisions.
  // Otherwise the page stays empty.
  if (const auto main = _main.find(locale); main != _main.end() && total > 0) {
    // The 64-bit count makes the products below 64-bit too.
    const int64_t count = std::ssize(main->second);
    index = std::clamp(index, 1, total);
    int64_t number = 0;
    for (const auto& [key, text] : main->second) {
      ++number;
      if (number >= count * (index - 1) / total && number <= count * index / total) page += key + " = " + text + "\n";
    }
  }
  return "<start>" + page + "</end>";
}

std::string LocaleConfigManager::match(std::string_view text) {
  std::string result;
  bool inRun = false;
  for (const char32_t character : Utf8::Decode(text)) {
    const bool isIdeograph = character >= 0x4E00 && character <= 0x9FA5;
    if (!isIdeograph) Utf8::Append(result, character);
    // Only the first ideograph of a run adds the text: "ab中文c" becomes "ab", the whole text in
    // green, then "c". Two runs in a text give two copies.
    if (isIdeograph && !inRun) result += fmt::format("<color=green>{}</color>", text);
    inRun = isIdeograph;
  }
  return result;
}

const std::string& AddedI18nConfig::GetI18nString(std::string_view language) const {
  // The pairs refer to the members without copying them, so the returned reference lives as long
  // as this row.
  const std::pair<std::string_view, const std::string&> texts[] = {
      {"de", De}, {"fr", Fr}, {"kr", Kr}, {"jp", Jp}, {"pt", Pt}, {"es", Es},   {"it", It}, {"id", Id}, {"ru", Ru},
      {"vi", Vi}, {"tr", Tr}, {"th", Th}, {"nl", Nl}, {"zh", Zh}, {"zht", Zht}, {"ms", Ms}, {"ar", Ar}, {"hi", Hi}};
  for (const auto& [code, text] : texts) {
    if (code == language) return text;
  }
  // "en" is not in the list above and ends here too. A listed language whose text is empty returns
  // that empty text, not the English one.
  return En;
}

void ReplaceLocalConfigManager::AddedI18nConfigs(const std::vector<AddedI18nConfig>& rows) {
  for (const AddedI18nConfig& row : rows) {
    for (const std::string_view code : LocalizationManager::supportedLocale) {
      const std::string& text = row.GetI18nString(code);
      // An empty text stored here would hide the one in the tables, since FindRaw searches this
      // layer first and accepts empty texts.
      if (text.empty()) {
        DebugUtil::Log("新增多语言 错误: {0},{1}", code, row.Key);
        continue;
      }
      DebugUtil::Log("新增多语言: {0},{1},{2}", code, row.Key, text);
      _localeConfigs[std::string(code)][row.Key] = text;
    }
  }
}

}  // namespace velmora
