/*
 * Runs the configuration loading steps with one table replaced by unreadable text, and checks that
 * the steps throw nothing and still do the rest of their work. The fixture puts its own asset
 * source in front of the usual one and gives the usual one back when it ends.
 */
#include <gtest/gtest.h>

#include "app/hubs.h"
#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class LoadingSteps : public EngineTest {
 protected:
  LoadingSteps() {
    UseOwnDataFolder();
    game.StartInterface();
  }
  ~LoadingSteps() override {
    if (_usualSource) Assets::SetSource(_usualSource);
  }

  // The served text of one table, in place of the shipped one.
  void Serve(std::string path, std::string text) {
    // The lambda needs the source it replaces, which SetSource returns only after taking the
    // lambda, so it reads that source through a shared pointer filled in afterwards.
    auto usual = std::make_shared<Assets::Source>();
    *usual = Assets::SetSource([=](std::type_index type, std::string_view at) -> std::shared_ptr<void> {
      if (Assets::Key(at) == path) return std::make_shared<TextAsset>(path, text);
      return (*usual)(type, at);
    });
    // A second Serve would get the first one's lambda here; keeping the earliest source lets the
    // destructor undo them all.
    if (!_usualSource) _usualSource = *usual;
  }

  Driver game{{.offline = true}};

 private:
  Assets::Source _usualSource;
};

TEST_F(LoadingSteps, GoOnPastATableThatCannotBeRead) {
  const int coins = GlobalConfigManager::Instance().GetNumValue("InitCoin");
  StoragePushPackData& packs = StorageManager::GetStorage<StorageHome>()->PushPackData();
  // Zeroed first, so that a time found afterwards was set by this run of the steps.
  packs.SetTodayFirstOnlineTime(0);
  Serve("configs/dailysign/roomnodecfg", "[{");

  EXPECT_NO_THROW(RunSteps(loadConfigSteps));
  EXPECT_EQ(GlobalConfigManager::Instance().GetNumValue("InitCoin"), coins);
  EXPECT_NE(packs.TodayFirstOnlineTime(), 0);
}

}  // namespace
}  // namespace velmora
