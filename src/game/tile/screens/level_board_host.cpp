/*
 * Answers the tile board's questions about the level in play and passes its events on to the level
 * model, the dealer, the guides, the sound and the analytics. HostBoardInLevels puts the host into
 * boardHost, and the board then reaches it through the BoardHost interface. The host has no
 * fields: its answers are read afresh from shared singletons, so they follow a change of level
 * without the host being told. OnBoardCreated has to come before the dealing, marking and
 * shuffling calls, because it adds the dealer component that they require.
 */
#include "game/tile/screens/level_board_host.h"

#include "account/progress/conflict_windows.h"
#include "app/guide/guide_sub_system.h"
#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/render/screen.h"
#include "framework/utils/common_screen.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/dealing/gen_bonus_layer_data.h"
#include "game/tile/dealing/match3_map_strategy.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/progress/skin_data_model.h"
#include "game/tile/screens/hud/collection_target.h"
#include "game/tile/screens/hud/game_main.h"
#include "liveops/core/activities/activity_helper.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

LevelDataModel& Level() { return LevelDataModel::Instance(); }
// The result of Require is dereferenced unchecked, so this may be called only on a board that has
// been through OnBoardCreated.
Match3MapStrategy& DealerOf(M3GameManager& board) { return *board.OwnNode().Require<Match3MapStrategy>(); }

GuideSubSystem& Guides() { return GuideSubSystem::Instance(); }

// Looked up at each call, not kept, since the window can open and close during the host's life. It
// is empty while the window is closed, so callers test it before use.
Ref<UIGameMainController> Hud() {
  return UIManager::Instance().GetOpenedWindowByPath<UIGameMainController>(UIGameMainController::kPath);
}

void ShowTargets(const M3GameManager& board) {
  if (Level().IsCollectLevel()) {
    UIGameCollectionTargetController::ShowTarget(board.TargetUICollectIcon, board.ActivityCollectTotalCount);
  }
  std::vector<SpritePtr> icons;
  std::vector<int> totals;
  // Keeps the two lists in step: icon i belongs to total i. A level with 12 coins and 3 keys gives
  // the totals {12, 3}, coins first.
  const auto add = [&](ResourceId id, int total) {
    icons.push_back(UserData::GetResourceIcon(id, ResourceSubType::Big));
    totals.push_back(total);
  };
  if (Level().IsCoinLevel()) add(ResourceId::Coin, board.CoinCount);
  if (Level().IsKeyLevel()) add(ResourceId::Key, board.KeyCount);
  UIGameCollectionTargetController::ShowTarget(icons, totals);
}

// The switch has no default, so a compiler can warn when a new lesson lacks a case. A value
// outside the list yields None.
GuideTargetType TargetOf(TileLesson lesson) {
  switch (lesson) {
    case TileLesson::Click: return GuideTargetType::ClickM3Item;
    case TileLesson::Twins: return GuideTargetType::TeachTwins;
    case TileLesson::Curtain: return GuideTargetType::TeachCurtain;
    case TileLesson::Wrap: return GuideTargetType::TeachBox;
    case TileLesson::GiftBox: return GuideTargetType::TeachGiftBox;
  }
  return GuideTargetType::None;
}

class LevelBoardHost final : public BoardHost {
 public:
  std::shared_ptr<const M3LevelLayout> Layout() override { return Level().CurrLevelLayout(); }
  int LevelNumber() override { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
  bool IsNormalLevel() override { return Level().IsLevelEnum(LevelEnum::Normal); }
  bool IsLevelSecond() override { return Level().IsLevelSecond; }
  // In the second part the answer is yes without asking for an id. Otherwise an id below 1 means
  // that no further layout follows, so 0 and negative ids both count as none.
  bool IsLastLayout() override { return IsLevelSecond() || Level().GetCurrLayoutId(true) < 1; }
  bool IsGoldLevel() override { return Level().IsGoldLevel(); }
  bool IsCollectLevel() override { return Level().IsCollectLevel(); }
  bool IsGamePause() override { return Level().IsGamePause; }

  std::optional<Dungeon> DungeonOfLevel() override { return DungeonOfLevelKind(Level().levelEnum); }

  std::optional<CollectItems> ItemsToCollect() override {
    // Tests for the one kind ActivityCollect, not IsCollectLevel. In such a level the current room
    // key doubles as the resource id whose icon the items wear.
    if (!Level().IsLevelEnum(LevelEnum::ActivityCollect)) return std::nullopt;
    const ResourceId token{LevelDataHelper::GetCurRoomKey()};
    return CollectItems{LevelDataHelper::GetActivityCollect(), UserData::GetResourceIcon(token, ResourceSubType::Big)};
  }

  Targets BonusTargets() override {
    const auto bonus = GenBonusLayerData::Create(Level().CurrLevel().get(), IsLevelSecond());
    Targets targets;
    // An invalid bonus runs no pass and leaves the targets at their defaults. Types and TypeNums
    // run in parallel: coin and key faces with the numbers 6 and 2 give coins = 6 and keys = 2. If
    // a face appears twice, the later number replaces the earlier one; they are not added.
    for (size_t i = 0; !bonus.IsInValid() && i < bonus.Types.size(); ++i) {
      if (bonus.Types[i] == M3Const::kCoinFace) targets.coins = bonus.TypeNums[i];
      if (bonus.Types[i] == M3Const::kKeyFace) targets.keys = bonus.TypeNums[i];
    }
    return targets;
  }

  void OnBoardCreated(M3GameManager& board) override { board.OwnNode().Add<Match3MapStrategy>(); }

  // The layout argument is not used: the dealer works from the layers and item lists that the
  // board already holds, so those must be filled first.
  void DealFaces(M3GameManager& board, const M3LevelLayout& layout) override {
    DealerOf(board).GenMatch3Map(board.LayersData(), board.LeftItemList(), board.TopItemList());
  }

  int MarkGold(M3GameManager& board, int count) override {
    return DealerOf(board).GenMatch3Golden(board.LeftItemList(), count);
  }

  void MarkCollectItems(M3GameManager& board) override {
    DealerOf(board).GenMatch3Collect(board.LeftItemList(), board.TopItemList(), board.ActivityCollectTotalCount,
                                     board.TargetCollectIcon);
  }

  void ShuffleFaces(M3GameManager& board) override {
    DealerOf(board).Shuffle(board.LeftItemList(), board.TopItemList());
  }

  // Only pauses. The matching GamePause(false) comes from elsewhere, such as a pause window
  // closing or a revive.
  void PauseLevel() override { Level().GamePause(true); }

  void SpendLife() override {
    // The number of levels passed goes along as text, as a detail of the reason for the cost.
    const std::string passed = std::to_string(LevelGroupSystem::Instance().GetPassedLevelCount());
    EnergyModel::Instance().CostEnergy(1, {ItemChangeReason::PlayLevelStart, passed});
  }

  void PlayLevelMusic() override { AudioManager::Instance().PlayMusic(Level().GetMusicId(), true); }
  void OnLevelBegun() override { LevelDataHelper::BeginPlayLevel(Level().CurrLevelID); }

  void OnLevelReady(M3GameManager& board, bool retry) override {
    Level().GameStart(retry);
    // The second part of a level does not announce the targets again; they were shown with the
    // first.
    if (!IsLevelSecond()) ShowTargets(board);
  }

  void OnTileTapped() override { Level().UpdateClick(); }
  void OnTileLeftBoard() override { Level().ResetPlayerMotionlessTime(); }
  void OnLastTileTaken() override { Level().isAdvanceGameOver = true; }
  void OnTriple(const M3ItemList& triple) override { LevelDataHelper::CheckTileCollect(triple); }
  // The argument tells whether the time ran out. Here the loss comes from the board itself, so it
  // is false.
  void OnNoMovesLeft() override { Level().GameRevive(false); }
  void OnBoardWon() override { Level().CheckGameVictory(); }
  void ReportStep(GameEventType step) override { GameBIManager::Instance().SendGameEvent(step); }

  void OnGoldCollected() override {
    // Without a runtime record the tile goes uncounted. The gold level's loss window reads the
    // same counter and shows 0 in that case.
    if (Level().LevelRuntime) ++Level().LevelRuntime->CollectGoldenCount;
  }

  std::optional<Vec3> TrayAnchor() override {
    if (!Hud()) return std::nullopt;
    return Hud()->collectBannerTr->Position();
  }

  std::optional<Rect> AreaToFit() override {
    if (!TableLevelCountExpansion::IsPellixTestLevel() || !Hud()) return std::nullopt;
    const auto [left, right, top, bottom] = Hud()->GetAreaPos();
    // GetAreaPos gives left, right, top, bottom, while FromMinMax takes the lower left corner and
    // then the upper right. So -5, 5, 8, -3 becomes (-5, -3) to (5, 8).
    return Rect::FromMinMax({left, bottom}, {right, top});
  }

  // On a tablet the board keeps its size against the screen's height while the interface grows with its width, and
  // a dungeon's target panel comes down over a tall board.
  std::optional<float> Ceiling() override {
    if (!CommonUtils::IsAtMost16By10() || !DungeonOfLevel() || !Hud()) return std::nullopt;
    return Hud()->DungeonPanelFoot();
  }

  std::optional<Rect> BandToFill() override {
    // A square screen counts as wide: 1000 by 1000 gets a band, 999 by 1000 does not.
    if (Screen::Width() < Screen::Height() || !Hud()) return std::nullopt;
    return Hud()->BoardBand();
  }

  Backdrop GetBackdrop(bool withDungeons) override {
    // The activity's or dungeon's own picture wins over the player's skin and comes without the
    // theme's effect prefab. With neither a picture nor a theme the backdrop is empty.
    if (const SpritePtr own = BackdropOfActivity(withDungeons)) return {.sprite = own};
    const auto theme = SkinDataModel::Instance().GetCurrThemeConfig();
    if (!theme) return {};
    return {ResourcesManager::Instance().GetSpriteVariant(theme->atlas, theme->resName), theme->effectPrefab, true};
  }

  std::string TileAtlas() override { return SkinDataModel::Instance().TileSkinAtlas(); }
  bool OffersExtraSeat() override { return M3GameHelper::ShowAddSeat(); }

  bool IsChoosingProgress() override { return UIPopupChooseProgressController::IsOpenWindow; }

  bool IsShowingGuide() override { return Guides().IsShowingGuide(); }
  bool IsShowingPropGuide() override { return Guides().IsShowingGuideSkills(); }
  void FinishGuide() override { Guides().FinishCurrent(); }
  void RegisterLessonTarget(TileLesson lesson, Node* node) override { Guides().RegisterTarget(TargetOf(lesson), node); }
  void FinishSpecialTileLesson() override { Guides().FinishCurrentTeachNewBlocks(); }

  void ShowClickLesson() override {
    // Checked first so that a finished lesson does not start again in later levels.
    if (!Guides().isFinished(GuideTrigger::ClickM3Item)) Guides().Trigger(GuideTrigger::ClickM3Item);
  }

  void ShowPropGuide() override { Level().TriggerLevelSkillsGuide(); }
  void ShowSpecialTileLesson() override { Level().TriggerLevelSpBlockGuide(); }

 private:
  SpritePtr BackdropOfActivity(bool withDungeons) {
    // A collect activity ignores withDungeons; the flag only decides whether a dungeon shows its
    // map. A null result lets GetBackdrop fall back to the skin's theme.
    if (Level().IsLevelEnum(LevelEnum::ActivityCollect)) return ActivityHelper::GetActivityBg();
    const std::optional<Dungeon> dungeon = DungeonOfLevel();
    return withDungeons && dungeon ? BoardPortOf(*dungeon).GetMapBg() : nullptr;
  }
};

}  // namespace

// The host class is local to this source, so this is the only way to install it.
void HostBoardInLevels() { boardHost.Emplace<LevelBoardHost>(); }

}  // namespace velmora
