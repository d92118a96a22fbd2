/*
 * Connects the screw mode to the app by filling the app's ports, steps and registries with the
 * mode's own answers. RegisterScrew is the way in: it registers tables and components, then the
 * start, update and release steps, and last the ports and the mode itself. The port types mostly
 * keep nothing and read the mode's managers, tables and storage at each call. Screw is the
 * exception: Preload starts the loading and resets its counters, Ready is then polled until it
 * answers true, and the entrances live from CreateEntrances to DisposeEntrances.
 */
#include "modes/screw/register.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/hubs.h"
#include "app/modes.h"
#include "app/ports.h"
#include "assets/atlas_materials.h"
#include "assets/resources_manager.h"
#include "configs/table_checks.h"
#include "economy/wallet/ports.h"
#include "engine/render/rendering.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_class.h"
#include "framework/core/debug_util.h"
#include "home/lobby/lobby_kinds.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/const_define.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/home/entrance_ctrl.h"
#include "modes/screw/screens/home/module_manager.h"
#include "modes/screw/screens/home/screw_side_bars.h"
#include "modes/screw/screens/level/level_notices.h"
#include "modes/screw/screens/shop/screw_currency_bar.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "network/analytics/ports.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

struct ScrewSounds : ScrewSoundsPort {
  std::string GetSoundName(int soundId) override { return GlobalConfigManager::Instance().GetSoundName(soundId); }
};

// What the analytics report of the screw level being played.
struct ScrewLevelAnalytics : BiScrewLevelPort {
  // Gives nothing when there is no manager or no level in play. Otherwise the report holds the
  // level's values as they stand at the moment of the call.
  std::optional<ScrewLevelReport> RunningLevel() const override {
    ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
    const ScrewMatchData* level = manager ? manager->InGameData() : nullptr;
    if (!level) return std::nullopt;
    ScrewLevelReport report;
    report.levelNumber = level->LevelId();
    report.configId = level->LevelConfig().id;
    report.difficulty = static_cast<int>(level->CurGameDifficulty());
    report.playSeconds = level->totalTime;
    report.limitSeconds = static_cast<int>(level->remainTime);
    report.enterCount = StorageManager::GetStorage<StorageScrewMatch>()->LevelEnterTime().ValueOr(level->LevelId());
    report.failCount = level->failCount;
    // This list and the ones below go by position, so reordering the entries changes what each
    // number means.
    report.bought = {level->buyItem1Count, level->buyItem2Count, level->buyItem3Count};
    report.used = {level->GetUseItemCount(ScrewBooster::kAddEmptyHole), level->GetUseItemCount(ScrewBooster::kHammer),
                   level->GetUseItemCount(ScrewBooster::kAddCanPlaceScrewBox)};
    report.boostsBought = level->buyItemCount;
    report.boostCoins = level->buyItemCostCoinCount;
    report.total = {static_cast<int>(level->screws.size()), static_cast<int>(level->screwBoxes.size()),
                    level->originPanelCount};
    report.screwsInBoxes = level->FindFinishScrewCount();
    // front() may not be called on an empty list, so no open box is reported as 0.
    report.firstOpenBox = level->curCanPlaceScrewBoxIndexList.empty() ? 0 : level->curCanPlaceScrewBoxIndexList.front();
    report.panelsLeft = static_cast<int>(level->panels.size());
    report.holes = static_cast<int>(level->emptyHoles.size());
    report.screwsInHoles = level->FindEmptyHoleScrewCount();
    report.screwsInHolesAtEachBox = level->emptyHoleScrewCountWhenfinishScrewBox;
    report.reviveCount = level->reviveCount;
    report.reviveCoins = level->reviveCostCoinCount;
    report.revivesAfter = {
        level->GetReviveCount(EGameFailReason::TimeOut), level->GetReviveCount(EGameFailReason::AllFreeze),
        level->GetReviveCount(EGameFailReason::AllLockSwitch), level->GetReviveCount(EGameFailReason::Boom),
        level->GetReviveCount(EGameFailReason::EmptyHoleIsFull)};
    report.finishedAtFirstRevive = {level->finishScrewCountAtFirstRevive, level->finishScrewBoxCountAtFirstRevive,
                                    level->finishPanelCountAtFirstRevive};
    return report;
  }
};

// The order of the windows on the way to the screw home, from the mode's order table.
struct PopupOrder : PopupOrderPort {
  std::vector<PopWindowItem> Rows() override {
    std::vector<PopWindowItem> rows;
    // A missing manager or table leaves an empty list, not an error. The type is written
    // velmora::Rows because this method's own name hides it.
    const auto table = GameGlobal::ConfigMgr() ? GameGlobal::ConfigMgr()->GetTables<TableUIOrder>() : std::nullopt;
    for (const auto& row : table.value_or(velmora::Rows<TableUIOrder>())) rows.push_back({row->panelName, row->order});
    return rows;
  }
};

// The screw mode's face: the way into a level, its lives and settings, when it may show a banner, its home in the
// lobby (side bars, currency bars, fixed entrances, weekly widget and Play) and its purchases that arrive late.
struct Screw : ModePort {
  static constexpr std::string_view kBoardAtlases[] = {"SMGamePlay", "SMPanelShape"};
  // It may show a banner once the level before the current one reaches this setting.
  static constexpr int kBannerLevelSetting = 38;

  void Preload() override {
    // The board's panels and holes are drawn with it.
    DrawAtlasWith("SMPanelShape", Material::Shared("ThreeTone"));
    for (const std::string_view atlas : kBoardAtlases) ResourcesManager::Instance().PreloadSpriteAtlas(atlas);
    // In the passage's frames, which have little else to do: the way's last frame builds the level.
    StartGlobalRoutine(ReadyTheBoardsPageOnTheWay());
    const int level = ScrewMatchGameManager::Instance()->GetRealCurLevelId();
    const auto row =
        GameGlobal::ConfigMgr() ? GameGlobal::ConfigMgr()->GetConfig<TableLevelConfig>(level, false) : nullptr;
    // A level without a row falls back to backdrop 1. The number is kept because Ready has to ask
    // after the same backdrop that is preloaded here.
    _backdrop = row ? row->Bg : 1;
    PreloadBackdrop(_backdrop);
    // Takes Ready back to its first stage, so that each way into a level goes through all of them.
    _polls = 0;
    _backdropKept = false;
    _framesSinceIntroduced = -1;
    if (const std::string_view introduction = IntroductionWindow(); !introduction.empty())
      UIManager::Instance().PreloadWindow(introduction);
  }
  // The window that introduces the level's new booster or obstacle opens in its first frame: it is prepared in a frame
  // of the wait once its atlases are in hand, and the level is built a few frames later, past the frame that makes room
  // on the renderer for the letters drawn ahead.
  bool Ready() override {
    // Each poll answers false until its stage has passed, in this order: atlases and backdrop
    // loaded, backdrop kept ahead, introduction prepared, two more polls gone by.
    constexpr int kFramesAfterIntroduction = 2;
    const auto ready = [](std::string_view atlas) { return ResourcesManager::Instance().IsAtlasReady(atlas); };
    // The level's backdrop is kept ahead for its first frame: its room in a frame of the wait after the first, which
    // makes the backdrop's own, and its picture in the frame before the level's
    // (`ScrewMatchGameManager::KeepNextBackdropAhead`).
    constexpr int kPollsBeforeTheRoom = 1;
    // The count is compared before it grows, so this runs once, on the second poll after Preload
    // (0, then 1), whether or not the atlases are loaded yet.
    if (_polls++ == kPollsBeforeTheRoom) Rendering::MakeRoomForABackdropAhead();
    if (!std::ranges::all_of(kBoardAtlases, ready) || !IsBackdropReady(_backdrop)) return false;
    // Runs again on each later poll of the same wait, so it has to bear repeating.
    ReadyTheBoardsPage();
    if (!_backdropKept) {
      ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
      // Without a manager the step counts as done, and a false from the manager is tried again on
      // the next poll. Either way this poll answers false, so the level is not built in the same
      // frame.
      _backdropKept = !manager || manager->KeepNextBackdropAhead();
      return false;
    }
    // Below 0 the introduction is still to be prepared. A level that has none is ready at once; a
    // window that cannot be prepared yet is tried again on the next poll.
    if (_framesSinceIntroduced < 0) {
      if (IntroductionWindow().empty()) return true;
      if (!PrepareIntroduction()) return false;
    }
    // The poll that prepares the window also gets here and raises -1 to 0; the next gives 1, and
    // the third gives 2 and lets the level be built.
    return ++_framesSinceIntroduced >= kFramesAfterIntroduction;
  }
  void Enter(const Arg&) override { ScrewMatchGameManager::Instance()->EnterGame(false); }
  void Leave() override {
    if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance()) manager->OnDestroyGameScreen();
  }
  void PrepareHome() override { ModuleManager::Instance().Init(); }

  Lives* OwnLives() override { return &EnergyModel::Instance(); }
  int Setting(std::string_view key) const override { return GlobalConfigManager::Instance().GetNumValue(key); }

  // The stored level is one lower than the number given out: a stored 0 is level 1.
  int Level() const override { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1; }
  int BannerUnlockLevel() const override {
    ConfigMgr* configs = GameGlobal::ConfigMgr();
    // Without the tables or this setting the answer is 1, the number Level gives for a stored 0.
    return configs ? configs->GetConstConfig(kBannerLevelSetting).value_or(1) : 1;
  }

  // Null tells the caller that the side is not one of this mode's two.
  Ref<SuperMainController> AddSideBar(Node& lobbyNode, AuxUIType side) override {
    if (side == AuxUIType::SMLeft) return lobbyNode.Add<MainAux_LeftController>();
    if (side == AuxUIType::SMRight) return lobbyNode.Add<MainAux_RightController>();
    return nullptr;
  }
  Ref<velmora::UIResourcesGroupController> AddCurrencyBars(Node& group) override {
    // A group that already has its bars keeps them, so a repeated call adds no second set.
    return group.GetOrAdd<UIResourcesGroupController>();
  }
  void CreateEntrances(Node& leftColumn, Node& rightColumn) override {
    // The old entrances go first, so that calling this twice leaves one set.
    DisposeEntrances();
    _entrances = std::make_shared<EntranceCtrl>(leftColumn, rightColumn);
    _entrances->Start();
  }
  void UpdateEntrances() override {
    if (_entrances) _entrances->UpdateEntrances();
  }
  void DisposeEntrances() override {
    // The member is emptied before Dispose runs, so a call that comes back here meanwhile, or a
    // second one later, finds nothing to do. The exchanged pointer keeps its share of the object
    // until Dispose returns.
    if (_entrances) std::exchange(_entrances, nullptr)->Dispose();
  }

  bool NeedsWeeklyCollectItem() const override { return screwWeeklyChallenge->NeedsCollectItem(); }
  void AddWeeklyWidget(Node& widget) override { screwWeeklyChallenge->AddWidget(widget); }
  void RefreshWeeklyWidget(Node& widget) override { screwWeeklyChallenge->RefreshWidget(widget); }
  void PlayWeeklyItemAnim(Node& widget) override { screwWeeklyChallenge->PlayItemAnim(widget); }
  Routine MoveWeeklyProgress(Ref<Node> widget) override { return screwWeeklyChallenge->MoveProgress(widget); }

  bool SpendLifeForLevel(int levelsPassed) override {
    bool spent = false;
    // The callback has to run before ConsumeResource returns, since it writes to a local variable
    // that is read right after. If it is not called, the answer is false. The reason carries the
    // number of the level being started: 4 passed gives 5.
    ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1, [&](bool) { spent = true; }, {}, true,
                                 {ItemChangeReason::SmitemChangeReasonPlayLevelStart, levelsPassed + 1});
    return spent;
  }
  int LastLevelId() const override {
    const auto rows = GameGlobal::ConfigMgr() ? GameGlobal::ConfigMgr()->GetTables<TableLevelConfig>() : std::nullopt;
    // Takes the last row's id, not the highest, so the table has to be in level order. No rows
    // give 0.
    return rows && !rows->empty() ? rows->back()->id : 0;
  }
  std::vector<int> LoopLevelIds() const override {
    std::vector<int> ids;
    const auto rows = GameGlobal::ConfigMgr() ? GameGlobal::ConfigMgr()->GetTables<TableLoop>() : std::nullopt;
    // The ids keep the table's order and any repeats.
    for (const auto& row : rows.value_or(velmora::Rows<TableLoop>())) ids.push_back(row->LevelID);
    return ids;
  }
  int DifficultyOf(int levelId) const override {
    const auto row =
        GameGlobal::ConfigMgr() ? GameGlobal::ConfigMgr()->GetConfig<TableLevelConfig>(levelId, false) : nullptr;
    if (!row) return 0;
    // The row holds one difficulty for group B and one for everyone else, so the player's test
    // group decides which is read.
    return ABTestManager_Screw::LevelGroup() == static_cast<int>(ABTestManager_Screw::LevelABTestGroup::GroupB)
               ? row->difficultyLevel_GroupB
               : row->difficultyLevel;
  }

  void OnPurchasedLate(bool success, const std::string& productId, ProductPtr product,
                       PurchaseFailureReason reason) override {
    ShopModel::Instance().OnPurchasedBuDan(success, productId, std::move(product), reason);
  }
  void OnDeliveredAgain(bool success, const std::string& productId, ProductPtr product,
                        PurchaseFailureReason reason) override {
    ShopModel::Instance().OnDeliveredAgain(success, productId, std::move(product), reason);
  }

 private:
  int _backdrop = 1;
  int _polls = 0;
  bool _backdropKept = false;
  // Stays -1 until the introduction is prepared, then counts Ready's polls from 0.
  int _framesSinceIntroduced = -1;
  std::shared_ptr<EntranceCtrl> _entrances;
};

// The two calls differ by folder, so a new table has to be listed under the one it is read from.
void RegisterTables() {
  using TableChecks::Register;
  Register<TableBoost, TableBundle, TableGlobalConfigNumber, TableGuide, TableIAPLevel, TablePack,
           TablePushNotification, TableResourceConfig, TableRewards, TableShop, TableSound, TableUIOrder>(
      kGlobalFolder);
  Register<TableLevelConfig, TableLevelGlobalConfig, TableAdditionPlayConfig, TableItemConfig, TablePanelColorCfg,
           TableLoop>(kLevelFolder);
}

}  // namespace
}  // namespace velmora::ScrewScripts

namespace velmora {

void RegisterScrew() {
  using namespace ScrewScripts;
  RegisterTables();
  RegisterComponents<AnimatorEventEmpty, ScreenAdaptive2D, SpriteGridTools, ScrewMatchGameManager, ScrewItem, PanelItem,
                     HoleItemBase, HoleItem_ScrewBox, ScrewBoxItem, ShadowFollow>();
  // By the names the board's layouts give them.
  RegisterComponent<SwapRopeItem>("SwapRopeItem");
  RegisterComponent<SpriteGridTools>("SpriteGridTools");
  RegisterComponent<ShadowFollow>("ShadowFollow");

  // The three steps belong together under one name: GameGlobal is started, updated and disposed of
  // through them.
  appStartSteps.Fill("GameGlobal", &GameGlobal::StartGame);
  appUpdateSteps.Fill("GameGlobal", &GameGlobal::Update);
  appReleaseSteps.Fill("GameGlobal", &GameGlobal::Dispose);
  // A table that cannot be read leaves the mode's tables as they were, and the loading goes on.
  earlyTableSteps.Fill("ScrewGlobalTables", [] {
    // Only a TableError is caught here; any other exception goes on to whoever runs the step.
    try {
      GlobalConfigManager::Instance().InitTableConfigs();
    } catch (const TableError& error) {
      DebugUtil::LogError(error.what());
    }
  });

  screwSounds.Emplace<ScrewSounds>();
  biScrewLevel.Emplace<ScrewLevelAnalytics>();
  popupOrder.Emplace<PopupOrder>();
  RegisterMode<Screw>(GameMode::Screw);
}

}  // namespace velmora
