#pragma once

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "main/wiring.h"
#include "support/engine_test.h"

namespace velmora {

// The game wired and its initial package exported, so that all packed content loads. Nothing else is started.
class ContentTest : public EngineTest {
 protected:
  ContentTest() {
    WireGame();
    RunToEnd(VersionManager::Instance().RunFirstStartCheck());
  }

  static void RunToEnd(Routine routine) {
    const RoutineHandle running = StartGlobalRoutine(std::move(routine));
    EXPECT_TRUE(StepUntil([&] { return !running; }));
  }

  static Ref<Node> Instantiate(std::string_view path, Node* parent = nullptr) {
    const LayoutPtr layout = Assets::Find<Layout>(path);
    return layout ? layout->Instantiate(parent) : nullptr;
  }
};

}  // namespace velmora
