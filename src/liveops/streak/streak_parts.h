#pragma once

#include <array>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "liveops/streak/streak_ladder.h"
#include "ui/lists/table_view_tm.h"
#include "ui/tools/game_ui_component.h"

namespace velmora {

class Image;
class LocalizeTextMeshProUGUI;
class RectTransform;
class Slider;

// The layer that the win has reached, on the victory window.
class StreakLadderVictoryPart : public GameUIComponent {
 public:
  void SetCount(int layer);

 private:
  void PrivateAwake() override;

  Ref<LocalizeTextMeshProUGUI> _count;
};

// Five layers around the player's on the failure window: those passed, those still locked, and the player's marked.
class StreakLadderFailPart : public GameUIComponent {
 public:
  struct PointItem {
    Ref<Node> m_Item, m_Sky, lock, unLock;
    Ref<LocalizeTextMeshProUGUI> decorationText, unDecorationText;

    void SetData(int layerNum, int curLayerNum) const;
  };

  void SetData(const std::vector<int>& layers, int curLayerNum);
  const std::vector<PointItem>& Points() const { return pointItems; }

 private:
  void PrivateAwake() override;

  Ref<RectTransform> root;
  Ref<Node> _skyIcon;
  Ref<Slider> _firstSlider;
  std::vector<PointItem> pointItems;
};

// What a slot tells its window when its box is tapped: the box's place, its index and whether it is open.
using LadderBoxClick = Action<Vec3, int, bool>;

// One layer in a row of the ladder: its star and number, the bar up to the next layer and its box.
class StreakLadderSlot : public GameUIComponent {
 public:
  // `next`: the first layer of the row above, none on the top row. `lastShown`: the layer the marker stands on.
  void SetData(const StreakLadderTraits& traits, const LayerData& layer, const LayerData* next, int lastShown,
               LadderBoxClick onClickBox);
  void PlaySliderAni(bool isUp, float aniTime);
  // The box has been paid: it shows open.
  void UpdateBoxShow();
  const LayerData& Layer() const { return layerData; }
  Ref<Slider> Bar() const { return _slider; }

 private:
  void PrivateAwake() override;
  void OnClick_Box();
  void ShowBox();

  const StreakLadderTraits* _traits = nullptr;
  Ref<Slider> _slider;
  Ref<Node> _line, _box, _down, _up;
  LayerData layerData;
  LadderBoxClick onClickBox;
};

// A row of three layers in the ladder's table; the start row holds the ground and layers 1 and 2.
class StreakLadderRow : public TableViewCell_TM {
 public:
  static constexpr int kSlots = 3;

  // `layers`: lowest first; `next`: none on the top row.
  void SetData(const StreakLadderTraits& traits, int index, const std::vector<LayerData>& layers, const LayerData* next,
               int lastShown, const LadderBoxClick& onClickBox);
  int Index() const { return _index; }
  // The slot of that layer, when this row holds it.
  Ref<StreakLadderSlot> SlotOf(int layer) const;

 private:
  void Awake() override;

  int _index = -1;
  std::vector<Ref<StreakLadderSlot>> _slots;
  std::vector<Ref<Node>> _lines;
};

// The bubble over a box that lists its rewards.
class StreakLadderTip : public GameUIComponent {
 public:
  void Show(const ResList& rewards);

 private:
  void PrivateAwake() override;

  Ref<Node> _template, _parent;
  std::vector<Ref<Node>> _boxRewardItems;
};

}  // namespace velmora
