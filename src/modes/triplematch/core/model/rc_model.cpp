/*
 * Decides which level and layout the triple-match mode plays, and forwards its screens' questions
 * to the config tables, storage, downloads, ads and audio. Starting a level runs from the stored
 * main level to its row, then by the stored fail count to one of the row's two layouts, and hands
 * both to the state machine. Winning moves that stored progress on, so the next start reads
 * different values. Levels without a designed row take the same path with a generated config.
 */
#include "modes/triplematch/core/model/rc_model.h"

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/items/game_config_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "game/tile/progress/level_data_model.h"
#include "modes/triplematch/core/config/chest_config.h"
#include "modes/triplematch/core/config/store_config.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/config/weekly_config.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/banner_room.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_engine.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

void RcModel::Init() {
  if (_isInit) return;
  _isInit = true;
  InitBoost();
}

// Clears only the flag, so boost ids and generated configs outlive it; the next Init reads the
// boost ids again.
void RcModel::Release() {
  if (!_isInit) return;
  _isInit = false;
}

StorageActivity& RcModel::StorageTMatch() { return StorageManager::GetStorage<StorageM3Game>()->ActivityData(); }

RowPtr<Rc::TMStore> RcModel::GetShopCfgById(int id) { return TMStoreConfigManager::Instance().GetShopCfgById(id); }
RowPtr<Rc::TMStore> RcModel::GetShopCfgByShopId(int shopId) {
  return TMStoreConfigManager::Instance().GetShopCfgByShopId(shopId);
}
RowPtr<Rc::StarChest> RcModel::GetStarChestReward(int curIndex) {
  return RcChestConfigManager::Instance().GetStarChestReward(curIndex);
}
StorageStarChest_TM& RcModel::StarChestTMData() { return StorageTMatch().StarChestTM(); }
RowPtr<Rc::WeeklyChallenge> RcModel::GetWeeklyChallenge(int weekId) {
  return RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallenge(weekId);
}
Rows<Rc::WeeklyChallengeReward> RcModel::GetWeeklyChallengeRewards(int weekId) {
  return RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallengeRewards(weekId);
}
int RcModel::GetSuitableWeekId(int64_t serverMilliseconds) {
  return RcWeeklyChallengeConfigManager::Instance().GetSuitableWeekId(serverMilliseconds);
}
StorageGoldenHatter& RcModel::YellowHatData() { return StorageTMatch().GoldenHatter(); }
RowPtr<Rc::YellowHat> RcModel::GetYellowHatByTimes(int times) {
  return RcChestConfigManager::Instance().GetYellowHatByTimes(times);
}

// Reading can write: a stored level of 0 or less is replaced by 1 in storage, so later direct
// reads of the progress see 1 too.
int RcModel::GetMainLevel() {
  StorageActivity& progress = StorageTMatch();
  if (progress.MainLevel() > 0) return progress.MainLevel();
  progress.SetMainLevel(1);
  return 1;
}

void RcModel::MainLevelFinish() {
  StorageActivity& progress = StorageTMatch();
  // Has to come before the level is raised, since it needs the number of the level just won.
  // Winning level 12 drops the stored config of 12, then stores 13.
  DeleteDynamicCfgCache(progress.MainLevel());
  progress.SetMainLevel(progress.MainLevel() + 1);
  // ChooseLayout compares this count with the new level's threshold, so old failures left here
  // could hand out the easier layout on a first try.
  progress.SetMainLevelFailCnt(0);
}

int RcModel::GetGroupId() const { return TMatchLevelConfigManager::Instance().LevelUserGroup(); }

// Designed rows win over generated ones. A row must match both the level and the player's group,
// so a level designed only for other groups falls through to the generated config, and the result
// is null when that has none either.
RowPtr<Rc::Level> RcModel::GetLevel(int levelId) {
  const int group = GetGroupId();
  for (const auto& row : TMatchConfigManager::Instance().LevelList()) {
    if (row->LevelId == levelId && row->LevelUserGroup == group) return row;
  }
  const TMatchDynamicCfg* dynamic = GetDynamicCfg(levelId);
  return dynamic ? dynamic->Level : nullptr;
}

RowPtr<Rc::LayoutRc> RcModel::GetLayout(int level, int layoutId) {
  // These two ids stand for the generated layouts of whichever level is asked about, so `level`
  // matters only here; other ids are looked up in the shared layout table.
  if (layoutId == Rc::LayoutRc::kDynamicEasierId || layoutId == Rc::LayoutRc::kDynamicNormalId) {
    const TMatchDynamicCfg* dynamic = GetDynamicCfg(level);
    if (!dynamic) return nullptr;
    return layoutId == Rc::LayoutRc::kDynamicEasierId ? dynamic->EasierLayoutRc : dynamic->NormalLayoutRc;
  }
  return TMatchConfigManager::Instance().FindLayout(layoutId);
}

// Reads the row's LayoutId rather than ChooseLayout's pick, so the difficulty shown stays the same
// however often the player has failed. A missing row or layout counts as 1.
int RcModel::GetDifficulty(int levelId) {
  const auto row = GetLevel(levelId);
  const auto layout = row ? GetLayout(levelId, row->LayoutId) : nullptr;
  return layout ? layout->DifficultyMark : 1;
}

RowPtr<Rc::LayoutRc> RcModel::ChooseLayout(int levelId) {
  const auto row = GetLevel(levelId);
  if (!row) return nullptr;
  // With a threshold of 3, two stored failures still give the normal layout and the third brings
  // the easier one. The count belongs to the main level, whatever levelId is passed.
  const bool easier = StorageTMatch().MainLevelFailCnt() >= row->ReduceGradeThreshold;
  const int chosen = easier ? row->EasierLayoutId : row->LayoutId;
  const int other = easier ? row->LayoutId : row->EasierLayoutId;
  // A missing layout is logged and swapped for the row's other one, so one bad id does not block
  // the level.
  if (auto layout = GetLayout(levelId, chosen)) return layout;
  DebugUtil::LogError("Level {0} has no layout {1}; playing {2}", levelId, chosen, other);
  return GetLayout(levelId, other);
}

void RcModel::EnterMatchLobbyFsm(bool force) {
  RcFsmMainCtr::Instance().ChangeState(RcFsmStateEnum::TripleMatchLobby, std::make_shared<FsmParamRcLob>(), force);
}

bool RcModel::EnterMatchGameFsm(bool force) {
  const int level = GetMainLevel();
  const auto row = GetLevel(level);
  auto layout = ChooseLayout(level);
  // Both are checked before the state machine is touched, so on failure the current state simply
  // goes on and the caller gets false.
  if (!row || !layout) {
    DebugUtil::LogError("Level {0} has nothing to play", level);
    return false;
  }
  auto param = std::make_shared<FsmParsForRc>();
  param->level = row->LevelId;
  param->LayoutRcCfg = std::move(layout);
  RcFsmMainCtr::Instance().ChangeState(RcFsmStateEnum::TripleMatch, std::move(param), force);
  return true;
}

DownloadState RcModel::CheckProgressCount() {
  // The bundle info is looked up once and kept. While the lookup finds nothing, the answer is
  // NeedDownload, NeedDownLoadProgress keeps its last value, and the next call tries again.
  if (!_tMatchResBundle)
    _tMatchResBundle = DynamicDownloadManager::Instance().GetDownResBundleInfo(GroupEnum::TMatch, 0);
  if (!_tMatchResBundle) return DownloadState::NeedDownload;
  const DownloadState state = _tMatchResBundle->state;
  // A finished download reports 1 whatever the bundle's own progress says.
  NeedDownLoadProgress = state == DownloadState::Downloaded ? 1.0f : _tMatchResBundle->progress;
  return state;
}

float RcModel::GetAdaptiveBannerHeight() {
  if (!AdSubSystem::Instance().CanPlayBannder(kBannerPlacement) ||
      !AdLogicManager::Instance().ShouldShowBanner(kBannerPlacement, true)) {
    return 0;
  }
  // The height comes from the EnvGroup node under the root canvas; with no UI root, canvas or such
  // node, BannerRoom is given a height of 0.
  const Ref<Node> env = UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas
                            ? UIRoot::Instance().mRootCanvas->OwnNode().Child("EnvGroup")
                            : nullptr;
  const float uiHeight = env ? env->GetRect()->LocalRect().height : 0;
  return BannerRoom(uiHeight, {.withoutHeight = 60, .alreadyFree = 50});
}

// Each gate returns silently, so callers cannot tell whether an ad was played. The unlock level
// itself already qualifies: with a setting of 10, level 9 is refused and level 10 goes on to the
// other checks.
void RcModel::TryInterstitial(std::string_view placement) {
  if (GetMainLevel() < GlobalConfigManager::Instance().GetNumValue("TMInterstitialUnlockLevel")) return;
  if (LevelDataModel::Instance().HasWatchRv || placement.empty()) return;
  if (!AdSubSystem::Instance().CanPlayInterstitial(placement)) return;
  AdSubSystem::Instance().PlayInterstital(placement, [](bool) {}, 2);
}

std::string RcModel::GetFailReasonDes(unsigned failReason) {
  switch (failReason) {
    case 0: return "forceexit";
    case 1: return "timeout";
    case 2: return "spaceout";
    default: return "";
  }
}

// Scans from the end and takes the last row of the type whose Times is not above `times`. With
// rows for 0, 1 and 3, a value of 2 gives the row for 1, and 7 gives the row for 3. This relies on
// the rows of a type standing in ascending order of Times; a value below them all gives null.
RowPtr<Rc::Revive> RcModel::GetRevive(int type, int times) {
  const auto& rows = TMatchConfigManager::Instance().ReviveList();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if ((*row)->Type == type && (*row)->Times <= times) return *row;
  }
  return nullptr;
}

int RcModel::GetTicketNumToStart() { return TMatchConfigManager::Instance().GlobalConfig().TicketNumToStart; }
int RcModel::WeeklyChallengeUnlcok() { return TMatchConfigManager::Instance().GlobalConfig().WeeklyChallengeUnlcok; }
bool RcModel::GoldenHatterUnlock() {
  return GetMainLevel() >= TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
}

// An id is set only if the item catalogue has its row; otherwise the field keeps its earlier
// value, 0 at first.
void RcModel::InitBoost() {
  for (const auto& row : GameConfigManager::Instance().ItemConfigList()) {
    switch (row->Id) {
      case kMagnet: InnerBoostMagnetItemId = row->Id; break;
      case kBroom: InnerBoostBroomItemId = row->Id; break;
      case kWindmill: InnerBoostWindmillItemId = row->Id; break;
      case kFrozen: InnerBoostFrozenItemId = row->Id; break;
      case kLighting: OuterBoostLightingItemId = row->Id; break;
      case kClock: OuterBoostClockItemId = row->Id; break;
      default: break;
    }
  }
}

// Maps the six boosts onto consecutive positions: kMagnet, 50010, gives 17 and kClock, 50015,
// gives 22. This holds only while the boost ids stay contiguous; ids outside the range give -1.
int RcModel::GetAdPos(int id) { return id >= kMagnet && id <= kClock ? id - 49993 : -1; }

// Lists the ids one by one because they have gaps: 50004 to 50009 and 50016 to 50028 are not the
// mode's resources, so a range test would accept too much.
bool RcModel::IsHaveResourceId(int id) {
  switch (id) {
    case kTMCash:
    case kTMTicket:
    case kTMStar:
    case kMagnet:
    case kBroom:
    case kWindmill:
    case kFrozen:
    case kLighting:
    case kClock:
    case kTMTicketInfinity: return true;
    default: return false;
  }
}

// `soundName` is relative to kSoundFolder, while PlayLevelMusic takes a whole path.
int RcModel::PlaySound(std::string_view soundName, bool loop) {
  const std::string path = std::string(kSoundFolder) + std::string(soundName);
  const AudioClipPtr clip = ResourcesManager::Instance().LoadResource<AudioClip>(path);
  if (!clip) return -1;
  return Audio::AudioManager::Instance().PlaySound(clip, {.loop = loop});
}

bool RcModel::PlayLevelMusic(std::string_view path) {
  const AudioClipPtr clip = ResourcesManager::Instance().LoadResource<AudioClip>(path);
  if (!clip) return false;
  Audio::AudioManager::Instance().PlayMusic(clip, 1, /*loop=*/true, /*persist=*/true);
  return true;
}

std::vector<std::string> RcModel::GetBaseAssets() {
  const std::string quality = ResourcesManager::Instance().IsSdVariant() ? "sd" : "hd";
  std::vector<std::string> assets = {"zoderurazedozo/rcmain/audio/bgm.ab", "zoderurazedozo/rcmain/audio/sound.ab",
                                     "zoderurazedozo/rcmain/item/prefabs.ab", "zoderurazedozo/rcmain/rc3dplant.ab",
                                     "zoderurazedozo/rcmain/shader.ab"};
  // Only the atlases come in two qualities, each list holding the one for the current variant,
  // such as "spriteatlas/rcboost/hd.ab"; the other bundles have a single path.
  for (const char* atlas : {"rcboost", "rccommon", "rcshopatlas"}) {
    assets.push_back(fmt::format("zoderurazedozo/rcmain/spriteatlas/{}/{}.ab", atlas, quality));
  }
  for (const char* bundle : {"rcitemicon", "uigradebox", "uistarsbox", "uircmain", "uisevenchallenge", "vfx",
                             "uircshop/prefabs", "ifrccommon", "rctransition"}) {
    assets.push_back(fmt::format("zoderurazedozo/rcmain/{}.ab", bundle));
  }
  return assets;
}

}  // namespace velmora
