/*
 * Runs the board's life: it sets up cameras, tray and holding area, builds a level from its
 * layout, and clears it for the next one. Awake registers the listeners, Start launches SetUp, and
 * SetUp makes the tray and calls CreateLevel; from then on level events pair CleanLevel with
 * CreateLevel. The model holds the tiles and their rules, while the views come from a pool and
 * must go back to it before the model is dropped. A null _tray means that the board is not set up
 * or has been left, and the level handlers then do nothing.
 */
#include "game/tile/board/m3_game_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/json.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "framework/scene/node_extensions.h"
#include "framework/utils/common_tweens.h"
#include "game/tile/board/path_map_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"
#include "services/device/back_button.h"
#include "services/scene/game_object_pool.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

// Set by each board's Awake, so it is the board created last.
Ref<M3GameManager> currentBoard;

// Calls the member test on each tile and keeps the list's order; the given list is unchanged.
M3ItemList Those(const M3ItemList& tiles, bool (M3Item::*test)() const) {
  M3ItemList passed;
  std::ranges::copy_if(tiles, std::back_inserter(passed), test);
  return passed;
}

Ref<Node> SpawnUnder(Node* parent, std::string_view path) {
  const Ref<Node> node = GameObjectPoolManager::Instance().SpawnGameObject(path);
  CommonUtils::AddChild(parent, node);
  return node;
}

}  // namespace

void M3GameManager::DescribeFields(FieldBuilder<M3GameManager> fields) {
  using Self = M3GameManager;
  fields.Add("camera", &Self::sceneCameras).Add("background", &Self::_background);
  fields.Add("layerRoot", &Self::_layerRoot).Add("layerRootChild", &Self::_layerRootChild);
  fields.Add("layerRootOffset", &Self::_layerRootOffset).Add("tempLayerRootChild", &Self::_tempLayerRootChild);
  fields.Add("tray", &Self::_trayNode).Add("trayCenter", &Self::_trayCenter).Add("traySprite", &Self::_traySprite);
}

// Needs a board: where there may be none, ask HasInstance first.
M3GameManager& M3GameManager::Instance() { return *currentBoard; }

bool M3GameManager::HasInstance() { return static_cast<bool>(currentBoard); }

void M3GameManager::CreateGameScreen(Node* parent) {
  const LayoutPtr layout = UIRoot::LoadPrefab(M3Const::kM3GameScreenPrefabPath1);
  if (!layout) throw EngineError("no layout {}", M3Const::kM3GameScreenPrefabPath1);
  gameScreen = layout->Instantiate(parent);
}

// A static function, so that OnDestroy can remove the callback by the same address that Awake
// registered.
void M3GameManager::BackButtonQuickApp() {
  if (!gameScreen || boardHost->IsChoosingProgress() || boardHost->IsGamePause()) return;
  // Not over a window or a lesson, nor while the level may be about to end.
  const M3GameManager& board = Instance();
  if (!board.AcceptsTaps() || boardHost->IsShowingGuide() || board.TilesLeftToMatch() == 0) return;
  if (board._tray->IsExistFlyingItem() || board._tray->HasPendingTriple()) return;
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupPause);
}

void M3GameManager::Awake() {
  currentBoard = this;
  _restingPlace = _layerRootChild->LocalPosition();
  _addSeatIcon = _trayNode->Child("Add");
  _addSeatIcon->SetActive(false);
  _collectionEffect = _trayNode->Child("vfx_Stars");
  _collectionEffect->SetActive(false);
  Listen();
  Framework::Device::Instance().AddBackButtonCallback(&BackButtonQuickApp);
  boardHost->OnBoardCreated(*this);
  // Fitted and its backdrop shown as it is made, so that the first frame that shows the level shows the backdrop; the
  // start dresses it again as things then stand. What drifts over the backdrop comes with the start, a frame later:
  // the first frame's world beneath the interface is kept as it stands for the frames after, and what moved in it
  // would be drawn again into that picture in each of them.
  FitCamera();
  ShowBackdrop(/*changed=*/false);
}

// The listeners die with the board.
void M3GameManager::Listen() {
  using Self = M3GameManager;
  // ShowBlocks is bound twice with its argument fixed: the blocks are hidden when a shuffle starts
  // to deal and shown when it ends.
  const std::pair<const char*, Game::EventAction> listeners[] = {
      {M3_PLAY_NEXT_LEVEL, Bind(this, &Self::OnPlayNextLevel)},
      {M3_REPLAY_CURR_LEVEL, Bind(this, &Self::OnReplayLevel)},
      {M3_PLAY_TARGET_LEVEL, Bind(this, &Self::OnPlayTargetLevel)},
      {M3_PLAY_SECONDS_LEVEL, Bind(this, &Self::OnPlaySecondLayout)},
      {M3_REVIVE, Bind(this, &Self::OnRevive)},
      {M3_COLLECTION_EFFECT_SHOW, Bind(this, &Self::OnCollectionEffectShow)},
      {M3_ITEM_DROP_STARTED, Bind(this, &Self::OnM3ItemDropStarted)},
      {M3_ITEM_UPDATE, Bind(this, &Self::OnM3ItemUpdate)},
      {M3_ITEM_CRASH, Bind(this, &Self::OnM3ItemCrash)},
      {M3_CURTAIN_REVIVE_STEP, Bind(this, &Self::OnEventCurtainDestroyAll)},
      {M3_ITEM_CLICK_GUIDE, Bind(this, &Self::OnClickGuide)},
      {M3_AUTO_PASS_LEVEL, Bind(this, &Self::OnAutoPassLevel)},
      {M3_BACK_STEP, Bind(this, &Self::OnEventBackStep)},
      {M3_ITEM_BACK_FINISHED, Bind(this, &Self::OnM3ItemBackFinished)},
      {M3_SUPER_BACK_STEP, Bind(this, &Self::OnEventSuperBackStep)},
      {M3_ITEM_SUPER_BACK_FINISHED, Bind(this, &Self::OnM3ItemSuperBackFinished)},
      {M3_REFRESH_CURR_LEVEL, Bind(this, &Self::OnEventRefreshCurrLevel)},
      {M3_SHUFFLE_DEAL_BLOCK_START, Bind(this, &Self::ShowBlocks, false)},
      {M3_SHUFFLE_DEAL_BLOCK_END, Bind(this, &Self::ShowBlocks, true)},
      {M3_ADD_A_SEAT, Bind(this, &Self::OnAddASeat)},
      {M3_Reset_A_SEAT, Bind(this, &Self::ResetExtSeat)},
  };
  for (const auto& [name, listener] : listeners) BoardEvents().AddEvent(name, listener);

  Game::EventDispatcher& ui = Game::EventManager::Instance().UIEvtDispatcher();
  ui.AddEvent(Game::UIEvent::UI_CHANGE_SKIN_SCENE, Bind(this, &Self::InitBackground, true));
  ui.AddEvent(Game::UIEvent::UI_CHANGE_SKIN_THEME, Bind(this, &Self::RefreshTheme));
}

// Any other main camera is switched off while the board stands and remembered, so that OnDestroy
// can switch it on again.
void M3GameManager::Start() {
  for (Camera* camera : Camera::All()) {
    if (camera->IsMain() && camera != sceneCameras.Get()) _homeCamera = camera;
  }
  if (_homeCamera) _homeCamera->SetEnabled(false);
  FitCamera();
  InitBackground(false);
  StartRoutine(SetUp());
}

// The services are tested first, as they may be gone before the board.
void M3GameManager::OnDestroy() {
  if (Framework::Device::HasInstance()) Framework::Device::Instance().RemoveBackButtonCallback(&BackButtonQuickApp);
  if (_homeCamera) _homeCamera->SetEnabled(true);
  if (PathMapManager::HasInstance()) PathMapManager::Instance().Cancel();
}

// Without an anchor there is nowhere to put the tray, so the routine ends with _tray null and
// later level events start nothing. The tray and the holding area must exist before CreateLevel,
// which returns at once without a tray.
Routine M3GameManager::SetUp() {
  // The time a triple takes to swell and shrink, with a hundredth to spare: 0.1 + 0.08 + 0.01 =
  // 0.19 seconds. Removing the tiles sooner would cut the animation short.
  constexpr float kTripleSeconds = M3Const::kHideScaleDuration + M3Const::kHideScaleToZeroTime + 0.01f;
  constexpr float kFirstCheckSeconds = 1;
  constexpr float kCheckSeconds = 0.5f;

  // By then the level's window has been laid out.
  co_await EndOfFrame();
  const std::optional<Vec3> anchor = boardHost->TrayAnchor();
  if (!anchor) co_return;

  PlaceTray(*anchor);
  _trayNode->Child("Hua")->SetActive(boardHost->DungeonOfLevel().has_value());
  _tray = std::make_unique<M3GameCollectionBanner>(*this, _trayNode);
  _tray->Init(TraySeats(), kTripleSeconds);
  _holdingArea = std::make_unique<M3GameBackCollection>();
  _holdingArea->Init(HoldingAreaSeats());
  CreateLevel(GameStartEnum::Normal);
  // The lambda tests the tray on each call, since Clear destroys it.
  CallRepeating(kFirstCheckSeconds, kCheckSeconds, [this] {
    if (_tray) _tray->CheckIfFullCollectionBanner();
  });
}

// A board that has been left hears the level events of the one in play, but starts nothing: it would play the level's
// music, cancel the other's shuffle or block the touches for a level that never comes.
void M3GameManager::OnPlayNextLevel() {
  if (!_tray) return;
  boardHost->PlayLevelMusic();
  OnPlayTargetLevel();
}

void M3GameManager::OnPlayTargetLevel() {
  if (!_tray) return;
  CleanLevel();
  CreateLevel(GameStartEnum::Normal);
}

// An event without replay data counts as a retry after a failure.
void M3GameManager::OnReplayLevel(const Data& data) {
  if (!_tray) return;
  const std::optional<EventReplayData> replay = data.As<EventReplayData>();
  CleanLevel();
  CreateLevel(replay ? replay->StartEnum : GameStartEnum::FailReplay);
}

// CleanLevel stops all routines, so the delayed start must come after it, or it would be cancelled
// too.
void M3GameManager::OnPlaySecondLayout() {
  constexpr float kPauseSeconds = 0.3f;

  if (!_tray) return;
  CleanLevel();
  // Or a prop could be spent on the empty board.
  UIRoot::Instance().AddTouchBlock();
  StartRoutine(CommonUtils::DelayWork(kPauseSeconds, [this] { CreateLevel(GameStartEnum::Normal); }));
}

void M3GameManager::OnRevive() {
  if (_tray) _tray->Refresh();
}

// The model is built first, since nothing else can go on without it. Faces are dealt in InitModel
// before InitView draws them, and the golden and activity tiles are chosen once the views exist.
// The board then comes in by one of two routines: a second layout slides in, a first one drops in.
void M3GameManager::CreateLevel(GameStartEnum startEnum) {
  if (!_tray) return;
  ResetExtSeat();
  const std::shared_ptr<const M3LevelLayout> layout = BuildModel();
  if (!layout) {
    // The level's window still comes in, so that the player can leave.
    UIRoot::Instance().RemoveTouchBlock();
    SendBoardEvent(M3_LEVEL_BOTTOM_SHOW);
    return;
  }

  const bool second = boardHost->IsLevelSecond();
  const bool retry = startEnum != GameStartEnum::Normal;
  UIRoot::Instance().AddTouchBlock();
  boardHost->PauseLevel();
  InitModel(*layout);
  if (const std::optional<Dungeon> dungeon = boardHost->DungeonOfLevel()) CheckDungeonLockItem(*dungeon);
  InitView(second);
  GenGoldenTile(startEnum);
  GenActivityCollectTile(startEnum);
  GenCollect();
  // A second layout continues the same level, so it costs no further life, and it returns below
  // before the start of a level is reported again.
  if (!second) boardHost->SpendLife();
  SendBoardEvent(M3_LEVEL_ENTER, {.Boolean = retry});

  if (second) {
    StartRoutine(SlideBoardIn(retry));
    return;
  }
  SendBeganLevelBi();
  SendBoardEvent(M3_LEVEL_BOTTOM_SHOW);
  boardHost->OnLevelBegun();
  StartRoutine(DropTilesIn(retry));
}

// The model is built in a local and moved into place only when it is complete, so a layout that
// throws halfway leaves _model as it was. A missing or empty layout is thrown as a LayoutError
// too, so that all failures are logged here and answered with null.
std::shared_ptr<const M3LevelLayout> M3GameManager::BuildModel() {
  try {
    const std::shared_ptr<const M3LevelLayout> layout = boardHost->Layout();
    if (!layout) throw LayoutError("its layout is missing");
    BoardModel model(*layout);
    if (model.AllItems().empty()) throw LayoutError("its layout has no tiles");
    _model = std::move(model);
    return layout;
  } catch (const LayoutError& error) {
    Log::Error("Level {} cannot be played: {}", boardHost->LevelNumber(), error.what());
  } catch (const JsonError& error) {
    Log::Error("Level {} cannot be read: {}", boardHost->LevelNumber(), error.what());
  }
  return nullptr;
}

// Resets what belongs to one layout, then deals the faces. InitStack comes after the deal, as it
// works on tiles that have been dealt.
void M3GameManager::InitModel(const M3LevelLayout& layout) {
  _dungeonUnlocking.fill(false);
  GameOverByNoPos = FailByCurtainBlock = shuffling = _isRv = false;
  curRoundReviveTimes = curUsedTileCount = curLevelDisTileCount = 0;
  TwinsLeft = TwinsRight = nullptr;
  DisposeRootScale(layout);
  boardHost->DealFaces(*this, layout);
  InitStack();
  // Set after the deal, so the stack hears only of tiles uncovered in play. The callback lives in
  // the model and goes with it when the level is cleared.
  _model.onUncovered = [this](M3Item& tile) { _luckyStack.CheckOrSwapStack(tile); };
}

void M3GameManager::InitView(bool isLevelSecond) {
  for (const auto& layer : _model.layerList) {
    const Ref<Node> layerNode = SpawnUnder(_layerRootOffset, M3Const::kM3LayerPrefabPath);
    // Effects of an earlier level may have gone to the pool with it.
    layerNode->DestroyChildren();
    layer->InitView(layerNode);
    layer->layerView->MoveToOriginPosition();
    for (const M3ItemPtr& tile : layer->itemList) {
      tile->InitView(SpawnUnder(layerNode, M3Const::kM3ItemPrefabPath), isLevelSecond, tile->IsLight());
    }
  }
  // A second pass, because a box may hold tiles of another layer, whose views must all exist by
  // now.
  for (const M3ItemPtr& tile : _model.AllItems()) tile->itemView->SetGiftBoxChildTiles();
}

// The order matters: the views are found through the model's layers, which ClearAllGameList
// empties.
void M3GameManager::CleanLevel() {
  RecycleViews();
  ClearAllGameList();
}

// For leaving the board: without a tray, later level events are ignored.
void M3GameManager::Clear() {
  CleanLevel();
  _tray.reset();
  _dungeonUnlocking.fill(false);
}

// Stops what is running but leaves tiles, views and tray as they are, unlike Clear.
void M3GameManager::Halt() {
  StopAllRoutines();
  if (PathMapManager::HasInstance()) PathMapManager::Instance().Cancel();
}

// Tweens are killed first, or they would go on moving a node that the pool may have handed out
// again. The exchange empties the tile's pointer, so no tile keeps a view that is back in the
// pool. Tiles go before their layer, whose node is their parent.
void M3GameManager::RecycleViews() {
  const auto recycle = [](const Ref<Component>& view) {
    if (!view) return;
    Tweens::Kill(view->GetNode());
    GameObjectPoolManager::Instance().RecycleGameObject(view->GetNode());
  };
  for (const auto& layer : _model.layerList) {
    for (const M3ItemPtr& tile : layer->itemList) recycle(std::exchange(tile->itemView, nullptr));
    recycle(std::exchange(layer->layerView, nullptr));
  }
}

// Also used before any level was built, so the tray and the holding area may be null. Stopping the
// routines drops a triple's pending removal, which would otherwise look for its tiles in a tray
// that has been emptied.
void M3GameManager::ClearAllGameList() {
  _model = {};
  _tilesBox.reset();
  StopAllRoutines();
  if (PathMapManager::HasInstance()) PathMapManager::Instance().Cancel();
  _initDone = _autoPassing = false;
  SendBoardEvent(M3_UI_OUT_PROGRESS);
  _luckyStack.Clear();
  if (_tray) _tray->Clear();
  if (_holdingArea) _holdingArea->Clear();
}

// Draws on all tiles in play, covered ones included, while SelectableItemList starts from the
// uncovered ones.
M3ItemList M3GameManager::LeftSelectableItemList() const { return Those(_model.leftItemList, &M3Item::CanAutoMatch); }

M3ItemList M3GameManager::SelectableItemList() const { return Those(_model.topItemList, &M3Item::CanSelect); }

// Gift boxes are left out, as they are never matched: ten tiles in play with one box among them
// give 9. Tiles in the tray still count until their triple vanishes.
int M3GameManager::TilesLeftToMatch() const {
  return static_cast<int>(std::ranges::count(_model.leftItemList, false, &M3Item::IsGiftBox));
}

// Null when no tile is uncovered. The upper bound of Random::Range is exclusive, so the index
// stays within the list.
M3ItemPtr M3GameManager::GetRandomTopWhiteCard() const {
  const M3ItemList& top = _model.topItemList;
  return top.empty() ? nullptr : top[Random::Range(0, static_cast<int>(top.size()))];
}

// Takes the column first, unlike the model's At, which takes the row first. It searches the tiles
// in play, so a place whose tile has vanished gives null.
M3ItemPtr M3GameManager::GetItemBySpacePos(int column, int row, int layer) const {
  const auto found = std::ranges::find(_model.leftItemList, Vec3Int(column, row, layer), &M3Item::PosInSpace);
  return found == _model.leftItemList.end() ? nullptr : *found;
}

}  // namespace velmora
