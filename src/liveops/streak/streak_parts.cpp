/*
 * Fills in the ladder's pieces on the map and on the victory and failure windows. On the map, a
 * row hands each of its layers to a slot, which keeps its own copy and draws the star, bar and box
 * from it. A tap on a box goes back to the window through the callback that the slot was given,
 * with the state the copy holds at that moment. The tip lists a box's rewards in items that it
 * makes once and uses again.
 */
#include "liveops/streak/streak_parts.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "services/screens/ui_utils.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

// The bar's share for one of the five points: the third point fills it to 3 * 0.2 = 0.6, the fifth
// to 1.
constexpr float kStepOfTheBar = 0.2f;

// A star with its number: lit when reached.
void ShowStar(Node& marker, int layer, bool reached) {
  marker.Child("e_Star_on")->SetActive(reached);
  marker.Child("e_Star_off")->SetActive(!reached);
  for (const char* star : {"e_Star_on/e_Count", "e_Star_off/e_Count"}) {
    marker.Child<LocalizeTextMeshProUGUI>(star)->SetText(std::to_string(layer));
  }
}

}  // namespace

void StreakLadderVictoryPart::PrivateAwake() { _count = Find<LocalizeTextMeshProUGUI>("e_Count"); }

void StreakLadderVictoryPart::SetCount(int layer) {
  if (_count) _count->SetText(std::to_string(layer));
}

void StreakLadderFailPart::PrivateAwake() {
  root = GetItem<RectTransform>("root");
  _skyIcon = Child("root/e_SkyIcon");
  _firstSlider = GetItem<Slider>("root/e_FirstSlider");
  // The nodes are numbered from 1 and the vector from 0, so e_Item1 with its e_Sky1 lands at index
  // 0.
  for (int n = 1; n <= 5; ++n) {
    const Ref<Node> item = Child(fmt::format("root/e_Item{}", n));
    pointItems.push_back({.m_Item = item,
                          .m_Sky = item->Child(fmt::format("e_Sky{}", n)),
                          .lock = item->Child("e_Lock"),
                          .unLock = item->Child("e_UnLock"),
                          .decorationText = item->Child<LocalizeTextMeshProUGUI>("e_Lock/e_DecorationText"),
                          .unDecorationText = item->Child<LocalizeTextMeshProUGUI>("e_UnLock/e_UnDecorationText")});
  }
}

void StreakLadderFailPart::PointItem::SetData(int layerNum, int curLayerNum) const {
  // Both labels get the number, since either side may be the one shown. The player's own layer
  // counts as reached: at layer 7, point 7 is unlocked and point 8 locked.
  decorationText->SetText(std::to_string(layerNum));
  unDecorationText->SetText(std::to_string(layerNum));
  unLock->SetActive(curLayerNum >= layerNum);
  lock->SetActive(curLayerNum < layerNum);
}

void StreakLadderFailPart::SetData(const std::vector<int>& layers, int curLayerNum) {
  // Hidden first, so the icon appears only if the player's layer is among the points. If it is
  // not, the bar also keeps its earlier value.
  _skyIcon->SetActive(false);
  for (size_t i = 0; i < pointItems.size() && i < layers.size(); ++i) {
    pointItems[i].SetData(layers[i], curLayerNum);
    if (layers[i] != curLayerNum) continue;
    const Ref<RectTransform> icon = _skyIcon->GetRect();
    // The sky node sits under its item and the icon under the root, so the place goes through
    // world space. Only x is taken over; the icon's height stays as it is.
    const Vec2 sky = CommonUtils::WorldToCanvasPos(root.Get(), pointItems[i].m_Sky->Position());
    icon->SetAnchoredX(sky.x);
    _skyIcon->SetActive(true);
    _firstSlider->SetValue(static_cast<float>(i + 1) * kStepOfTheBar);
  }
}

void StreakLadderSlot::PrivateAwake() {
  _slider = GetItem<Slider>("e_Slider");
  _line = Child("e_Line");
  _box = Child("e_Line/e_Box");
  _down = Child("e_Down");
  _up = Child("e_Up");
  _box->Require<Button>()->onClick += Bind(this, &StreakLadderSlot::OnClick_Box);
}

void StreakLadderSlot::SetData(const StreakLadderTraits& traits, const LayerData& layer, const LayerData* next,
                               int lastShown, LadderBoxClick click) {
  // Traits and layer are stored before anything is drawn, because ShowBox reads both from the
  // members.
  _traits = &traits;
  layerData = layer;
  onClickBox = std::move(click);
  _line->SetActive(layer.isHaveBox);
  if (layer.isHaveBox) ShowBox();
  ShowStar(*_down, layer.layerNum, layer.isAchieve);
  _up->SetActive(next != nullptr);
  _slider->SetActive(next != nullptr);
  if (next) ShowStar(*_up, next->layerNum, next->isAchieve);
  // Layers below the marker have a full bar, the marker's own and those above an empty one: with
  // the marker on 5, layer 4 gets 1 and layer 5 gets 0.
  _slider->SetValue(layer.layerNum < lastShown ? 1 : 0);
}

void StreakLadderSlot::ShowBox() {
  // State 2 is the opened box; any other value shows it closed. An open box with art 3 gets a name
  // ending in "_open_3".
  const char* state = layerData.boxState == 2 ? "open" : "close";
  const std::string sprite = fmt::format("{}_{}_{}", _traits->boxSprite, state, layerData.boxResId);
  _box->Require<Image>()->SetSprite(ResourcesManager::Instance().GetSpriteVariant(_traits->atlas, sprite));
}

void StreakLadderSlot::PlaySliderAni(bool isUp, float aniTime) {
  // Speed-based, so the last number is a speed and not a duration: for 0.3 s it is about 3.33 a
  // second, which takes the bar from 0 to 1 in 0.3 s. The time must not be zero.
  Tweens::Property(_slider, &Slider::Value, &Slider::SetValue, isUp ? 1.f : 0.f, 1 / aniTime)
      .SetEase(Ease::Linear)
      .SetSpeedBased();
}

void StreakLadderSlot::UpdateBoxShow() {
  // Changes only this slot's copy. The next SetData overwrites it with whatever state the window's
  // rows hold.
  layerData.boxState = 2;
  ShowBox();
}

void StreakLadderSlot::OnClick_Box() {
  if (onClickBox) onClickBox(_box->Position(), layerData.boxInfoIndex, layerData.boxState == 2);
}

void StreakLadderRow::Awake() {
  const Ref<Node> group = Child("Root/Layoutgroup");
  for (const Ref<Node>& child : group->Children()) _slots.push_back(child->GetOrAdd<StreakLadderSlot>());
  for (const char* line : {"Root/e_Line1", "Root/e_Line2", "Root/e_Line3"}) {
    if (const Ref<Node> found = Find(line)) _lines.push_back(found);
  }
}

void StreakLadderRow::SetData(const StreakLadderTraits& traits, int index, const std::vector<LayerData>& layers,
                              const LayerData* next, int lastShown, const LadderBoxClick& onClickBox) {
  _index = index;
  if (const Ref<Node> mountain = Find("Root/e_Mountain")) mountain->SetActive(next != nullptr);
  for (size_t i = 0; i < _slots.size(); ++i) {
    // A layer numbered 0 is the ground and gets no slot: a row of 0, 1, 2 hides its first slot and
    // shows the other two. Slots beyond the end of the list are hidden as well.
    const bool shown = i < layers.size() && layers[i].layerNum != 0;
    _slots[i]->SetActive(shown);
    if (shown) _slots[i]->SetData(traits, layers[i], next, lastShown, onClickBox);
    if (i < _lines.size()) _lines[i]->SetActive(i < layers.size() && layers[i].isHaveBox);
  }
}

Ref<StreakLadderSlot> StreakLadderRow::SlotOf(int layer) const {
  for (const Ref<StreakLadderSlot>& slot : _slots) {
    // A hidden slot still holds the layer from its last SetData, so without the active check a
    // reused row could answer for a layer it no longer shows.
    if (slot->OwnNode().ActiveSelf() && slot->Layer().layerNum == layer) return slot;
  }
  return nullptr;
}

void StreakLadderTip::PrivateAwake() {
  _template = Child("e_Item");
  _parent = Child("e_itemPar");
  _template->SetActive(false);
}

void StreakLadderTip::Show(const ResList& rewards) {
  // Items from an earlier call stay in the list, hidden until needed. After three rewards, a call
  // with two fills the first two again and leaves the third hidden.
  for (const Ref<Node>& item : _boxRewardItems) item->SetActive(false);
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i >= _boxRewardItems.size()) {
      const Ref<Node> made = _template->Clone(_parent.Get());
      made->SetLocalPosition(Vec3(0));
      made->SetLocalScale(1);
      _boxRewardItems.push_back(made);
    }
    const Ref<Node>& item = _boxRewardItems[i];
    item->Child<Image>("e_Icon")->SetSprite(rewards[i].GetIconSprite());
    item->Child<LocalizeTextMeshProUGUI>("e_NumberText")->SetText(rewards[i].GetTimesStr());
    item->SetActive(true);
  }
}

}  // namespace velmora
