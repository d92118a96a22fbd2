#pragma once

#include "configs/table_config_manage.h"
#include "engine/render/sprite.h"
#include "framework/screens/ui_game_object_wrapper.h"
#include "home/decoration/bubble_fdg.h"

namespace velmora {

// A node of the interface that takes part in the bubble layout, for a piece of the room.
class UIBubbleBase : public UIGameObjectWrapper, public IFDGNode {
 public:
  UIBubbleBase(int nodeId, Node* node) : UIGameObjectWrapper(node), _nodeId(nodeId) {}

  int Id() const override { return _nodeId; }
  float Size() const override;
  Vec2 LocalPosition() const override { return Vec2(GetPosition(Space::Self)); }

 private:
  int _nodeId;
};

// Something that the bubbles must keep clear of.
class UIBubbleIcon : public UIBubbleBase {
 public:
  using UIBubbleBase::UIBubbleBase;

  bool IsPin() const override { return true; }
};

// Floats over a piece that can be bought.
class UIBubble : public UIBubbleBase {
 public:
  using ClickAction = Action<Ref<UIBubble>, RowPtr<TableRoomNode>>;

  UIBubble(RowPtr<TableRoomNode> nodeConfig, Node* node, ClickAction onClick);

  bool IsPin() const override { return false; }
  SpritePtr IconSprite() const;
  void UpdateStatus();

 private:
  RowPtr<TableRoomNode> _nodeConfig;
};

// A picture of a piece from the common atlas; null for an empty name.
SpritePtr PieceSprite(std::string_view name);

}  // namespace velmora
