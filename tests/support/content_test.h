#pragma once

#include "assets/resources_manager.h"
#include "drive/activity_files.h"
#include "framework/settings/file_path_tools.h"
#include "main/wiring.h"
#include "support/engine_test.h"

namespace velmora {

// The game wired, its initial package and the activities' files in the download folder, so that all packed content
// loads. Nothing else is started.
class ContentTest : public EngineTest {
 protected:
  ContentTest() {
    WireGame();
    // Links stand in for the export, which would copy the whole game for every test.
    const std::string package = FilePathTools::StreamingAssetsPathPlatform();
    for (const std::string& bundle : FilePathTools::GetFiles(package)) {
      const std::string link = FilePathTools::GetBundleLoadPath(bundle.substr(package.size() + 1));
      FilePathTools::CreateDirectory(link);
      if (!std::filesystem::exists(link)) std::filesystem::create_symlink(bundle, link);
    }
    DriveActivityFiles::LayAll();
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
