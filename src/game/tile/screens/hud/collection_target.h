#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "game/tile/screens/base/level_popup.h"

namespace velmora {

class UIGameCollectionTargetItem : public Component {
 public:
  void Refresh(const SpritePtr& icon, int count);
};

// Shows for a moment what a level wants collected. Nothing can be touched meanwhile.
class UIGameCollectionTargetController : public LevelPopup {
 public:
  // Opens it if need be.
  static Ref<UIGameCollectionTargetController> Get();
  static void ShowTarget(const SpritePtr& sprite, int num);
  // Shows nothing when there is nothing to collect.
  static void ShowTarget(const std::vector<SpritePtr>& sprites, const std::vector<int>& nums);

  void ShowUI(const std::vector<SpritePtr>& sprites, const std::vector<int>& nums);

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;

 private:
  void PlayCloseAction() { Close(); }

  Ref<Node> _targetItem;
  std::vector<Ref<UIGameCollectionTargetItem>> _targetItemList;
};

}  // namespace velmora
