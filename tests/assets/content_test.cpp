#include "support/content_test.h"

#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"
#include "engine/assets/sheet_data.h"
#include "engine/render/block_picture.h"
#include "ui/localization/locale_config_manager.h"

#include <functional>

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
