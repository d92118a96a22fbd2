#pragma once

#include <map>

#include "assets/resources_manager.h"
#include "assets/settings/atlas_config_controller.h"
#include "assets/version/version_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/data/fields.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "main/wiring.h"
#include "pack/steps/steps.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora {

// Packs content of the test's own, and installs it as the game's until the test ends.
class PackedTest : public EngineTest {
 protected:
  using Sources = std::map<std::string, std::string>;

  PackedTest() {
    WireGame();
    std::filesystem::remove_all(_root);
    std::filesystem::remove_all(FilePathTools::DownLoadPath());
  }
  // The tests after this one in the same process read the game's own content again.
  ~PackedTest() override { Assets::SetContentFolder(_keptContent); }

  // Adds the files to those packed before, and gives the errors with paths below the content folder.
  std::string Pack(const Sources& sources) {
    for (const auto& [path, text] : sources) pack::WriteFile(Source() / path, text);
    pack::Packer packer({Source(), Out(), _root / "cache"});
    pack::PackAll(packer);
    Assets::SetContentFolder(Out());
    // The game reads its built-in settings once a process: an earlier test read those of other content.
    ReadAgain(AtlasConfigController::Instance(), AtlasConfigController::kPath);
    ReadAgain(AssetConfigController::Instance(), AssetConfigController::kPath);
    ReadAgain(AssetConfigPrototype::Instance(), "Settings/AssetConfigPrototype");
    ReadAgain(ResPublicLibraryController::Instance(), "Settings/ResPublicLibraryController");
    std::string errors;
    for (const std::string& error : packer.Errors())
      errors += Strings::Replace(error, (Source() / "").string(), "") + '\n';
    return errors;
  }

  void Install(const Sources& sources) {
    ASSERT_EQ(Pack(sources), "");
    Start();
  }

  static void Start() {
    Engine::Instance().Reset();
    const RoutineHandle check = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
    EXPECT_TRUE(StepUntil([&] { return !check; }));
  }

  static ResourcesManager& Resources() { return ResourcesManager::Instance(); }
  static std::string TextAt(std::string_view path) {
    const auto asset = Resources().LoadResource<TextAsset>(path);
    return asset ? asset->text : "(none)";
  }

  std::filesystem::path Source() const { return _root / "source"; }
  std::filesystem::path Out() const { return _root / "out"; }

 private:
  template <class Settings>
  static void ReadAgain(Settings& settings, std::string_view path) {
    settings = Settings();
    if (const auto asset = Assets::LoadBuiltin<TextAsset>(path)) FillFromJson(settings, Json::Parse(asset->text));
  }

  std::filesystem::path _root = TestFolder() / "packed";
  std::filesystem::path _keptContent = Assets::ContentFolder();
  // Put back for the tests after this one, which read the game's own content.
  Kept<AtlasConfigController> _keptAtlases{AtlasConfigController::Instance()};
  Kept<AssetConfigController> _keptAssets{AssetConfigController::Instance()};
  Kept<AssetConfigPrototype> _keptPrototype{AssetConfigPrototype::Instance()};
  Kept<ResPublicLibraryController> _keptLibrary{ResPublicLibraryController::Instance()};
};

}  // namespace velmora
