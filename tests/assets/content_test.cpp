#include "support/content_test.h"

#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"

namespace velmora {
namespace {

// The packer checks a layout against its own tables; this follows the same references as the game does. A download
// is installed only if it passes the same inspection as these bundles.
TEST_F(ContentTest, EveryLayoutOfTheInitialPackageBuilds) {
  int bundles = 0;
  for (const auto& [groupName, group] : VersionManager::Instance().GetLocalVersion()->ResGroups) {
    for (const auto& [name, info] : group->AssetBundles) {
      const auto bundle = Bundle::Open(FilePathTools::GetBundleLoadPath(name), name);
      if (!bundle) continue;
      ++bundles;
      EXPECT_EQ(Bundle::Inspect(FilePathTools::GetBundleLoadPath(name)), "") << name;
      for (const std::string& asset : bundle->AssetNames()) {
        if (const LayoutPtr layout = bundle->Load<Layout>(asset)) DestroyNow(layout->InstantiateInactive());
      }
      Step();
    }
  }
  EXPECT_GT(bundles, 0);
}

}  // namespace
}  // namespace velmora
