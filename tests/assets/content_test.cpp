#include "support/content_test.h"

#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"
#include "engine/assets/sheet_data.h"
#include "engine/core/utf8.h"
#include "engine/data/format.h"
#include "engine/render/block_picture.h"
#include "ui/localization/locale_config_manager.h"

#include <functional>
#include <regex>
#include <set>

#include <fmt/format.h>

namespace velmora {
namespace {

// Calls `visit` with the name of each bundle of the initial package and the bundle opened as the game opens it; gives
// how many there were.
int ForEachInitialBundle(const std::function<void(const std::string&, Bundle&)>& visit) {
  int bundles = 0;
  for (const auto& [groupName, group] : VersionManager::Instance().GetLocalVersion()->ResGroups) {
    for (const auto& [name, info] : group->AssetBundles) {
      const auto bundle = Bundle::Open(FilePathTools::GetBundleLoadPath(name), name);
      if (!bundle) continue;
      ++bundles;
      visit(name, *bundle);
    }
  }
  return bundles;
}

// The packer checks a layout against its own tables; this follows the same references as the game does. A download
// is installed only if it passes the same inspection as these bundles.
TEST_F(ContentTest, EveryLayoutOfTheInitialPackageBuilds) {
  const int bundles = ForEachInitialBundle([&](const std::string& name, Bundle& bundle) {
    EXPECT_EQ(Bundle::Inspect(FilePathTools::GetBundleLoadPath(name)), "") << name;
    for (const std::string& asset : bundle.AssetNames()) {
      if (const LayoutPtr layout = bundle.Load<Layout>(asset)) DestroyNow(layout->InstantiateInactive());
    }
    Step();
  });
  EXPECT_GT(bundles, 0);
}

// A Japanese sentence ends on its verb or on a word: one that stops at the particle before its verb, as in ごほうびを,
// has lost its end.
TEST_F(ContentTest, NoJapaneseTextStopsAtTheParticleBeforeItsVerb) {
  LocaleConfigManager::Instance().InitConfigs(/*isClear=*/true);
  const LocaleTable& texts = LocaleConfigManager::Instance().GetLocalConfig("jp");
  EXPECT_GT(texts.size(), 1000u);
  for (const auto& [key, text] : texts) EXPECT_FALSE(text.ends_with("を")) << key << ": " << text;
}

// The French texts speak to the player as "tu", as the guides, the levels and the shop do: a "vous" or an imperative
// in -ez beside them reads as another voice. Assez and chez are the words in -ez that address no one.
TEST_F(ContentTest, EveryFrenchTextSpeaksToThePlayerAsTu) {
  const std::set<std::string> formal = {"vous", "votre", "vos", "veuillez", "faites"};
  const std::set<std::string> plainInEz = {"assez", "chez"};
  const auto isLetter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0; };
  LocaleConfigManager::Instance().InitConfigs(/*isClear=*/true);
  const LocaleTable& texts = LocaleConfigManager::Instance().GetLocalConfig("fr");
  EXPECT_GT(texts.size(), 1000u);
  int words = 0;
  for (const auto& [key, text] : texts) {
    const std::u32string letters = Utf8::Decode(text);
    for (size_t at = 0; at < letters.size();) {
      size_t end = at;
      while (end < letters.size() && isLetter(letters[end])) ++end;
      if (end == at) {
        ++at;
        continue;
      }
      const std::string word = Utf8::ToLower(Utf8::Encode(letters.substr(at, end - at)));
      ++words;
      EXPECT_FALSE(formal.contains(word) || (word.ends_with("ez") && !plainInEz.contains(word))) << key << ": " << text;
      at = end;
    }
  }
  EXPECT_GT(words, 1000);
}

// In French the tiles' board is "le plateau" and the tray below it "la barre": a text about the tray that says plateau
// tells the player that the super undo and the revive take tiles off the board.
TEST_F(ContentTest, FrenchTextsOfTheTrayDoNotCallItTheBoard) {
  LocaleConfigManager::Instance().InitConfigs(/*isClear=*/true);
  const LocaleTable& english = LocaleConfigManager::Instance().GetLocalConfig("en");
  const LocaleTable& french = LocaleConfigManager::Instance().GetLocalConfig("fr");
  int ofTheTray = 0;
  for (const auto& [key, text] : english) {
    if (!std::regex_search(text, std::regex(R"(\btray\b)", std::regex::icase))) continue;
    const auto translated = french.find(key);
    if (translated == french.end()) continue;
    ++ofTheTray;
    EXPECT_EQ(Utf8::ToLower(translated->second).find("plateau"), std::string::npos)
        << key << ": " << translated->second;
  }
  EXPECT_GT(ofTheTray, 3);
}

// A Russian word after a count takes one of three forms by the count, "1 уровень", "3 уровня", "5 уровней", which no
// one text can give every count: a count before a word of its own writes that word's forms. The words after a count
// that count nothing are the prepositions, the units' short marks and a date's month.
TEST_F(ContentTest, EveryRussianCountGivesTheWordAfterItItsForms) {
  const std::set<std::u32string> uncounted = {
      U"в",      U"во",  U"на",   U"до",   U"из",      U"за",       U"по",      U"от",      U"со",
      U"с",      U"и",   U"д",    U"ч",    U"мин",     U"сек",      U"января",  U"февраля", U"марта",
      U"апреля", U"мая", U"июня", U"июля", U"августа", U"сентября", U"октября", U"ноября",  U"декабря",
  };
  const auto isCyrillic = [](char32_t c) { return c >= 0x400 && c <= 0x4FF; };
  LocaleConfigManager::Instance().InitConfigs(/*isClear=*/true);
  const LocaleTable& texts = LocaleConfigManager::Instance().GetLocalConfig("ru");
  EXPECT_GT(texts.size(), 1000u);
  int withForms = 0;
  for (const auto& [key, text] : texts) {
    const std::u32string letters = Utf8::Decode(text);
    for (size_t open = letters.find(U'{'); open != letters.npos; open = letters.find(U'{', open + 1)) {
      size_t at = open + 1;
      while (at < letters.size() && letters[at] >= U'0' && letters[at] <= U'9') ++at;
      const std::u32string forms = letters.substr(open, at - open) + U":" + Utf8::Decode(kPluralStyle);
      const size_t close = letters.find(U'}', at);
      if (at == open + 1 || close == letters.npos || letters.substr(open).starts_with(forms)) continue;
      for (at = close + 1; at < letters.size() && (letters[at] == U' ' || letters[at] == U'\u00a0');) ++at;
      if (letters.substr(at).starts_with(forms)) {
        ++withForms;
        continue;
      }
      size_t end = at;
      while (end < letters.size() && isCyrillic(letters[end])) ++end;
      const std::u32string word = Utf8::Decode(Utf8::ToLower(Utf8::Encode(letters.substr(at, end - at))));
      EXPECT_TRUE(word.empty() || uncounted.contains(word)) << key << ": " << text;
    }
  }
  EXPECT_GT(withForms, 0);
}

// A page holds its colour with alpha multiplied in, so no pixel of it may be brighter than its cover: one that is adds
// light wherever it is drawn, which the target clamps at white and a window's kept layer does not.
TEST_F(ContentTest, NoPagePixelHoldsMoreColourThanItsCover) {
  int pages = 0;
  ForEachInitialBundle([&](const std::string& name, Bundle& bundle) {
    for (const std::string& entry : bundle.EntryNames()) {
      const size_t dot = entry.rfind('.');
      const AssetKind* kind = AssetKinds::WithExtension(entry.substr(dot + 1));
      if (!kind || (kind->extension != "atlas" && kind->extension != "picture")) continue;
      const std::optional<AssetData> data = bundle.Read(*kind, entry.substr(0, dot));
      ASSERT_TRUE(data) << name << " " << entry;
      const SheetData sheet = SheetData::Decode(data->bytes);
      for (size_t index = 0; index < sheet.pages.size(); ++index) {
        const std::optional<BlockPicture> blocks = BlockPicture::Parse(sheet.pages[index].picture);
        if (!blocks) continue;
        ++pages;
        for (int level = 0; level < static_cast<int>(blocks->levels.size()); ++level) {
          const Bitmap pixels = blocks->DeviceLevel(level);
          int bright = 0, most = 0;
          std::string where;
          for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
              const Color32 pixel = pixels.At(x, y);
              const int over = std::max({pixel.r, pixel.g, pixel.b}) - pixel.a;
              if (over <= 0) continue;
              ++bright;
              if (over <= most) continue;
              most = over;
              where = fmt::format("({}, {}) {} {} {} {}", x, pixels.height - 1 - y, pixel.r, pixel.g, pixel.b, pixel.a);
              for (const SheetData::Region& region : sheet.regions) {
                const int scale = 1 << level, top = pixels.height - 1 - y;
                if (region.page == static_cast<int>(index) && region.x <= x * scale &&
                    x * scale < region.x + region.width && region.y <= top * scale &&
                    top * scale < region.y + region.height)
                  where += " in " + region.name;
              }
            }
          }
          EXPECT_EQ(bright, 0) << name << " " << entry << " page " << index << " level " << level << ": by up to "
                               << most << " at " << where;
        }
      }
    }
  });
  EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace velmora
