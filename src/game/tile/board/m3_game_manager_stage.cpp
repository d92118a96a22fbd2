#include <algorithm>
#include <cmath>

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/board/path_map_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// The least that the camera shows: room for the tray with its extra seat.
constexpr Vec2 kLeastView{8.6f, 15.3f};
constexpr float kTrayDepth = 10;
constexpr float kSeatDrop = 0.1f;
constexpr float kDepthPerSeat = 0.01f;

// A tile is drawn a little taller than the row it stands in.
constexpr float kTileHeight = 1.1f;

// The box around the centres of a layout's tiles, in board units.
Rect BoxAround(const M3LevelLayout& layout) {
  constexpr float kUnitsPerTile = 100;
  Vec2 min(kInfinity);
  Vec2 max(-kInfinity);
  for (const M3LevelLayer& layer : layout.l) {
    for (const std::vector<int>& entry : layer.t) {
      min = glm::min(min, Vec2(entry[0], entry[1]));
      max = glm::max(max, Vec2(entry[0], entry[1]));
    }
  }
  return Rect::FromMinMax(min / kUnitsPerTile, max / kUnitsPerTile);
}

}  // namespace

void M3GameManager::Update() {
  if (sceneCameras->Aspect() == _aspect) return;
  FitCamera();
  FitBackground();
  StartRoutine(FollowTrayAnchor());
  _refit.Stop();
  _refit = StartRoutine(RefitBoard());
}

Routine M3GameManager::FollowTrayAnchor() {
  co_await EndOfFrame();
  const std::optional<Vec3> anchor = boardHost->TrayAnchor();
  if (!anchor || !_tray) co_return;
  PlaceTray(*anchor);
  _tray->ResetSeats(TraySeats());
  _holdingArea->ResetSeats(HoldingAreaSeats());
}

void M3GameManager::FitCamera() {
  _aspect = sceneCameras->Aspect();
  sceneCameras->SetOrthographicSize(std::max(kLeastView.y, kLeastView.x / _aspect) / 2);
}

// A new skin's backdrop fades in over the last one.
void M3GameManager::InitBackground(bool changed) {
  ShowBackdrop(changed);
  AddBackdropEffect(changed);
}

void M3GameManager::ShowBackdrop(bool changed) {
  constexpr float kFadeSeconds = 0.8f;

  const BoardHost::Backdrop backdrop = boardHost->GetBackdrop(!changed);
  if (!backdrop.sprite) return;
  _background->SetSprite(backdrop.sprite);
  FitBackground();
  if (changed && backdrop.isTheme) {
    _background->SetAlpha(0);
    Tweens::Fade(_background, 1, kFadeSeconds);
  }
}

void M3GameManager::AddBackdropEffect(bool changed) {
  const BoardHost::Backdrop backdrop = boardHost->GetBackdrop(!changed);
  if (backdrop.effectPrefab.empty()) return;
  if (const LayoutPtr effect = ResourcesManager::Instance().LoadResource<Layout>(backdrop.effectPrefab)) {
    _background->OwnNode().DestroyChildren();
    effect->Instantiate(_background->GetNode());
  }
}

void M3GameManager::FitBackground() {
  if (!_background->GetSprite()) return;
  const Rect picture = _background->GetSprite()->Bounds();
  const float height = 2 * sceneCameras->OrthographicSize();
  const float scale = std::max(height / picture.height, height * _aspect / picture.width);
  _background->OwnNode().SetLocalScale(Vec3(scale, scale, 1));
}

void M3GameManager::RefreshTheme() {
  for (const auto& layer : _model.layerList) layer->RefreshTheme();
}

void M3GameManager::DisposeRootScale(const M3LevelLayout& layout) {
  _layerRoot->SetLocalPosition(WithX(_layerRoot->LocalPosition(), 0));
  _tilesBox = BoxAround(layout);
  FitRoot(*_tilesBox);
}

void M3GameManager::FitRoot(const Rect& tiles) {
  constexpr float kHalfTile = 0.5f;

  _rootScale = 1;
  _layerRootChild->SetLocalPosition(_restingPlace);
  _layerRootOffset->SetLocalPosition(Vec3(0));
  if (const std::optional<Rect> area = boardHost->AreaToFit()) {
    const float halfWidth = tiles.width / 2 + kHalfTile;
    _layerRootChild->SetPosition(area->Center());
    _layerRootOffset->SetLocalPosition(-tiles.Center());
    _rootScale = std::min({area->XMin() / (area->Center().x - halfWidth), area->XMax() / (area->Center().x + halfWidth),
                           std::abs(area->height / (tiles.height + kTileHeight))});
  } else if (const std::optional<Rect> band = boardHost->BandToFill()) {
    FillBand(*band, tiles);
  } else if (const std::optional<float> ceiling = boardHost->Ceiling()) {
    FitUnder(*ceiling, tiles);
  }
  _layerRootChild->SetLocalScale(Vec3(_rootScale, _rootScale, 1));
  _tempLayerRootChild->SetLocalScale(Vec3(_rootScale, _rootScale, 1));
}

// Once nothing flies, the board takes the size and place that a level begun at the new shape gives it. The tiles in
// the tray and the holding area stand under it too: they keep the tray's size and go back to their seats.
Routine M3GameManager::RefitBoard() {
  co_await EndOfFrame();
  co_await Until([this] { return !_tilesBox || IsAtRest(); });
  if (!_tilesBox || !_tray) co_return;
  FitRoot(*_tilesBox);
  const Vec3 trayScale(1 / _rootScale, 1 / _rootScale, 1);
  const auto keepTraySize = [&](const M3ItemPtr& tile) {
    if (!tile->itemView) return;
    tile->itemView->SetTargetScale(trayScale.x);
    tile->itemView->OwnNode().SetLocalScale(trayScale);
  };
  for (const M3ItemPtr& tile : _tray->Items()) keepTraySize(tile);
  for (const M3ItemList& column : _holdingArea->Columns()) std::ranges::for_each(column, keepTraySize);
  _tray->ResetSeats(TraySeats());
  _holdingArea->ResetSeats(HoldingAreaSeats());
}

bool M3GameManager::IsAtRest() const {
  if (shuffling || (PathMapManager::HasInstance() && PathMapManager::Instance().IsRunning())) return false;
  return std::ranges::none_of(_model.AllItems(),
                              [](const M3ItemPtr& tile) { return tile->itemView && tile->itemView->IsFlying(); });
}

// A board whose top row would reach above the ceiling shrinks towards its foot, which stays where it was, until that
// row stands below it. Its middle stays where it was across the screen.
void M3GameManager::FitUnder(float ceiling, const Rect& tiles) {
  const float rest = _layerRootChild->Position().y;
  const float top = rest + tiles.YMax() + kTileHeight / 2, foot = rest + tiles.YMin() - kTileHeight / 2;
  if (top <= ceiling || ceiling <= foot) return;
  _rootScale = (ceiling - foot) / (top - foot);
  _layerRootChild->SetPosition(WithY(_layerRootChild->Position(), (ceiling + foot) / 2));
  _layerRootOffset->SetLocalPosition(Vec3(0, -tiles.Center().y, 0));
}

// The board stands in the middle of the band, as large as fits between its sides and from its top down to the top of
// the super back's first tiles, which stand a row over the tray's middle and are as tall as the tray's.
void M3GameManager::FillBand(const Rect& band, const Rect& tiles) {
  const float seatsTop = band.YMin() + _trayCenter->Position().y - _trayNode->Position().y +
                         M3Const::kM3SuperBackSeatYOffset + M3GameBackCollection::kRise.y + kTileHeight / 2;
  const Rect room = Rect::FromMinMax({band.XMin(), seatsTop}, band.Max());
  if (room.Empty()) return;
  _rootScale = std::min(room.width / (tiles.width + 1), room.height / (tiles.height + kTileHeight));
  _layerRootChild->SetPosition(WithZ(Vec3(room.Center(), 0), _layerRootChild->Position().z));
  _layerRootOffset->SetLocalPosition(-Vec3(tiles.Center(), 0));
}

void M3GameManager::PlaceTray(Vec3 anchor) {
  const Vec3 onScreen = UIRoot::Instance().mUICamera->WorldToScreenPoint(anchor);
  _trayNode->SetPosition(WithZ(sceneCameras->ScreenToWorldPoint(onScreen), kTrayDepth));
}

std::vector<Vec3> M3GameManager::TraySeats() const {
  const float shift = ExtSeat > 0 ? -0.5f : 0;
  std::vector<Vec3> seats;
  for (const float x : M3Const::M3_COLLECTION_BANNER_SEAT_X) {
    const float z = M3Const::kM3CollectionBannerZOffset - kDepthPerSeat * static_cast<float>(seats.size());
    seats.emplace_back(x + shift, _trayCenter->Position().y - kSeatDrop, z);
  }
  return seats;
}

std::vector<Vec3> M3GameManager::HoldingAreaSeats() const {
  std::vector<Vec3> seats;
  for (const float x : M3Const::kM3SuperBackSeatX) {
    const float z = M3Const::kM3BackCollectionZOffset - kDepthPerSeat * static_cast<float>(seats.size());
    seats.emplace_back(x, _trayCenter->Position().y + M3Const::kM3SuperBackSeatYOffset, z);
  }
  return seats;
}

void M3GameManager::ShowCollection(float duration) {
  // Aiming beyond opaque has it there well before the prop buttons are.
  constexpr float kOvershoot = 1.5f;

  _trayFade.Kill();
  _traySprite->SetAlpha(0);
  const auto setAlpha = Guard(this, [this](float alpha) { _traySprite->SetAlpha(Clamp01(alpha)); });
  _trayFade = Tweens::Float(0.f, kOvershoot, duration, setAlpha).SetDelay(duration);
}

void M3GameManager::HideCollection(float duration) {
  constexpr float kInvisible = 0.1f;

  _trayFade.Kill();
  if (boardHost->OffersExtraSeat()) _addSeatIcon->SetActive(false);
  if (_traySprite->Alpha() < kInvisible) return;
  _traySprite->SetAlpha(1);
  _trayFade = Tweens::Fade(_traySprite, 0, duration);
}

void M3GameManager::OnCollectionEffectShow(const Data& data) {
  // With the extra seat, the seats lie between whole numbers.
  if (!_tray) return;
  const float x = data.Floats.empty() ? static_cast<float>(data.Integer) : data.Floats.front();
  _collectionEffect->SetActive(false);
  _collectionEffect->SetLocalPosition(WithX(_collectionEffect->LocalPosition(), x));
  _collectionEffect->SetActive(true);
}

void M3GameManager::RefreshCollectionBanner() {
  if (_tray) _tray->RefreshCollectionBanner();
}

void M3GameManager::CheckDungeonLockItem(Dungeon dungeon) {
  if (_tray) _tray->Locks(dungeon).LayOut(_tray->Seats());
}

Ref<Node> M3GameManager::GetCurDungeonUnlockObj(Dungeon dungeon) const {
  return _tray ? _tray->Locks(dungeon).NextToOpen() : nullptr;
}

Vec3 M3GameManager::GetDungeonCurLockObjScreenPos(Dungeon dungeon) const {
  return _tray ? sceneCameras->WorldToScreenPoint(_tray->Locks(dungeon).NextToOpenPosition()) : Vec3(0);
}

Vec3 M3GameManager::GetDungeonLockItemGuidePos() const {
  return _tray && _tray->Seats().size() > 1 ? _tray->Seats()[1] : Vec3(0);
}

void M3GameManager::ShowDungeonLockItem(Dungeon dungeon, float duration) {
  if (_tray) _tray->Locks(dungeon).Show(duration);
}

void M3GameManager::HideDungeonLockItem(Dungeon dungeon, float duration) {
  if (_tray) _tray->Locks(dungeon).Hide(duration);
}

void M3GameManager::KillDungeonAni(Dungeon dungeon) {
  if (_tray) _tray->Locks(dungeon).KillFades();
}

}  // namespace velmora
