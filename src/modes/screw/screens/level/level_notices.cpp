#include "modes/screw/screens/level/level_notices.h"

#include "modes/screw/screens/base/activity_ports.h"

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/render/rendering.h"
#include "engine/render/sprite_atlas.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "modes/screw/screens/level/level_common.h"
#include "storage/records/storage_screw_match.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int kIntroSound = 1672;
constexpr int kTimedSound = 1673;
constexpr int kDifficultSound = 1665;
constexpr int kAlarmNormal = 22;
constexpr int kAlarmDifficult = 23;

// Needs the popup manager to exist; QueueStartNotices checks that before its first call.
void Queue(std::string_view window, Args args = {}) {
  GameGlobal::PopupMgr()->AddPopup(EPopupBelongType::ScrewMatch,
                                   std::make_shared<PopupData>(PopupData{std::string(window), std::move(args)}));
}

// A teaching level's obstacle, unless it is the chain, which its level shows otherwise.
RowPtr<TableAdditionPlayConfig> ObstacleToIntroduce(const TableLevelConfig& row) {
  // All of it must hold: the level is marked as teaching, names an obstacle, the obstacle's row
  // exists and its type is not the chain. Otherwise the result is null.
  if (row.Level_teach != 1 || row.AdditionalPlayId <= 0) return nullptr;
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const auto play = configs ? configs->GetConfig<TableAdditionPlayConfig>(row.AdditionalPlayId, false) : nullptr;
  return play && play->AdditionPlayType != static_cast<int>(EAdditionalPlayType::ChainLink) ? play : nullptr;
}

// The row that the level to be played next is built from.
RowPtr<TableLevelConfig> NextLevelRow(const ScrewMatchGameManager& manager) {
  // The row is found by GetRealCurLevelId, whereas booster unlocks are checked against
  // GetCurLevel. The two calls are separate and should not be swapped for one another.
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  return configs ? configs->GetConfig<TableLevelConfig>(manager.GetRealCurLevelId(), false) : nullptr;
}

}  // namespace

void UIUnlockedController::PrivateAwake() {
  OnClick("Root/ButtonsGroup/UIBtn_Continue", [this] { CloseWithAnimator(&LevelWindows::NextStartNotice); });
}

void UIUnlockedController::OnOpenWindow(const Args& args) {
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  additionalPlayCfg = configs ? configs->GetConfig<TableAdditionPlayConfig>(viewData.additionalPlayId) : nullptr;
  AudioManager::Instance().PlaySound(kIntroSound);
  if (additionalPlayCfg) Dress(OwnNode(), *additionalPlayCfg);
}

void UIUnlockedController::Dress(Node& window, const TableAdditionPlayConfig& play) {
  if (const Ref<Node> words = window.Find("Root/UITxt_Des"))
    words->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(Localized(play.Des));
  const std::string path = ClientUtils::GetResourcePath(play.Prefab1);
  if (path.empty()) return;
  if (const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path)) {
    layout->Instantiate(window.Child("Root/MiddleGroup").Get())->SetLocalPosition(Vec3(0));
  }
}

void UITimedlevelsController::PrivateAwake() {
  OnClick("Root/ButtonsGroup/UIBtn_Play", [this] {
    // The handle is captured by value, so the callback can stop the sound without reading the
    // window after it has closed. The sound ends before the next notice appears.
    CloseWithAnimator([sound = soundHandle] {
      AudioManager::Instance().StopSoundById(sound);
      LevelWindows::NextStartNotice();
    });
  });
}

void UITimedlevelsController::OnOpenWindow(const Args& args) {
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  soundHandle = AudioManager::Instance().PlaySound(GlobalConfigManager::Instance().GetSoundName(kTimedSound));
  SetText("Root/UITxt_Tile2", ClientUtils::FormatTime(viewData.time));
  ClientUtils::SetImg(Child<Image>("Root/LevelKeep_TimeOut/BG").Get(),
                      viewData.difficulty == EGameDifficulty::Difficult ? kAlarmDifficult : kAlarmNormal);
}

void UILevelPreparationController::PrivateAwake() { isPlayDefaultAudio = false; }

void UILevelPreparationController::OnOpenWindow(const Args&) {
  AudioManager::Instance().PlaySound(kDifficultSound);
  // The wait is the length of the opening clip itself, so a change to the animation moves the
  // closing with it.
  const float seconds = AnimatorUtils::GetAnimationClipLength(Get<Animator>().Get(), "UILevelPreparation_Open");
  // Drops a timer left from an earlier opening, which would otherwise close this one too soon.
  if (closeTask) closeTask->Dispose();
  // Unscaled time lets the notice close even while the game's time scale is slowed or zero.
  closeTask = GameGlobal::Timer()->Register(
      seconds, {.ignoreTimeScale = true,
                .onComplete = Guard(this, [this] { CloseWithAnimator(&LevelWindows::NextStartNotice); })});
}

void UILevelPreparationController::OnCloseWindow(bool) {
  // If the window is closed by other means first, the pending timer must not close it again and
  // call NextStartNotice a second time.
  if (closeTask) closeTask->Dispose();
  closeTask = nullptr;
}

bool QueueStartNotices() {
  ScrewMatchData* level = LevelWindows::Level();
  if (!level || !GameGlobal::PopupMgr()) return false;
  bool queued = false;
  // The order of the blocks is the order in which the notices are queued: booster, obstacle, time
  // limit or difficulty, then the duel's tip. IntroductionWindow repeats the first two steps, so a
  // change of order here has to be made there as well.
  if (const std::optional<int> booster = UIPopItemUnlockController::BoosterToIntroduce(level->LevelId())) {
    Queue(SMUINameConst::UIPop_UnlockItem, {UIPopItemUnlockController::ViewData{*booster}});
    queued = true;
  }
  const TableLevelConfig& row = level->LevelConfig();
  if (ObstacleToIntroduce(row)) {
    Queue(SMUINameConst::UIWin_UnlockAdditionPlay, {UIUnlockedController::ViewData{row.AdditionalPlayId}});
    queued = true;
  }
  // A level that is both timed and difficult gets only the timed notice, which receives the
  // difficulty and picks its alarm picture by it. The remaining time is cut to whole seconds: 90.7
  // is announced as 90.
  if (level->CurGameMode() == EGameMode::TimeLimit) {
    Queue(SMUINameConst::UIWin_TimeLimitLevelHint,
          {UITimedlevelsController::ViewData{level->CurGameDifficulty(), static_cast<int>(level->remainTime)}});
    queued = true;
  } else if (level->CurGameDifficulty() == EGameDifficulty::Difficult) {
    Queue(SMUINameConst::UIWin_DifficultHint);
    queued = true;
  }
  if (screwDuel->IsPopGolfVSTip()) {
    Queue(screwDuel->TipsPath());
    queued = true;
  }
  return queued;
}

std::string_view IntroductionWindow() {
  const ScrewMatchGameManager* manager = LevelWindows::Manager();
  const RowPtr<TableLevelConfig> row = manager ? NextLevelRow(*manager) : nullptr;
  if (!row) return {};
  // The booster comes before the obstacle, as in QueueStartNotices; otherwise a window would be
  // readied that is not the first to open.
  if (UIPopItemUnlockController::BoosterToIntroduce(manager->GetCurLevel())) return SMUINameConst::UIPop_UnlockItem;
  if (ObstacleToIntroduce(*row)) return SMUINameConst::UIWin_UnlockAdditionPlay;
  return {};
}

bool ReadyTheBoardsPage() {
  // The layers' veils and the screws, over most of the screen; the panels' page and the backdrop find no room beside
  // it and the kit's among the copies.
  constexpr std::string_view kBoardAtlas = "SMGamePlay";
  ResourcesManager& resources = ResourcesManager::Instance();
  // Only a missing atlas asks for another try. Once it is ready the answer is true even if loading
  // yields no atlas, so callers do not wait for it in vain.
  if (!resources.IsAtlasReady(kBoardAtlas)) return false;
  if (const SpriteAtlasPtr atlas = resources.LoadSpriteAtlasVariant(kBoardAtlas)) {
    for (const TexturePtr& page : atlas->Pages()) Rendering::EarnCopyAhead(*page);
  }
  return true;
}

Routine ReadyTheBoardsPageOnTheWay() {
  constexpr int kMostFrames = 600;
  // One try per frame, 600 at most, which is about ten seconds at 60 frames a second; after that
  // the routine gives up quietly. Success on the first try ends it without waiting a frame.
  for (int frame = 0; frame < kMostFrames && !ReadyTheBoardsPage(); ++frame) co_await NextFrame();
}

bool PrepareIntroduction() {
  const std::string_view window = IntroductionWindow();
  UIManager& windows = UIManager::Instance();
  if (window.empty()) return true;
  // False asks the caller to try again in a later frame; nothing has been dressed yet, so
  // repeating the call does no harm.
  if (!windows.PreloadWindow(window)) return false;
  // The manager and, further down, the level's row are dereferenced unchecked: a non-empty window
  // name means that IntroductionWindow has just found both.
  const ScrewMatchGameManager& manager = *LevelWindows::Manager();
  if (const std::optional<int> booster = UIPopItemUnlockController::BoosterToIntroduce(manager.GetCurLevel())) {
    const RowPtr<TableItemConfig> item = LevelWindows::ItemRow(*booster);
    // The row is captured by value, so the shared pointer keeps it alive for as long as the
    // dressing function is held. A null row is passed on, which Dress accepts.
    windows.PrepareWindow(window, &UIRoot::LoadPrefab,
                          [item](Node& stand) { UIPopItemUnlockController::Dress(stand, item.get()); });
  } else if (const RowPtr<TableAdditionPlayConfig> play = ObstacleToIntroduce(*NextLevelRow(manager))) {
    windows.PrepareWindow(window, &UIRoot::LoadPrefab,
                          [play](Node& stand) { UIUnlockedController::Dress(stand, *play); });
  }
  return true;
}

}  // namespace velmora::ScrewScripts
