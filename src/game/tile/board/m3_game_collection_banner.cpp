/*
 * Keeps the tray's tiles in seat order, from the take through the landing to the vanishing of a
 * triple or the way back. Add seats a tile and starts its flight; OnItemDropFinished looks for
 * three landed tiles alike, and RemoveColletionItems takes them out once they have shrunk. A tile
 * counts against the capacity from the take until that removal, so position in _tiles, not the
 * tile's state, decides its seat. Whatever removes tiles must be followed by
 * RefreshCollectionBanner to close the gaps.
 */
#include "game/tile/board/m3_game_collection_banner.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/random.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

// From this many tiles on, the prop buttons hint at a shuffle.
constexpr int kCrowded = 5;

bool HasLanded(const M3ItemPtr& tile) { return tile->state == M3ItemState::InBanner; }

}  // namespace

// The distance from the last match to the reversed end is the index just after that match. For
// faces 4, 7, 7, 9 a new 7 gets index 3, and a 5 gets 4, the end.
int TrayIndexFor(const M3ItemList& tray, int type) {
  const auto last = std::ranges::find(tray.rbegin(), tray.rend(), type, &M3Item::Type);
  return static_cast<int>(last == tray.rend() ? std::ssize(tray) : tray.rend() - last);
}

// Locks() indexes this vector by the enum's value, so kDungeons must list the dungeons in the
// enum's order.
M3GameCollectionBanner::M3GameCollectionBanner(M3GameManager& board, Node* trayNode) : _board(board) {
  for (const DungeonDescription& description : kDungeons) _locks.emplace_back(description.dungeon, trayNode);
}

void M3GameCollectionBanner::Init(std::vector<Vec3> seats, float totalHideTime) {
  _seats = std::move(seats);
  _totalHideTime = totalHideTime;
  _alreadyFailed = false;
}

void M3GameCollectionBanner::ResetSeats(std::vector<Vec3> seats) {
  _seats = std::move(seats);
  for (int i = 0; i < M3ItemCount(); ++i) _tiles[i]->AdjustPos(SeatOf(i));
}

void M3GameCollectionBanner::Clear() {
  _alreadyFailed = false;
  _matchCount = 0;
  M3ItemCountExcludeFlying = false;
  _tiles.clear();
  _flying.clear();
  _operations.clear();
  for (DungeonSeatLocks& locks : _locks) locks.Clear();
}

// In a dungeon each lock takes one seat away and the extra seat does not count: with 7 seats and 2
// locks, 5 are left. Elsewhere ExtSeat is added.
int M3GameCollectionBanner::Capacity() const {
  const int change = boardHost->DungeonOfLevel() ? -PostProcessingCollectBannerSeatIndex(0) : _board.ExtSeat;
  return M3Const::M3_BANNER_CACHE_ITEM_COUNT + change;
}

// Locked seats are the first ones, so tiles shift right past them: with 2 locks the first tile
// sits on seat 2, counted from zero.
int M3GameCollectionBanner::PostProcessingCollectBannerSeatIndex(int index) const {
  const std::optional<Dungeon> dungeon = boardHost->DungeonOfLevel();
  return dungeon ? index + BoardPortOf(*dungeon).GetCurLockCount() : index;
}

// Tiles past the last seat share it. The list of seats must not be empty.
Vec3 M3GameCollectionBanner::SeatOf(int index) const {
  return _seats[std::min<size_t>(PostProcessingCollectBannerSeatIndex(index), _seats.size() - 1)];
}

// The second tile of a glued pair skips the tests, so that a pair is never half taken. The tile
// enters _tiles before its flight starts; a second tile taken meanwhile therefore finds it and is
// seated beside its kind.
void M3GameCollectionBanner::Add(const M3ItemPtr& tile, bool automatic, bool isTwins) {
  if (!isTwins && ((_board.AutoPassing() && !automatic) || !tile->itemView->CanDrop())) return;
  // The box must forget a child that has left it.
  if (const M3ItemPtr box = tile->ParentGiftItem(); box && box->CurBelowGiftChildItem == tile) {
    box->CurBelowGiftChildItem = nullptr;
  }
  CheckIfFullCollectionBanner();
  M3ItemCountExcludeFlying = false;

  const int index = TrayIndexFor(_tiles, tile->Type());
  _tiles.insert(_tiles.begin() + index, tile);
  _flying.push_back(tile);
  _operations.push_back(tile);
  for (int i = index + 1; i < M3ItemCount(); ++i) _tiles[i]->MoveTo(SeatOf(i));

  // Tiles in the tray stay in leftItemList until their triple vanishes, so the two counts are
  // equal just when every tile still to be matched is in the tray.
  if (_board.TilesLeftToMatch() == M3ItemCount()) {
    boardHost->OnLastTileTaken();
    SendBoardEvent(M3_GAME_LASTM3ITEM, {.Boolean = false});
  }
  if (tile->state == M3ItemState::InCollection) _board.BackCollection()->Remove(tile);
  tile->Drop(SeatOf(index), _board.GetCollectionM3ItemScale(), Bind(this, &M3GameCollectionBanner::OnItemDropFinished));

  // A glued pair is one take, which ends with its second tile.
  if (isTwins == (tile->TwinsM3Item() != nullptr)) _board.DealAllItemsSpBlockState();
  _board.RefreshAllGiftBox();
  if (!_board.AutoPassing() && !_board.HandPassing()) _board.OnEventPlayerPassing();
  NoteDungeonUnlock(tile->Type());
}

void M3GameCollectionBanner::NoteDungeonUnlock(int type) {
  const std::optional<Dungeon> dungeon = boardHost->DungeonOfLevel();
  if (dungeon) _board.IsDungeonUnlock(*dungeon) = BoardPortOf(*dungeon).CheckThisM3ItemIsUnlock(type, OfType(type));
}

// Tiles still flying do not count, so a triple begins only when its third tile lands. A fourth
// tile alike waits, as only the first three are passed on.
void M3GameCollectionBanner::OnItemDropFinished(const M3ItemPtr& tile) {
  std::erase(_flying, tile);
  M3ItemList alike = OfType(tile->Type());
  std::erase_if(alike, std::not_fn(HasLanded));
  if (std::ssize(alike) >= M3Const::kM3MatchCount) {
    alike.resize(M3Const::kM3MatchCount);
    BeginTriple(alike);
  }

  // With 4, 4 and a 9 that has just landed, three are seated and the 9 stands alone, so the flag
  // is set.
  M3ItemList seated = _tiles;
  std::erase_if(seated, [](const M3ItemPtr& other) { return other->state == M3ItemState::Dropping; });
  M3ItemCountExcludeFlying = std::ssize(seated) >= M3Const::kM3MatchCount &&
                             std::ranges::count(seated, tile->Type(), &M3Item::Type) < M3Const::kM3MatchCount;
  CheckIfFullCollectionBanner();
}

// The tiles are counted and their bonuses paid at once, but they keep their seats until
// RemoveColletionItems runs. Clearing the operations means that the back prop cannot undo a take
// made before a triple.
void M3GameCollectionBanner::BeginTriple(const M3ItemList& triple) {
  for (const M3ItemPtr& tile : triple) {
    tile->TweenHide();
    CollectBonus(*tile);
    ++_board.curLevelDisTileCount;
  }
  boardHost->OnTriple(triple);
  PlayBoardSound(BoardSound::Match);
  SendBoardEvent(M3_ITEM_CRASH_FD, {.Data = triple});
  // The board runs it, so that it is dropped with the level.
  _board.StartRoutine(RemoveColletionItems(triple));
  SendBoardEvent(M3_GRID_USED_LESS_FIVE);
  ClearOperationList();
}

// A collect card comes first: a card with a coin's face counts as a card. Plain tiles return
// before the view and the event.
void M3GameCollectionBanner::CollectBonus(M3Item& tile) {
  if (tile.IsCollectCard) {
    _board.AddCollectKey(1);
  } else if (tile.IsCoin()) {
    ++_board.CurCoinCount;
  } else if (tile.IsKey()) {
    ++_board.CurKeyCount;
  } else {
    return;
  }
  tile.itemView->AddCollectView(nullptr);
  const Vec3 position = tile.itemView->OwnNode().Position();
  SendBoardEvent(tile.IsCollectCard ? M3_ITEM_ACTIVITY_COLLECT : M3_ITEM_NORMAL_COLLECT,
                 {.Integer = tile.Type(), .Floats = {position.x, position.y}});
}

// The list is taken by value, because a reference could dangle while the routine waits.
Routine M3GameCollectionBanner::RemoveColletionItems(M3ItemList triple) {
  co_await Seconds(_totalHideTime);
  // The effect's place must be read before the tiles are erased, while the middle one still has
  // its index.
  const float middle = SeatOf(static_cast<int>(std::ranges::find(_tiles, triple[1]) - _tiles.begin())).x;
  SendBoardEvent(M3_COLLECTION_EFFECT_SHOW, {.Integer = static_cast<int>(middle), .Floats = {middle}});
  for (const M3ItemPtr& tile : triple) {
    std::erase(_tiles, tile);
    std::erase(_operations, tile);
  }
  if (M3ItemCount() < Capacity()) _board.GameOverByNoPos = false;
  M3GameManager::SendMatchBi(++_matchCount);
  SendBoardEvent(M3_ITEM_CRASH, {.Data = triple});
  RefreshCollectionBanner();
}

// Runs on each take and landing, and repeatedly from the board's timer. A full tray sets
// GameOverByNoPos at once, but the revive waits until each tile has landed, since one in flight
// may still complete a triple. _alreadyFailed then keeps later calls from offering it again.
void M3GameCollectionBanner::CheckIfFullCollectionBanner() {
  if (M3ItemCount() < Capacity()) {
    if (!boardHost->DungeonOfLevel())
      SendBoardEvent(M3ItemCount() < kCrowded ? M3_GRID_USED_LESS_FIVE : M3_GRID_USED_FIVE);
    return;
  }
  if (_alreadyFailed) return Darken();

  _board.GameOverByNoPos = true;
  _board.FailByCurtainBlock = false;
  if (std::ranges::all_of(_tiles, HasLanded)) {
    _alreadyFailed = true;
    Darken();
    boardHost->OnNoMovesLeft();
  }
  SendBoardEvent(M3_GRID_USED_LESS_FIVE);
}

void M3GameCollectionBanner::Darken() {
  for (const M3ItemPtr& tile : _tiles) tile->ForceGray();
}

// If either half of the glued pair was taken last, both go back.
void M3GameCollectionBanner::Back() {
  if (_operations.empty()) return;
  const M3ItemPtr last = _operations.back();
  if (last == _board.TwinsLeft || last == _board.TwinsRight) {
    SendBack(_board.TwinsLeft);
    SendBack(_board.TwinsRight);
  } else {
    SendBack(last);
  }
  RefreshCollectionBanner();
}

// A tile that came from the holding area returns to its column there; any other flies to its place
// on the board and counts as flying until BackSuccess.
void M3GameCollectionBanner::SendBack(const M3ItemPtr& tile) {
  if (!Contains(tile)) return;
  BackM3Item(tile);
  if (tile->itemInfo.joinCollection) {
    _board.BackCollection()->Add(tile, tile->itemInfo.inCollectionIndex);
  } else {
    _flying.push_back(tile);
    tile->BackToBirthPosition(Bind(this, &M3GameCollectionBanner::BackSuccess));
  }
}

// Takes from the right end of the tray, no more than the holding area has columns. Of five landed
// tiles, a count of 3 takes the last three, which get columns 0, 1 and 2. The rest are not moved
// here.
M3ItemList M3GameCollectionBanner::SuperBack(int count) {
  M3ItemList taken = InBannerM3Items();
  const int most = std::min<int>(count, M3Const::kM3SuperBackSeatX.size());
  if (std::ssize(taken) > most) taken.erase(taken.begin(), taken.end() - most);
  int column = 0;
  for (const M3ItemPtr& tile : taken) {
    BackM3Item(tile);
    _board.BackCollection()->Add(tile, column++);
  }
  return taken;
}

// Taking a tile out relieves the tray, so it may offer a revive when it fills again.
void M3GameCollectionBanner::BackM3Item(const M3ItemPtr& tile) {
  std::erase(_tiles, tile);
  std::erase(_operations, tile);
  _alreadyFailed = false;
}

void M3GameCollectionBanner::BackSuccess(const M3ItemPtr& tile) { std::erase(_flying, tile); }

void M3GameCollectionBanner::RefreshCollectionBanner() {
  for (int i = 0; i < M3ItemCount(); ++i) _tiles[i]->MoveTo(SeatOf(i));
}

void M3GameCollectionBanner::Refresh() {
  for (const M3ItemPtr& tile : _tiles) tile->RefreshView();
}

void M3GameCollectionBanner::OnShuffleStart(Node* root) {
  for (const M3ItemPtr& tile : _tiles) tile->itemView->OwnNode().SetParent(root);
}

// The operations are dropped, so a take from before the shuffle cannot be undone after it.
void M3GameCollectionBanner::OnShuffleFinished() {
  ClearOperationList();
  for (const M3ItemPtr& tile : _tiles) tile->itemView->ReturnToLayer();
}

bool M3GameCollectionBanner::Contains(const M3ItemPtr& tile) const {
  return std::ranges::find(_tiles, tile) != _tiles.end();
}

M3ItemList M3GameCollectionBanner::InBannerM3Items() const {
  M3ItemList landed;
  std::ranges::copy_if(_tiles, std::back_inserter(landed), HasLanded);
  return landed;
}

M3ItemList M3GameCollectionBanner::OfType(int type) const {
  M3ItemList alike = _tiles;
  std::erase_if(alike, [type](const M3ItemPtr& tile) { return tile->Type() != type; });
  return alike;
}

OrderedMap<int, M3ItemList> M3GameCollectionBanner::GroupByType() const {
  OrderedMap<int, M3ItemList> groups;
  for (const M3ItemPtr& tile : _tiles) groups[tile->Type()].push_back(tile);
  return groups;
}

std::set<int> M3GameCollectionBanner::TypesHashSet() const {
  std::set<int> types;
  for (const M3ItemPtr& tile : _tiles) types.insert(tile->Type());
  return types;
}

// Each face comes once, in ascending order: for 4, 9, 4, 7, 7 and at least 2, the answer is 4 and
// 7.
std::vector<int> M3GameCollectionBanner::TypesHeld(int atLeast) const {
  std::vector<int> types;
  for (const int type : TypesHashSet()) {
    if (std::ranges::count(_tiles, type, &M3Item::Type) >= atLeast) types.push_back(type);
  }
  return types;
}

int M3GameCollectionBanner::SameTypeGroupCount(int count) const { return static_cast<int>(TypesHeld(count).size()); }

// Picks at random among the faces held at least twice, so one more tile would complete a triple.
// Without a pair it draws a number below the upper bound, which need not be a face in the tray.
int M3GameCollectionBanner::ExpectType() const {
  if (_tiles.empty()) return -1;
  const std::vector<int> pairs = TypesHeld(2);
  if (pairs.empty()) return Random::Range(0, M3Const::kM3ItemTypeMax);
  return pairs[Random::Range(0, static_cast<int>(pairs.size()))];
}

}  // namespace velmora
