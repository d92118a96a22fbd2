/*
 * Loads an item's layout under its node, places its anchor and plays its states on an animator, on
 * figures or on both. PlayAnimation starts a state and measures it: one with a length is finished
 * later by the EndAfter routine, one without is finished on the spot. A confirmation is bracketed
 * by BeginConfirm and EndConfirm, which hide and recover nodes and may raise the first figure in
 * the drawing order. A single handle holds the pending end, so a new timed state replaces the one
 * before it.
 */
#include "home/rooms/room_item_graphic.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/input/collider_2d.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "home/rooms/room.h"
#include "home/rooms/view/home_view_config.h"

namespace velmora {
namespace {

// The wait between the end of a state and the callback when the item has effects, whatever their
// own length.
constexpr float kEffectSeconds = 1.5f;

// Nobody waits for the other states, and only figures play them.
bool IsTimed(std::string_view state) {
  constexpr std::string_view kTimed[] = {Room::ANI_FIRST_CONFIRM, Room::ANI_CLEAN, Room::ANI_CHOICE, Room::ANI_ONETIME,
                                         Room::ANI_NORMAL};
  return std::ranges::count(kTimed, state) > 0;
}

}  // namespace

// Loading and the first normal state happen inside this call, while the owning item still reports
// that it has no graphic.
RoomItemGraphic::RoomItemGraphic(RoomItem& item, Vec2 offset) : _item(item), _offset(offset) { SetItemSprite(offset); }

Vec3 RoomItemGraphic::ConvertOffsetToScreenPos(const Camera* camera, Vec2 offset) {
  const Vec2 screen(Screen::Width(), Screen::Height());
  const float scale = RoomCamera::ScreenPixelsPerDesignPixel();
  // A perspective camera needs the distance to the plane z = 0: a camera at z = -10 gives 10.
  const float depth = !camera || camera->Orthographic() ? 0 : -camera->OwnNode().Position().z;
  // The offset is measured from the design's centre. On a 1000 by 2000 screen, with that centre at
  // 0 and a scale of 2, (10, 20) becomes (520, 1040).
  return {screen * 0.5f + (offset - RoomCamera::CenterPosition()) * scale, depth};
}

void RoomItemGraphic::SetItemSprite(Vec2 offset) {
  // Load runs only while there is no object, so a failed load is tried again at the next call. An
  // object shown again does not restart its normal state.
  const bool isNew = !_transform && Load();
  SetShown(true);
  PlaceAnchor(offset);
  if (isNew) PlayAnimation(Room::ANI_NORMAL);
}

bool RoomItemGraphic::Load() {
  const int resId = _item.GetRoom().ResId();
  const std::string path = fmt::format("RoomRes/Prefabs/Room/Room{}/{}", resId, _item.Id());
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path, true);
  if (!layout) {
    DebugUtil::LogError("{0}.SetItemSprite, cannot load item, room = {1}  abroom = {2}, item = {3}", "RoomItemGraphic",
                        resId, resId, _item.Id());
    return false;
  }
  _transform = layout->Instantiate(_item.GetNode().Transform());
  _transform->ResetLocalPose();
  // The controller comes before the Animator lookup below, since it may add that component, and
  // the effects come before the layer is set, so that they receive it too.
  AttachController();
  AttachEffects();
  _transform->SetLayerRecursively(NodeLayerOf(RoomResLayer::Item));
  _colliders = _transform->GetAllInChildren<PolygonCollider2D>();
  _figures = _transform->GetAllInChildren<Figure>();
  _animator = _transform->Get<Animator>();
  if (!_figures.empty()) _figureSorting = _figures.front()->OwnNode().Get<SortedComponent>();
  return true;
}

void RoomItemGraphic::AttachController() {
  if (_item.Controller().empty()) return;
  const auto clips = ResourcesManager::Instance().LoadResource<ClipSet>("RoomRes/Animations/" + _item.Controller());
  _transform->GetOrAdd<Animator>()->SetClips(clips);
}

void RoomItemGraphic::AttachEffects() {
  // Without a child of this name no effects are made, and EndAfter then skips its wait for them.
  const Ref<Node> holder = _transform->Find("01");
  if (!holder) return;
  for (const AnimItemEffect& entry : _item.Effects()) {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>("RoomRes/Prefabs/effect/" + entry.prefabName);
    if (!layout) continue;
    // Created inactive, so that name, pose and the entry's settings are in place before the effect
    // first runs.
    const Ref<Node> effect = _effects.emplace_back(layout->InstantiateInactive(holder));
    effect->SetName(entry.objectName);
    effect->ResetLocalPose();
    entry.Cover(*effect);
  }
  StopEffect();
}

void RoomItemGraphic::SetShown(bool shown) {
  _isShown = shown;
  if (_transform) _transform->SetActive(shown);
}

void RoomItemGraphic::Clear() { SetShown(false); }

void RoomItemGraphic::PlaceAnchor(Vec2 offset) {
  const Ref<Camera> camera = _item.GetRoom().GetCamera();
  _screenPos = ConvertOffsetToScreenPos(camera, offset);
  // Without a camera the world position keeps its earlier value.
  if (camera) _worldPosition = camera->ScreenToWorldPoint(_screenPos);
}

bool RoomItemGraphic::TouchMe(Point screenPos) const {
  if (!_isShown) return false;
  const Vec2 point(_item.GetRoom().GetCamera()->ScreenToWorldPoint(Vec2(Vec3(screenPos))));
  return std::ranges::any_of(_colliders, [&](const auto& shape) { return shape && shape->Contains(point); });
}

void RoomItemGraphic::PlayAnim() {
  SetShown(true);
  PlayAnimation(Room::ANI_FIRST_CONFIRM);
}

void RoomItemGraphic::PlayCleanRoomAnim(Action<> animEnd) {
  SetShown(true);
  PlayAnimation(Room::ANI_CLEAN, std::move(animEnd));
}

void RoomItemGraphic::PlayAnimation(std::string_view name, Action<> animEnd) {
  RoomNode& node = _item.GetNode();
  // Taken from the requested name, so a confirmation that switches to ANI_ONETIME below still
  // begins and ends as one.
  const bool isConfirm = name == Room::ANI_FIRST_CONFIRM;
  std::string_view state = name;
  if (isConfirm && CanOneTimeChoice()) {
    if (node.Config()->oneTimeClean) state = Room::ANI_ONETIME;
    // Marking the record makes this branch run once: a later confirmation finds the choice made
    // and keeps ANI_FIRST_CONFIRM.
    _item.GetRoom().Data().GetNodeStorage(node.Id())->SetOneTimeChoice(true);
  }
  if (isConfirm) BeginConfirm();
  StartState(state);

  if (const float seconds = LengthOf(state); seconds > 0) {
    // The replaced routine does not reach its callback, nor its EndConfirm.
    _pendingEnd.Stop();
    _pendingEnd = CoroutineManager::Run(EndAfter(this, seconds, isConfirm, std::move(animEnd)));
    return;
  }
  // A state without a length ends here with no effects and no RoomAnimationEnd event. An end still
  // pending from an earlier state is left running.
  if (isConfirm) EndConfirm();
  node.SetShowNodes(IsNodeReceived(), true);
  animEnd();
}

// The caller is answered even if the room has been left meanwhile: it has turned the input off until then.
Routine RoomItemGraphic::EndAfter(Ref<RoomItemGraphic> graphic, float seconds, bool isConfirm, Action<> animEnd) {
  // Read before the first wait, because the graphic may be gone after it and the event still needs
  // the id.
  const int roomId = graphic->_item.GetRoom().Id();
  co_await Seconds(seconds);
  if (graphic) {
    // The exchange turns the flag back on, so SetPlayEffect(false) silences one ending only.
    if (std::exchange(graphic->_isAutoPlayEffect, true)) graphic->PlayEffect(true);
    if (isConfirm) graphic->EndConfirm();
    graphic->_item.GetNode().SetShowNodes(true, true);
  }
  // A state of 2 s is answered after 3.5 s when the item has effects, else after 2 s. The graphic
  // is tested again after this wait.
  if (graphic && !graphic->_effects.empty()) co_await Seconds(kEffectSeconds);
  EventDispatcher::Instance().DispatchEvent(EventEnum::RoomAnimationEnd, {roomId});
  if (graphic) graphic->StopEffect();
  animEnd();
}

bool RoomItemGraphic::AnimatorHas(std::string_view state) const {
  return IsTimed(state) && _animator && _animator->FindClip(state);
}

float RoomItemGraphic::LengthOf(std::string_view state) const {
  if (!IsTimed(state)) return 0;
  float seconds = _animator ? _animator->ClipLength(state) : 0;
  // The longest part decides: a clip of 1.2 s with figures of 0.8 s and 2 s gives 2 s.
  for (const auto& figure : _figures) seconds = std::max(seconds, figure->Duration(state));
  return seconds;
}

void RoomItemGraphic::StartState(std::string_view state) {
  if (AnimatorHas(state)) {
    _animator->TryPlay(state);
    // The animator normally plays alone. The figures join it for the normal state of a received
    // node, and play by themselves when it lacks the state.
    if (state != Room::ANI_NORMAL || !IsNodeReceived()) return;
  }
  for (const auto& figure : _figures) {
    if (figure->HasAnimation(state)) figure->Play(state, figure->IsLooping());
  }
}

void RoomItemGraphic::BeginConfirm() {
  _item.GetNode().HideNodes();
  const int raisedOrder = _item.GetNode().Config()->orderLayer;
  if (raisedOrder <= 0 || !_figureSorting) return;
  // An order already saved is kept, since a confirmation may start before the last one ended. With
  // order 3 raised to 50, saving again would record 50 and the figure would never return to 3.
  if (!_initOrderLayer) _initOrderLayer = _figureSorting->SortingOrder();
  _figureSorting->SetSortingOrder(raisedOrder);
}

void RoomItemGraphic::EndConfirm() {
  _item.GetNode().RecoverNodes();
  _item.GetNode().SetShowNodes(true, true);
  // A saved order exists only if BeginConfirm found a sorting component, so the pointer needs no
  // test. Emptying it makes a second call leave the order alone.
  if (const auto order = std::exchange(_initOrderLayer, std::nullopt)) _figureSorting->SetSortingOrder(*order);
}

bool RoomItemGraphic::IsNodeReceived() const {
  return _item.GetRoom().Data().GetNodeStatus(_item.GetNode().Id()) == RoomNodeStatus::Received;
}

bool RoomItemGraphic::CanOneTimeChoice() const {
  const auto record = _item.GetRoom().Data().GetNodeStorage(_item.GetNode().Id());
  // A node without a record counts as having no first choice to make, which also lets
  // PlayAnimation use the record untested.
  return record && !record->OneTimeChoice();
}

float RoomItemGraphic::GetChangeDifferentItemLength() const {
  // Figures are not counted, so an item animated by figures alone gives 0.
  return _animator ? _animator->ClipLength(Room::ANI_FIRST_CONFIRM) : 0;
}

void RoomItemGraphic::PlayEffect(bool isShow) {
  for (const Ref<Node>& effect : _effects) {
    if (!effect) continue;
    // Switching off first makes an effect that is already active start over.
    effect->SetActive(false);
    effect->SetActive(isShow);
  }
}

void RoomItemGraphic::SetLastRender(std::span<const SpritePtr> lastSpriteList) {
  if (!_transform) return;
  // Child and sprite are paired by index up to the shorter list; a child without a "last" object
  // still uses up its sprite.
  for (int i = 0; i < _transform->ChildCount() && i < std::ssize(lastSpriteList); ++i) {
    if (const auto last = _transform->ChildAt(i)->Find<SpriteRenderer>("last")) last->SetSprite(lastSpriteList[i]);
  }
}

}  // namespace velmora
