#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "home/rooms/room_data.h"

namespace velmora {

class Room;
class RoomItemGraphic;
class RoomNode;

struct AnimItemEffect;
struct RoomItemCfg;

// One style of a node, or its old furniture. It has no graphic until it is first shown, and ignores requests till then.
class RoomItem : public Object {
 public:
  using Status = RoomNodeStatus;

  RoomItem(const RoomItemCfg& viewConfig, RoomNode& roomNode);
  ~RoomItem() override;

  static SpritePtr GetItemIcon(std::string_view itemId, int roomResId);

  const std::string& Id() const;
  bool IsOld() const;
  const std::string& Controller() const;
  const std::vector<AnimItemEffect>& Effects() const;
  RoomNode& GetNode() const { return _node; }
  Room& GetRoom() const;
  // For the list of styles. Old furniture has none.
  const SpritePtr& Icon() const { return _icon; }

  bool HasGraphic() const { return _graphic != nullptr; }
  // Its visual object has loaded.
  bool IsReady() const;
  // Nothing is left to wait for: the visual object has loaded, or has turned out to be missing.
  bool IsSettled() const { return HasGraphic(); }
  bool IsShown() const;
  Vec2 Offset() const;
  Vec3 ScreenPos() const;
  Vec3 WorldPosition() const;
  bool CanOneTimeChoice() const;
  float GetChangeDifferentItemLength() const;
  bool TouchMe(Point screenPos) const;

  // Shows it, at the anchor that applies to the styles of the other nodes.
  void UpdateSpriteAndOffset();
  void PendingReceived();
  // Hides it.
  void ClearGraphic();
  void PlayAnim();
  void PlayCleanRoomAnim(Action<> animEnd);
  void OnTap();
  void OnNormal();
  void OnSelected();
  void OnDeSelect() { OnNormal(); }
  void OnConfirm(Action<> animEnd);
  void OnChangeDifferentItem(Action<> animEnd) { OnConfirm(std::move(animEnd)); }
  void PlayEffect();
  void StopEffect();
  // Whether the effects show when the next animation ends.
  void SetPlayEffect(bool playEffect);
  // The node's record holds the choice, so the item has nothing to save.
  void SaveSelection() {}

 private:
  bool AnchorApplies(const std::string& key);

  const RoomItemCfg& _graphicConfig;
  RoomNode& _node;
  SpritePtr _icon;
  std::unique_ptr<RoomItemGraphic> _graphic;
};

}  // namespace velmora
