/*
 * Builds one table of keys and texts per language from the .texts files. PackTexts reads the
 * entries and keeps the first of each key, then AddTables runs one job per set, in which
 * Translations splits and checks every entry. The entries of a file named "loading" go into a
 * second, builtin set of tables as well. Faults in an entry's form show while its file is read,
 * but faults in its translations only once the tables are made.
 */
#include <fmt/format.h>

#include <array>
#include <cctype>

#include "engine/core/strings.h"
#include "engine/data/format.h"
#include "engine/data/json.h"
#include "pack/steps/steps.h"
#include "ui/localization/locales.h"

namespace velmora::pack {
namespace {

constexpr int kVersion = 1;
// The order is that of the cells in an entry, and the index ties cells, tables and asset names
// together. Each code must be known to FindLocale, whose result is used without a test.
constexpr std::array kLocales = {"en", "de", "fr", "pt", "es", "it", "ru", "kr", "jp", "zh", "zht"};

struct Entry {
  std::string key;
  std::string texts;  // All that follows the first "=".
  Where where;
};

std::vector<Entry> ReadEntries(const SourceFile& file) {
  std::vector<Entry> entries;
  for (const auto& [text, where] : Lines(file)) {
    // A line that starts with '|' carries on the entry above, which keeps the place of its first
    // line for error messages.
    if (text.starts_with('|') && !entries.empty()) {
      entries.back().texts += text;
      continue;
    }
    const size_t sign = text.find('=');
    if (sign == 0 || sign == text.npos) throw ContentError(where, "expected KEY = text | text | …");
    entries.push_back({std::string(Trim(text.substr(0, sign))), std::string(text.substr(sign + 1)), where});
  }
  return entries;
}

std::set<char> Placeholders(std::string_view text) {
  std::set<char> digits;
  for (size_t i = 1; i < text.size(); ++i) {
    // The cast matters because isdigit is undefined for negative values, which the bytes of UTF-8
    // text can have as plain char. Just the first digit after the brace counts, and a set ignores
    // order and repetition.
    if (text[i - 1] == '{' && std::isdigit(static_cast<unsigned char>(text[i]))) digits.insert(text[i]);
  }
  return digits;
}

// How many forms each "{0:plural:…}" of a text writes.
std::vector<size_t> FormsWritten(std::string_view text) {
  std::vector<size_t> written;
  for (size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    // For "{0:plural:day/days}" this leads to a count of 2. Without a closing brace the rest of
    // the text is taken.
    const std::string_view item = text.substr(open + 1, close == text.npos ? text.npos : close - open - 1);
    const size_t colon = item.find(':');
    if (colon != item.npos && item.substr(colon + 1).starts_with(kPluralStyle)) {
      written.push_back(Strings::Split(item.substr(colon + 1 + kPluralStyle.size()), '/').size());
    }
  }
  return written;
}

std::vector<std::string> Translations(const Entry& entry) {
  // A written "\n" stands as byte 1 while the cells are cut and checked, and becomes a real line
  // break at the end of the loop below.
  const std::string texts = Strings::Replace(entry.texts, "\\n", "\1");
  std::vector<std::string> cells = Cells(texts, '|');
  // "KEY == Text" gives every language the same text. It is not split, so "\|" has to be turned
  // into "|" here.
  if (texts.starts_with('=')) cells.assign(kLocales.size(), Strings::Replace(Trim(texts.substr(1)), "\\|", "|"));
  if (cells.size() != kLocales.size()) {
    throw ContentError(entry.where,
                       fmt::format("{} has {} languages, not {}", entry.key, cells.size(), kLocales.size()));
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    // The first language sets the measure: the others must be empty or filled as it is, and use
    // the same marks.
    if (cells[i].empty() != cells[0].empty() || Placeholders(cells[i]) != Placeholders(cells[0])) {
      throw ContentError(entry.where,
                         fmt::format("{} in '{}' is empty or has other {{0}} marks", entry.key, kLocales[i]));
    }
    // A shared text is held to this as well, so it can only contain a plural if its number of
    // forms suits all the languages.
    const int forms = PluralForms(FindLocale(kLocales[i])->plurals);
    for (const size_t written : FormsWritten(cells[i])) {
      if (written != static_cast<size_t>(forms)) {
        throw ContentError(entry.where, fmt::format("{} in '{}' gives a word {} forms, where the language has {}",
                                                    entry.key, kLocales[i], written, forms));
      }
    }
    std::ranges::replace(cells[i], '\1', '\n');
  }
  return cells;
}

AssetList MakeTables(const std::vector<Entry>& entries, std::string_view pathStart) {
  std::vector<Json> tables(kLocales.size(), Json::EmptyArray());
  for (const Entry& entry : entries) {
    const std::vector<std::string> texts = Translations(entry);
    for (size_t i = 0; i < texts.size(); ++i) tables[i].Append(Json::Object{{"Key", entry.key}, {"Value", texts[i]}});
  }
  AssetList assets;
  for (size_t i = 0; i < tables.size(); ++i) {
    assets.push_back({fmt::format("{}{}", pathStart, kLocales[i]), "text", tables[i].Dump()});
  }
  return assets;
}

void AddTables(Packer& packer, const std::vector<Entry>& entries, std::string_view pathStart, bool builtin) {
  std::string key = fmt::format("texts {} {}", kVersion, pathStart);
  // The key leaves out where entries stand, so moving one to another line without changing the
  // order does not alter it.
  for (const Entry& entry : entries) key.append("\n").append(entry.key).append("=").append(entry.texts);
  auto results = packer.Run({{nullptr, key, [&](Facts&) { return MakeTables(entries, pathStart); }}});
  for (Asset& table : results.front()) {
    // Set after the run because the flag is not part of the job's key.
    table.builtin = builtin;
    packer.Add(std::move(table));
  }
}

}  // namespace

void PackTexts(Packer& packer) {
  std::vector<Entry> main;
  std::vector<Entry> loading;
  std::map<std::string, Where> firstPlaces;
  for (const SourceFile* file : packer.Take(".texts")) {
    packer.Try(file, [&] {
      for (Entry& entry : ReadEntries(*file)) {
        // Copied before the duplicate test and before the entry is moved away below, so the
        // loading tables get it even when another file has already defined the key.
        if (file->name == "loading") loading.push_back(entry);
        if (const auto [first, isNew] = firstPlaces.emplace(entry.key, entry.where); !isNew) {
          packer.Warn(entry.where, fmt::format("{} is already defined at {}", entry.key, first->second.ToString()));
          continue;
        }
        packer.textKeys.insert(entry.key);
        main.push_back(std::move(entry));
      }
    });
  }
  AddTables(packer, main, "Configs/LocaleConfig/locale_", false);
  AddTables(packer, loading, "Export/Configs/LocaleConfig/locale_loading_", true);
}

}  // namespace velmora::pack
