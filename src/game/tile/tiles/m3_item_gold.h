#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

class M3ItemView;

// The gold of a gold tile. While the tile can be taken, it wears away by a step with each other tile that is.
class M3ItemGold : public Component {
 public:
  // Shows the gold at that step if the view's tile is gold, and else hides it.
  void RefreshGoldView(M3ItemView* view, int goldType, int step);
  // The gold has been won.
  void GoldDrop();

  int GoldIconIdx() const { return _step; }
  int GoldType() const { return _type; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateGoldView();
  void RefreshGoldState(bool isInit);
  void PlayAction(std::string_view state);

  Ref<M3ItemView> _view;
  int _step = 0;
  int _type = 0;
};

}  // namespace velmora
