/*
 * Sets a level's targets and judges its course. The Gen methods fill the target counts and reset
 * what has been gathered. A tile's drop uncovers what lay below it, and a finished triple leaves
 * the model's lists and may win the level. After the curtains flip, a delayed check looks for a
 * board on which closed curtains are the sole moves. The gift boxes' room below and the lucky
 * stack are handled here too.
 */
#include <algorithm>

#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {

// One gold tile for each ten tiles, rounded up and kept within 3 to 9: 24 tiles give 3, 61 give 7,
// and 120 give 9 instead of 12.
int M3GameManager::GetGoldenTileCountNewFunc() const {
  constexpr int kTilesPerGold = 10;
  constexpr int kLeast = 3;
  constexpr int kMost = 9;

  const int tiles = static_cast<int>(_model.AllItems().size());
  return Clamp((tiles + kTilesPerGold - 1) / kTilesPerGold, kLeast, kMost);
}

// Tiles are marked on the last layout, and the count is then what MarkGold returns. An earlier
// layout merely announces the expected count, which a replay leaves as it was.
void M3GameManager::GenGoldenTile(GameStartEnum startEnum) {
  if (!boardHost->IsGoldLevel()) return;
  if (boardHost->IsLastLayout()) {
    GoldenCount = boardHost->MarkGold(*this, GetGoldenTileCountNewFunc());
  } else if (startEnum != GameStartEnum::Replay) {
    GoldenCount = GetGoldenTileCountNewFunc();
  }
}

void M3GameManager::GenActivityCollectTile(GameStartEnum startEnum) {
  const std::optional<BoardHost::CollectItems> items = boardHost->ItemsToCollect();
  if (!items) return;
  // A replay keeps the total and the icons.
  if (startEnum != GameStartEnum::Replay) {
    ActivityCollectTotalCount = items->count;
    TargetCollectIcon = TargetUICollectIcon = items->icon;
  }
  // Also for the first of two layouts, or the last level's haul would end it at its first triple.
  CurCollectCount = 0;
  if (boardHost->IsLastLayout()) boardHost->MarkCollectItems(*this);
}

void M3GameManager::GenCollect() {
  const BoardHost::Targets targets = boardHost->IsNormalLevel() ? boardHost->BonusTargets() : BoardHost::Targets();
  CoinCount = targets.coins;
  KeyCount = targets.keys;
  CurCoinCount = CurKeyCount = 0;
}

void M3GameManager::OnM3ItemDropStarted(const Data& data) {
  // Reset ahead of the tray test, so that any drop withdraws the verdict.
  GameOverByNoPos = false;
  if (!_tray || data.Integers.size() < 2) return;
  // Done as the flight starts, so the tiles below need not wait for it to end.
  _model.UncoverBelow(data.Integers[1], data.Integers[0], data.Integer);
  boardHost->OnTileLeftBoard();
}

void M3GameManager::OnM3ItemCrash(const Data& data) {
  // A board that has been left, or not yet set up, hears the triples of the one in play but has no level to judge.
  if (!_tray) return;
  // An event without a tile list removes nothing, but the board is still judged.
  for (const M3ItemPtr& tile : data.As<M3ItemList>().value_or(M3ItemList())) {
    std::erase(_model.leftItemList, tile);
    std::erase(_model.topItemList, tile);
  }
  // There are two ways to win: nothing is left to match and the tray is empty, or the targets are
  // met early, and then the leftover tiles are cleaned away before the host is told.
  if (TilesLeftToMatch() == 0 && !_tray->IsExistItem()) {
    boardHost->OnBoardWon();
  } else if (AreTargetsMet()) {
    CleanLevel();
    boardHost->OnBoardWon();
  }
}

bool M3GameManager::AreTargetsMet() const { return TargetsMetWith(CurCoinCount, CurKeyCount, CurCollectCount); }

bool M3GameManager::TargetsMetWith(int coins, int keys, int collected) const {
  if (boardHost->IsCollectLevel() && ActivityCollectTotalCount - collected <= 0) return true;
  // A level with neither coins nor keys to gather must not pass here, as 0 >= 0 would win it at
  // once. With 3 coins and 0 keys wanted, the third coin is enough.
  return (CoinCount > 0 || KeyCount > 0) && coins >= CoinCount && keys >= KeyCount;
}

// Each face's tiles in the tray that no triple has taken yet go in threes, as the tray takes them, and each counts as
// the triple's start counts it.
bool M3GameManager::TargetsMetOnceTrayClears() const {
  if (!_tray) return false;
  // Copies, so that looking ahead leaves the real counters alone.
  int coins = CurCoinCount, keys = CurKeyCount, collected = CurCollectCount;
  bool anyTriple = false;
  for (const auto& [type, alike] : _tray->GroupByType()) {
    M3ItemList waiting = alike;
    std::erase_if(waiting, [](const M3ItemPtr& tile) { return tile->state == M3ItemState::TweeningHide; });
    // Integer division drops the incomplete rest: of 5 waiting tiles 3 count, of 2 none.
    const size_t tripled = waiting.size() / M3Const::kM3MatchCount * M3Const::kM3MatchCount;
    anyTriple |= tripled > 0;
    for (size_t i = 0; i < tripled; ++i) {
      const M3Item& tile = *waiting[i];
      // A tile counts once, and a collect card before anything else.
      if (tile.IsCollectCard) {
        ++collected;
      } else if (tile.IsCoin()) {
        ++coins;
      } else if (tile.IsKey()) {
        ++keys;
      }
    }
  }
  // Without a new triple the answer is false, even if the counters already meet the targets.
  return anyTriple && TargetsMetWith(coins, keys, collected);
}

void M3GameManager::DealAllItemsSpBlockState() {
  bool flipped = false;
  // The |= calls DealCurtainOpenClose on each tile; a short-circuiting || would stop flipping
  // after the first success.
  for (const M3ItemPtr& tile : _model.leftItemList) flipped |= tile->itemView->DealCurtainOpenClose();
  if (flipped) PlayBoardSound(BoardSound::CurtainFlip);
  // Each take restarts the wait, so an older check cannot judge the new position.
  _stuckCheck.Stop();
  _stuckCheck = StartRoutine(RerFlashIfOnlyCurtainCanClick());
}

Routine M3GameManager::RerFlashIfOnlyCurtainCanClick() {
  constexpr float kPatienceSeconds = 1.5f;

  co_await Seconds(kPatienceSeconds);
  // During a shuffle every tile looks uncovered.
  co_await Until([this] { return AcceptsTaps(); });
  if (GameOverByNoPos) co_return;

  // A box, a tile still inside one and a twin whose partner is covered are uncovered, but no move.
  M3ItemList moves = _model.topItemList;
  std::erase_if(moves, [](const M3ItemPtr& tile) {
    return !tile->IsLight() || !tile->itemView->CanDrop() || (tile->IsGiftChild && !tile->HasBornOut);
  });
  const auto isClosed = [](const M3ItemPtr& tile) { return tile->itemView->CurtainClose(); };
  // The empty list needs its own test, because all_of is true for it.
  if (moves.empty() || !std::ranges::all_of(moves, isClosed)) co_return;
  // Set before the call, so the host can already read the reason.
  FailByCurtainBlock = true;
  boardHost->OnNoMovesLeft();
}

void M3GameManager::OnEventCurtainDestroyAll() {
  FailByCurtainBlock = false;
  for (const M3ItemPtr& tile : _model.leftItemList) {
    if (tile->IsCurtain()) tile->itemView->ResetToNormalCardEnum();
  }
}

void M3GameManager::ShowBlocks(bool show) {
  for (const M3ItemPtr& tile : _model.AllItems()) tile->itemView->HideOrShowBlockOnMe(show);
}

void M3GameManager::RefreshAllGiftBox() {
  for (const M3ItemPtr& tile : _model.AllItems()) tile->itemView->RefreshGiftBox();
}

// Distances are measured in tile sizes from the spot one tile below the box. At equal depth, a
// tile one column beside the spot is 1 away and blocks it, while a diagonal neighbour at about
// 1.41 just misses the limit of 1.4. Hidden tiles and children still inside a box do not block.
bool M3GameManager::IsExistDown(const M3Item& box) const {
  constexpr float kInTheWay = 1.4f;

  const Vec3Int cell = box.PosInSpace();
  const Vec3 spot = box.itemView->OwnNode().Position() - Vec3(0, _rootScale, 0);
  const Vec3 tileSize(_rootScale, _rootScale, 1);
  const auto isInTheWay = [&](const M3Item* tile) {
    if (tile == &box || !tile->CanAutoMatch() || !tile->itemView->OwnNode().ActiveSelf()) return false;
    if (tile->IsGiftChild && !tile->HasBornOut) return false;
    return Length((tile->itemView->OwnNode().Position() - spot) / tileSize) < kInTheWay;
  };
  // Around merely narrows down the candidates; the distance decides.
  return std::ranges::any_of(_model.Around(cell.y - M3Const::kCheckLength, cell.x, cell.z, _model.MaxLayoutXYZ().z),
                             isInTheWay);
}

void M3GameManager::InitStack() {
  // Loaded on first use and kept for later levels and shuffles.
  if (_luckyRows.empty()) _luckyRows = SlotConfig::LoadDatas();
  _luckyStack.Clear();
  _luckyStack.InitSlotControl(_luckyRows, boardHost->LevelNumber());
  // The first layout of an ordinary level gets no help.
  if (boardHost->IsLevelSecond() || !boardHost->IsNormalLevel()) _luckyStack.InitWithList(_model.leftItemList);
}

void M3GameManager::OnM3ItemUpdate(const Data& data) {
  if (_tray) _luckyStack.OnM3ItemUpdate(data.Integer, _tray->InBannerM3Items());
}

}  // namespace velmora
