#pragma once

#include "assets/version/version_manager.h"
#include "engine/data/preferences.h"
#include "main/wiring.h"
#include "platform/device.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/server_test.h"

namespace velmora {

// A base that comes before ServerTest, so that the scripted account replaces the game's and not the other way round.
struct WiredGame {
  WiredGame() { WireGame(); }
};

// The game wired, with its content, a new profile and a local server. No screen is started.
class LiveTest : private WiredGame, public ServerTest {
 protected:
  explicit LiveTest(LocalServer::Options options = {}) : ServerTest(std::move(options)) {
    const RoutineHandle exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
    EXPECT_TRUE(StepUntil([&] { return !exporting; }));
    LaunchSubSystem<StorageSubSystem>();
  }

  void SetOnline(bool online) {
    device.reachability = online ? Reachability::LocalNetwork : Reachability::NotReachable;
    EXPECT_TRUE(StepUntil([online] { return APIManager::Instance().HasNetwork() == online; }));
  }

  // The manager's next use finds only what has reached the disk.
  template <class Manager>
  static void Kill() {
    DestroyNow(Manager::Instance().GetNode());
    Preferences::Close();
  }

  ScriptedDevice& device = ScriptedDevice::Use();
};

}  // namespace velmora
