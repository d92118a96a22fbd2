#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace velmora {

class Animator;
class Camera;
class Figure;
class PolygonCollider2D;
class RoomItem;
class SortedComponent;

// An item's object in the scene, with its animations, effects and hit shapes. When its layout is missing there is no
// object: nothing shows, and every animation ends at once.
class RoomItemGraphic : public Object {
 public:
  RoomItemGraphic(RoomItem& item, Vec2 offset);

  // From a room's design to pixels of the screen.
  static Vec3 ConvertOffsetToScreenPos(const Camera* camera, Vec2 offset);

  // Shows the object, which is loaded if need be, and takes the anchor. The object itself stays where its layout says.
  void SetItemSprite(Vec2 offset);
  void Clear();
  bool IsReady() const { return static_cast<bool>(_transform); }
  bool IsShown() const { return _isShown; }
  const Ref<Node>& Transform() const { return _transform; }
  // The anchor that it was first shown with.
  Vec2 Offset() const { return _offset; }
  Vec3 ScreenPos() const { return _screenPos; }
  void SetScreenPos(Vec3 screenPos) { _screenPos = screenPos; }
  Vec3 WorldPosition() const { return _worldPosition; }
  bool TouchMe(Point screenPos) const;

  // `animEnd` follows the state and its effects, unless another timed state is played before then.
  void PlayAnimation(std::string_view name, Action<> animEnd = nullptr);
  void PlayAnim();
  void PlayCleanRoomAnim(Action<> animEnd);
  // No style of the node has been confirmed yet.
  bool CanOneTimeChoice() const;
  float GetChangeDifferentItemLength() const;

  // From their start, or not at all.
  void PlayEffect(bool isShow);
  void StopEffect() { PlayEffect(false); }
  void SetPlayEffect(bool playEffect) { _isAutoPlayEffect = playEffect; }

  // Gives a sprite each to the objects named "last" in the root's children.
  void SetLastRender(std::span<const SpritePtr> lastSpriteList);

 private:
  static Routine EndAfter(Ref<RoomItemGraphic> graphic, float seconds, bool isConfirm, Action<> animEnd);

  bool Load();
  void AttachController();
  void AttachEffects();
  void SetShown(bool shown);
  void PlaceAnchor(Vec2 offset);
  bool AnimatorHas(std::string_view state) const;
  float LengthOf(std::string_view state) const;
  void StartState(std::string_view state);
  void BeginConfirm();
  void EndConfirm();
  bool IsNodeReceived() const;

  RoomItem& _item;
  Vec2 _offset;
  Vec3 _screenPos{0};
  Vec3 _worldPosition{0};
  Ref<Node> _transform;
  Ref<Animator> _animator;
  std::vector<Ref<Figure>> _figures;
  std::vector<Ref<PolygonCollider2D>> _colliders;
  std::vector<Ref<Node>> _effects;
  // What gives the first figure its place in the drawing order, and that place while it is raised.
  Ref<SortedComponent> _figureSorting;
  std::optional<int> _initOrderLayer;
  bool _isShown = false;
  bool _isAutoPlayEffect = true;
  RoutineHandle _pendingEnd;
};

}  // namespace velmora
