/*
 * Shows the sand board, the buried items, the box of silhouettes and the chests, and turns taps
 * into digs and claims. A tap on a cell changes the record and the rules at once, then plays its
 * effect, and reports through two callbacks: one at the tap, one after the effect. Parts come from
 * the activity's pools and are used again, so their update methods set afresh whatever an earlier
 * use may have left. The views keep raw pointers to the rules' items and read `isComplete` from
 * them, so the item list must outlive the pictures.
 */
#include "liveops/sandytreasure/sand_views.h"

#include <cmath>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "storage/records/activities/streak_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

constexpr int kFirstRowRewards = 3;
constexpr float kRewardStagger = 0.2f, kRewardRise = 75, kRewardRiseSeconds = 1;
// The fade waits 0.3 s and lasts 0.7 s, so it ends together with the rise of 1 s.
constexpr float kRewardFadeDelay = 0.3f, kRewardFadeSeconds = 0.7f;

// A pooled part can still have the pose of its last use, so it is put back to its new parent's
// origin.
void Place(Node& part, Node& parent) {
  part.SetParent(&parent, false);
  part.ResetLocalPose();
}

// Sends the text already localized, so listeners need not know the key.
void Tip(const SandTraits& traits, std::string_view key) {
  EventDispatcher::Instance().DispatchEvent(traits.tipsEvent, {Localized(key)});
}

}  // namespace

// The prefix comes from the traits, so "coin" becomes "ui_sandytreasure_coin" for a treasure with
// that prefix. Without `nativeSize` the image keeps the size that it has.
void SandPart::ShowSprite(Image& image, std::string_view name, bool nativeSize) const {
  image.SetSprite(ResourcesManager::Instance().GetSpriteVariant(
      Traits().atlas, std::string(Traits().spritePrefix) + std::string(name)));
  if (nativeSize) image.SetNativeSize();
}

// A node that comes back from the pool keeps its one view, as GetOrAdd adds a view only where
// there is none. The activity is set here because the views reach their traits and rules through
// it.
void AttachSandPart(SandTreasureActivity& activity, SandPoolKind kind, Node& part) {
  Ref<SandPart> view;
  switch (kind) {
    case SandPoolKind::Grid: view = part.GetOrAdd<P_SandyTreasureGridItemBase>(); break;
    case SandPoolKind::Source: view = part.GetOrAdd<P_SandyTreasureSourceItemBase>(); break;
    case SandPoolKind::Target: view = part.GetOrAdd<P_SandyTreasureTargetItemBase>(); break;
    case SandPoolKind::Flying: view = part.GetOrAdd<P_SandyTreasureAniItemBase>(); break;
    default: view = part.GetOrAdd<P_SandyTreasureChestAniItemBase>(); break;
  }
  view->SetActivity(activity);
}

void P_SandyTreasureGridItemBase::PrivateAwake() {
  _icon = Child<Image>("e_Icon");
  _effectPar = Child("e_EffectPar");
  _effectParAni = _effectPar->Get<Animator>();
  _aniImage = Child("e_EffectPar/e_AniImage");
  // Bound once, when the part wakes. UpdateData replaces the callbacks and not this handler, so a
  // reused cell does not answer a tap twice.
  Child<Button>("e_Btn")->onClick += Bind(this, &P_SandyTreasureGridItemBase::OnClick_Btn);
}

void P_SandyTreasureGridItemBase::UpdateData(int cell, bool dug, int order, SandDigTap onTap, SandDigDone onDone) {
  // Stops what the cell's earlier use left running; otherwise a late HideSand would uncover the
  // cell in its new place.
  Release();
  index = cell;
  isFinish = dug;
  mainOrder = order;
  onClickGridItem = std::move(onTap);
  onClickGridItemAni = std::move(onDone);
  OwnNode().SetName("Cell" + std::to_string(index));
  _icon->SetActive(!isFinish);
  _effectPar->SetActive(false);
}

// A stopped PlayEffect does not reach `onClickGridItemAni`. The dig itself is not lost, since the
// tap had already written it to the record.
void P_SandyTreasureGridItemBase::Release() {
  for (RoutineHandle& routine : _routines) StopRoutine(routine);
  _routines.clear();
}

void P_SandyTreasureGridItemBase::OnClick_Btn() {
  SandTreasureActivity& treasure = Activity();
  if (!treasure.IsPlaying()) return Tip(Traits(), "UI_SandyTreasure_end_info");
  // Reported before the two tests below, so a tap on a dug cell or without a shovel is counted
  // too.
  treasure.BITileSandytreasureClick();
  if (isFinish) return;
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  if (record.ShovelNum() < 1) return Tip(Traits(), "UI_SandyTreasure_noenough_info");
  // Set before the effect starts, so a second tap on the cell while it plays costs no shovel.
  isFinish = true;
  record.SetShovelNum(record.ShovelNum() - 1);
  // The record takes the cell first, then the rules lift it from the item over which it lies. Both
  // happen before any animation, so closing the window midway keeps the dig and its price
  // together.
  treasure.Rules().FinishSand(index);
  const std::optional<SandItem*> found = treasure.Rules().CheckSandIndex(index);
  // Tells the window at once whether this dig found an item; the item itself follows when the
  // effect is over.
  if (onClickGridItem) onClickGridItem(found.has_value());
  _routines.push_back(StartRoutine(HideSand()));
  _routines.push_back(StartRoutine(PlayEffect(found.value_or(nullptr), found.has_value())));
}

// Runs beside PlayEffect, so the sand goes after its own delay and not when the effect ends.
Routine P_SandyTreasureGridItemBase::HideSand() {
  co_await Seconds(Traits().sandHideSeconds);
  _icon->SetActive(false);
}

// `item` is null when `found` is false. Otherwise it points into the rules' list, which must stay
// alive until the effect is over.
Routine P_SandyTreasureGridItemBase::PlayEffect(SandItem* item, bool found) {
  if (const Ref<Canvas> canvas = _aniImage->Get<Canvas>()) canvas->SetSortingOrder(mainOrder + 1);
  _effectPar->SetActive(false);
  // Switching the node off and on starts its effects from the beginning.
  _effectPar->SetActive(true);
  co_await CommonUtils::PlayAnimation(_effectParAni, "p_SandyTreasureGridItem", {}, nullptr, false);
  _effectPar->SetActive(false);
  if (onClickGridItemAni) onClickGridItemAni(found, item);
}

Ref<Node> P_SandyTreasureSourceItemBase::Icon() const { return _icon->GetNode(); }
Ref<Node> P_SandyTreasureTargetItemBase::Icon() const { return _icon->GetNode(); }
Ref<Node> P_SandyTreasureAniItemBase::Icon() const { return _icon->GetNode(); }

void P_SandyTreasureSourceItemBase::PrivateAwake() { _icon = Child<Image>("e_Icon"); }

void P_SandyTreasureSourceItemBase::UpdateData(SandItem* item) {
  itemData = item;
  UpdateIconShow();
}

// Reads the shared item anew, so calling it again after a dig hides the picture of an item that
// has been found.
void P_SandyTreasureSourceItemBase::UpdateIconShow() {
  if (!itemData) return;
  ShowSprite(*_icon, itemData->resId);
  Node& icon = *_icon->GetNode();
  icon.SetLocalPosition(Vec3(itemData->sourceShowPos, 0));
  icon.SetLocalScale(itemData->sourceShowScale);
  icon.SetLocalEulerAngles({0, 0, itemData->sourceShowAngle});
  icon.SetActive(!itemData->isComplete);
}

void P_SandyTreasureTargetItemBase::PrivateAwake() {
  _bg = Child<Image>("e_BG");
  _icon = Child<Image>("e_Icon");
}

void P_SandyTreasureTargetItemBase::UpdateData(const std::string& boxResId, SandItem* item) {
  itemData = item;
  if (!itemData) return;
  // With the item "coin" and the box "wood" the picture is "coin_shadow" or "wood_coin", after the
  // traits' prefix.
  ShowSprite(*_bg, Traits().shadowOfItem ? itemData->resId + "_shadow" : boxResId + "_" + itemData->resId);
  Node& silhouette = *_bg->GetNode();
  silhouette.SetLocalPosition(Vec3(itemData->targetShowPos, 0));
  silhouette.SetLocalEulerAngles({0, 0, itemData->targetShowAngle});
  // The silhouette keeps its plain size, while the icon at the same place takes the item's own
  // target scale.
  silhouette.SetLocalScale(1);
  UpdateIconShow();
}

void P_SandyTreasureTargetItemBase::UpdateIconShow() {
  if (!itemData) return;
  ShowSprite(*_icon, itemData->resId);
  Node& icon = *_icon->GetNode();
  icon.SetLocalPosition(Vec3(itemData->targetShowPos, 0));
  icon.SetLocalScale(itemData->targetShowScale);
  icon.SetLocalEulerAngles({0, 0, itemData->targetShowAngle});
  // The reverse of the source picture's test: an item shows in the sand until it is complete, and
  // in the box from then on.
  icon.SetActive(itemData->isComplete);
}

void P_SandyTreasureAniItemBase::PrivateAwake() { _icon = Child<Image>("e_Icon"); }

// Takes the pose of the picture in the sand, so under a parent that matches the board the flying
// copy starts exactly where the item lay.
void P_SandyTreasureAniItemBase::UpdateIconShow(const SandItem& item) {
  ShowSprite(*_icon, item.resId);
  Node& icon = *_icon->GetNode();
  icon.SetLocalPosition(Vec3(item.sourceShowPos, 0));
  icon.SetLocalScale(item.sourceShowScale);
  icon.SetLocalEulerAngles({0, 0, item.sourceShowAngle});
  icon.SetActive(true);
}

void P_SandyTreasureChestAniItemBase::PrivateAwake() {
  _root = Child("e_Root");
  // The group sits on the root, so one alpha fades the icon and the count together.
  _canvasGroup = _root->GetOrAdd<CanvasGroup>();
  _icon = Child<Image>("e_Root/e_Icon");
  _count = Child<LocalizeTextMeshProUGUI>("e_Root/e_Count");
}

void P_SandyTreasureChestAniItemBase::SetData(const ResData& reward) {
  _icon->SetSprite(reward.GetIconSprite());
  _count->SetText(reward.GetTimesStr());
}

void P_SandyTreasureBase::PrivateAwake() {
  _sandyBG = Child<Image>("e_SandyBG");
  _sourceItemPar = Child("e_SourceItemPar");
  _gridItemPar = Child("e_GridItemPar");
  _gridLayoutGroup = _gridItemPar->Require<GridLayout>();
}

void P_SandyTreasureBase::UpdateData(int layer, std::shared_ptr<SandItems> items, int mainOrder, SandDigTap onTap,
                                     SandDigDone onDone) {
  progress = layer;
  // Sharing the list keeps alive the items to which the pictures below point.
  itemDatas = std::move(items);
  ShowSprite(*_sandyBG, "sandubg_" + std::to_string(progress), false);

  const int count = static_cast<int>(itemDatas->size());
  // Pictures from an earlier layer are used again and only the missing ones are fetched. The break
  // ends the loop when the pool has nothing to give, as the child count would then stop growing.
  while (_sourceItemPar->ChildCount() < count) {
    const Ref<Node> picture = Activity().GetPoolObjByType(SandPoolKind::Source);
    if (!picture) break;
    Place(*picture, *_sourceItemPar);
  }
  for (int k = 0; k < _sourceItemPar->ChildCount(); ++k) {
    const Ref<Node> picture = _sourceItemPar->ChildAt(k);
    // A picture left over from a layer with more items is hidden and stays here for a later one.
    if (k >= count) {
      picture->SetActive(false);
      continue;
    }
    picture->Require<P_SandyTreasureSourceItemBase>()->UpdateData(&(*itemDatas)[k]);
    picture->SetActive(true);
  }

  // Layer 2 has side 6, so 36 cells of about 106.7 each. The clamp keeps a progress of 5, after
  // the last layer, on the last side.
  const int side = SandTreasureRules::gridTypes[std::clamp(progress, 0, SandTreasureRules::allProgress)];
  const int cells = side * side;
  const float size = SandTreasureRules::kBoardSize / static_cast<float>(side);
  _gridLayoutGroup->columns = side;
  _gridLayoutGroup->cell = Vec2(size);
  while (_gridItemPar->ChildCount() < cells) {
    const Ref<Node> cell = Activity().GetPoolObjByType(SandPoolKind::Grid);
    if (!cell) break;
    Place(*cell, *_gridItemPar);
  }
  // The record holds the dug cells of the layer being dug, so these marks fit the board only when
  // `layer` is that one.
  const auto& dug = Activity().StorageSandyTreasure().FinishSandIndex();
  _gridItemBases.clear();
  for (int i = 0; i < _gridItemPar->ChildCount(); ++i) {
    const Ref<Node> node = _gridItemPar->ChildAt(i);
    if (i >= cells) {
      node->SetActive(false);
      continue;
    }
    const Ref<P_SandyTreasureGridItemBase> cell = node->Require<P_SandyTreasureGridItemBase>();
    // The child's place is the cell's index, so the grid's order must match the numbering in the
    // items' `sandIds`.
    cell->UpdateData(i, dug.Contains(i), mainOrder, onTap, onDone);
    _gridItemBases.push_back(cell);
    node->SetActive(true);
  }
}

void P_SandyTreasureBase::Release() {
  for (const Ref<P_SandyTreasureGridItemBase>& cell : _gridItemBases) {
    if (cell) cell->Release();
  }
}

// Null for an index outside the board, so the caller must test the answer.
Ref<P_SandyTreasureGridItemBase> P_SandyTreasureBase::Cell(int index) const {
  return index >= 0 && index < static_cast<int>(_gridItemBases.size()) ? _gridItemBases[index] : nullptr;
}

void P_SandyTreasureBoxBase::PrivateAwake() {
  _heyikai = Child<Image>("e_Root/e_Heyikai");
  _heyidi = Child<Image>("e_Root/e_Heyidi");
  _heyigai = Child<Image>("e_Root/e_Heyigai");
  _targetItemPar = Child("e_Root/e_TargetItemPar");
  animator = Get<Animator>();
}

void P_SandyTreasureBoxBase::UpdateData(int progress, const SandItems& items) {
  const std::string box = Activity().Rules().GetBoxResIdByProgress(progress);
  ShowSprite(*_heyikai, box + "_kai", false);
  ShowSprite(*_heyidi, box + "_di", false);
  ShowSprite(*_heyigai, box + "_gai", false);
  _heyikai->SetActive(true);
  _heyidi->SetActive(true);
  // Starts hidden while the other two pictures of the box show.
  _heyigai->SetActive(false);

  const int count = static_cast<int>(items.size());
  // Filled in the same way as the board's pictures: fetch what is missing, hide what is left over.
  while (_targetItemPar->ChildCount() < count) {
    const Ref<Node> silhouette = Activity().GetPoolObjByType(SandPoolKind::Target);
    if (!silhouette) break;
    Place(*silhouette, *_targetItemPar);
  }
  for (int k = 0; k < _targetItemPar->ChildCount(); ++k) {
    const Ref<Node> silhouette = _targetItemPar->ChildAt(k);
    if (k >= count) {
      silhouette->SetActive(false);
      continue;
    }
    // The views change only the items' pictures; the items themselves are the rules'.
    silhouette->Require<P_SandyTreasureTargetItemBase>()->UpdateData(box, const_cast<SandItem*>(&items[k]));
    silhouette->SetActive(true);
  }
}

void P_SandyTreasureChestItemBase::PrivateAwake() {
  _normal = Child<Image>("e_Normal");
  _special = Child<Image>("e_Special");
  _complete = Child("e_Complete");
  // This effect is optional: without it a warning is logged and UpdateData skips it. The search
  // goes by name at any depth.
  effectObj = OwnNode().FindDescendant("TEX2");
  if (!effectObj) Log::Warning("FindObject -> Not find 'TEX2' in {}", OwnNode().Name());
  Child<Button>("e_Btn")->onClick += Bind(this, &P_SandyTreasureChestItemBase::OnClick_Btn);
}

// State 1 is a chest ready to claim, with the special picture and the effect. State 2 is a claimed
// one, with the normal picture and the complete mark; other values show the normal picture alone.
// Art id 3 gives "box_03" and "box_solid_03".
void P_SandyTreasureChestItemBase::UpdateData(int chest, int chestState) {
  index = chest;
  state = chestState;
  const std::string art = std::to_string(Activity().Rules().GetChestResIdByProgress(index));
  ShowSprite(*_normal, "box_0" + art, false);
  ShowSprite(*_special, "box_solid_0" + art, false);
  _normal->SetActive(state != 1);
  _special->SetActive(state == 1);
  if (effectObj) effectObj->SetActive(state == 1);
  _complete->SetActive(state == 2);
}

void P_SandyTreasureChestItemBase::OnClick_Btn() {
  SandTreasureActivity& treasure = Activity();
  if (!treasure.Rules().IsOpen()) return Tip(Traits(), "UI_SandyTreasure_end_info");
  const ResList rewards = treasure.Rules().GetResDataByIndex(index);
  // A chest that is not ready to claim sends its rewards and position to the window and gives
  // nothing.
  if (state != 1) {
    EventDispatcher::Instance().DispatchEvent(Traits().chestClickEvent, {rewards, OwnNode().Position(), index});
    return;
  }
  // The reward is granted before anything is shown, so an interrupted animation does not cost the
  // player the chest.
  treasure.ReceiveChestReward(index, rewards);
  EventDispatcher::Instance().DispatchEvent(Traits().chestRewardEvent, {rewards});
  treasure.BITileSandytreasureRewards(treasure.Rules().GetRewardIdByIndex(index), index);
  PlayRewardAni(rewards);
  // From here on a tap takes the branch above, so this view does not claim the chest again.
  UpdateData(index, 2);
}

// Places rewards two in a row from the top down, and centres the last of an odd number. For 3
// there are 2 rows: (−30, 90), (30, 90) and (0, 70).
std::vector<Vec2> GetRewardAniPosByNum(int count) {
  std::vector<Vec2> places;
  const int rows = (count + 1) / 2;
  for (int k = 0; k < count; ++k) {
    const int row = rows - k / 2;
    const bool lastOfOdd = count % 2 == 1 && k == count - 1;
    const float x = lastOfOdd ? 0.f : (k % 2 == 0 ? -30.f : 30.f);
    places.emplace_back(x, 20.f * static_cast<float>(row) + 50.f);
  }
  return places;
}

void P_SandyTreasureChestItemBase::PlayRewardAni(const ResList& rewards) {
  const std::vector<Vec2> places = GetRewardAniPosByNum(static_cast<int>(rewards.size()));
  SandTreasureActivity* treasure = &Activity();
  for (size_t k = 0; k < rewards.size(); ++k) {
    const Ref<Node> node = treasure->GetPoolObjByType(SandPoolKind::ChestReward);
    // A reward without a node leaves its place empty; the others keep theirs, as the places were
    // worked out for the full count.
    if (!node) continue;
    Place(*node, OwnNode());
    const Ref<P_SandyTreasureChestAniItemBase> icon = node->Require<P_SandyTreasureChestAniItemBase>();
    // Hidden until its turn comes, since reward k starts 0.2 × k seconds after the first.
    icon->Root()->SetActive(false);
    // An earlier use ended with the fade at 0, so a reused icon would otherwise stay invisible.
    icon->Fade()->SetAlpha(1);
    node->SetLocalPosition(Vec3(places[k], 0));
    icon->SetData(rewards[k]);
    const float top = places[k].y + kRewardRise;
    tweens.push_back(Tweens::DelayedCall(
        kRewardStagger * static_cast<float>(k), Guard(this, [this, icon, node, top, treasure] {
          if (!icon) return;
          icon->Root()->SetActive(true);
          const Ref<CanvasGroup> fade = icon->Fade();
          // Added to the same list from inside the delayed call, so ClearTweens reaches the
          // running fade and rise as well as the calls still waiting.
          tweens.push_back(Tweens::Float([fade] { return fade->Alpha(); }, [fade](float a) { fade->SetAlpha(a); }, 0,
                                         kRewardFadeSeconds)
                               .SetDelay(kRewardFadeDelay)
                               .SetEase(Ease::Linear)
                               .SetTarget(node.Get()));
          // The end of the rise gives the node back to the pool, when the fade has run out too.
          tweens.push_back(
              Tweens::LocalMoveY(node, top, kRewardRiseSeconds).SetEase(Ease::Linear).OnComplete([treasure, node] {
                if (node) treasure->ReleasePoolObj(SandPoolKind::ChestReward, node.Get());
              }));
        })));
  }
}

void P_SandyTreasureChestItemBase::ClearTweens() {
  for (const Tween& tween : tweens) tween.Kill();
  tweens.clear();
}

void ChestShowQiPao::PrivateAwake() {
  _par1 = Child("e_ButtonForm/e_Par1");
  _par2 = Child("e_ButtonForm/e_Par2");
  _formItem = Child("e_ButtonForm/e_FormItem");
  _formItem->SetActive(false);
  // The height and the first row's place are read before SetData changes them, so later layouts
  // start from the prefab's values and do not drift.
  _twoRowsHeight = Child("e_ButtonForm")->GetRect()->Size().y;
  _firstRowY = _par1->GetRect()->AnchoredPosition().y;
}

void ChestShowQiPao::SetData(const ResList& rewards) {
  // The cells are kept between chests, so all are hidden first; otherwise a chest with fewer
  // rewards would show some of the last one's.
  for (const auto* row : {&_boxRewardItemsPar1, &_boxRewardItemsPar2}) {
    for (const Ref<Node>& cell : *row) cell->SetActive(false);
  }
  for (size_t k = 0; k < rewards.size(); ++k) {
    const bool first = k < kFirstRowRewards;
    auto& row = first ? _boxRewardItemsPar1 : _boxRewardItemsPar2;
    // With 5 rewards, 0 to 2 fill the first row, and 3 and 4 become places 0 and 1 of the second.
    const size_t at = first ? k : k - kFirstRowRewards;
    // Rewards come in order, so a row is short by one cell at most and one clone is enough.
    if (at >= row.size()) {
      const Ref<Node> cell = _formItem->Clone(first ? _par1.Get() : _par2.Get());
      cell->ResetLocalPose();
      row.push_back(cell);
    }
    const Ref<Node>& cell = row[at];
    cell->Child<Image>("e_Icon")->SetSprite(rewards[k].GetIconSprite());
    cell->Child<LocalizeTextMeshProUGUI>("e_Text")->SetText(rewards[k].GetTimesStr());
    cell->SetActive(true);
  }
  // A single row stands in a frame of one row's height, where the two rows' middle was; the tail stays on the chest.
  const bool twoRows = rewards.size() > kFirstRowRewards;
  // Measured from the saved place, as the first row may have been moved by the last call. With
  // rows at 40 and −40 the step is 80: a single row then stands at 0, in a frame lower by 80.
  const float rowStep = _firstRowY - _par2->GetRect()->AnchoredPosition().y;
  _par2->SetActive(twoRows);
  Child("e_ButtonForm")->GetRect()->SetHeight(twoRows ? _twoRowsHeight : _twoRowsHeight - rowStep);
  _par1->GetRect()->SetAnchoredY(twoRows ? _firstRowY : _firstRowY - rowStep / 2);
}

// The first chest's bubble leans to the right and the last one's to the left; those between stay
// centred.
void ChestShowQiPao::LeanOver(int chest) { Lean(chest == 0 ? 0 : chest == SandTreasureRules::allProgress ? 1 : 0.5f); }

// `side` becomes the frame's horizontal pivot: 0 puts its left edge 50 left of the chest's middle,
// 1 its right edge 50 right of it, and 0.5 centres it.
void ChestShowQiPao::Lean(float side) {
  // How far the frame's edge reaches past the chest's middle.
  constexpr float kOverhang = 50;
  // How far the frame's foot stands below the bubble's place, which is raised above the chest: the tail then meets the
  // chest's lid.
  constexpr float kFootDrop = 131;
  const Ref<RectTransform> frame = Child("e_ButtonForm")->GetRect();
  const float x = side == 0 ? -kOverhang : side == 1 ? kOverhang : 0;
  frame->SetPivot({side, 0});
  frame->SetAnchoredPosition({x, -kFootDrop});
  if (const Ref<Node> tail = Find("e_ButtonForm/Tail")) {
    const float width = frame->Size().x;
    const Ref<RectTransform> rect = tail->GetRect();
    // Takes back the frame's shift so that the tail stays over the chest. For a width of 300 and
    // side 0 the frame runs from −50 to 250 with its middle at 100, and the tail's x of −100 from
    // that middle is the chest's 0.
    rect->SetAnchoredPosition({-x - (0.5f - side) * width, rect->AnchoredPosition().y});
  }
}

void ChestShowQiPao::KeepWithin(const Rect& screen) {
  // Centred first, because the measurement below would otherwise depend on how the last chest's
  // bubble leaned.
  Lean(0.5f);
  const Rect bubble = Child("e_ButtonForm")->GetRect()->WorldRect();
  // A bubble cut off on the left leans right, and one cut off on the right leans left. The left
  // edge is tested first, so it decides when both are cut off.
  if (bubble.XMin() < screen.XMin()) {
    Lean(0);
  } else if (bubble.XMax() > screen.XMax()) {
    Lean(1);
  }
}

}  // namespace velmora
