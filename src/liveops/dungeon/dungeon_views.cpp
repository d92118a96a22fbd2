/*
 * Shows the dungeon's targets inside a level and its entry in the lobby. The panel gives a slot to
 * each face in the order of the counts it is handed, and later calls find the slot again by tile
 * type. The flying face is set up by SetData, which hides its parts, and then by SetShowType,
 * which picks the parts to show. The lobby entry asks its dungeon's manager on every refresh and
 * tick whether to be seen, and a tap on it leads to the join window, the preview or the map.
 */
#include "liveops/dungeon/dungeon_views.h"

#include <fmt/format.h>

#include "engine/canvas/image.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/skin_data_model.h"
#include "home/lobby/lobby_helpers.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

// The panel of targets.

void DungeonPointPanel::Awake() {
  // Slots are numbered from 1 in the layout: index 0 is e_box_Item1. A slot the layout lacks keeps
  // a null tran, and the lookups by tile type pass over it.
  for (size_t i = 0; i < targetItems.size(); ++i) {
    TargetItem& item = targetItems[i];
    item.tran = Find(fmt::format("e_box_Item{}", i + 1));
    if (!item.tran) continue;
    if (const Ref<Node> icon = item.tran->Find("e_icon")) item.icon = icon->Get<Image>();
    item.num = item.tran->Find("e_CountText");
    item.complete = item.tran->Find("e_Tick");
    item.effect = item.tran->Find("e_Effect");
  }
}

void DungeonPointPanel::TargetItem::SetData(int type, int count) {
  tileType = type;
  if (icon) {
    // A type without a sprite leaves the picture as it was.
    if (SpritePtr face = SkinDataModel::Instance().GetTileSprite(type)) icon->SetSprite(std::move(face));
  }
  if (num) {
    if (const auto text = num->Get<LocalizeTextMeshProUGUI>()) text->SetText("x" + CommonUtils::FormatNumber(count));
  }
  // The number and the tick take turns: a count of 3 shows "x3", a count of 0 shows the tick
  // alone.
  Show(num, count > 0);
  Show(complete, count < 1);
}

void DungeonPointPanel::TargetItem::PlayEffect() {
  if (!effect) return;
  // Switching off first makes an effect that is still showing start over.
  effect->SetActive(false);
  effect->SetActive(true);
}

void DungeonPointPanel::SetData(const OrderedMap<int, int>& countsByFace) {
  // A level without three targets plays on without the panel.
  if (countsByFace.size() != targetItems.size()) return OwnNode().SetActive(false);
  size_t i = 0;
  for (const auto& [type, count] : countsByFace) targetItems[i++].SetData(type, count);
  OwnNode().SetActive(true);
}

const DungeonPointPanel::TargetItem* DungeonPointPanel::GetTileTargetItem(int tileType) const {
  // The tran check matters because a missing slot is still given a tile type by SetData and would
  // otherwise match.
  for (const TargetItem& item : targetItems) {
    if (item.tran && item.tileType == tileType) return &item;
  }
  return nullptr;
}

Ref<Node> DungeonPointPanel::GetTargetIcon(int tileType) const {
  const TargetItem* item = GetTileTargetItem(tileType);
  return item && item->icon ? item->icon->GetNode() : nullptr;
}

void DungeonPointPanel::PlayTargetEffect(int tileType) {
  for (TargetItem& item : targetItems) {
    if (item.tran && item.tileType == tileType) return item.PlayEffect();
  }
}

// The flying face.

Ref<Image> DungeonFlyingTile::Icon() const {
  const Ref<Node> icon = Find("Root/e_Icon");
  return icon ? icon->Get<Image>() : nullptr;
}

void DungeonFlyingTile::ResetShowType() {
  for (const char* path : {"Root/e_Icon", "Root/e_Bao", "Root/e_Tuo1", "Root/e_Tuo2"}) Show(Find(path), false);
}

void DungeonFlyingTile::SetData(DungeonTargetResult countResult, bool last, int type) {
  // Everything is hidden here, so nothing is seen until SetShowType or PlayBao follows.
  ResetShowType();
  result = countResult;
  isLast = last;
  tileType = type;
}

// Flying shows the icon with e_Tuo1, Unlocking shows e_Tuo2 alone. The burst e_Bao is left as it
// is, so it can play across a change of type.
void DungeonFlyingTile::SetShowType(ShowType type) {
  Show(Find("Root/e_Icon"), type == ShowType::Flying);
  Show(Find("Root/e_Tuo1"), type == ShowType::Flying);
  Show(Find("Root/e_Tuo2"), type == ShowType::Unlocking);
}

void DungeonFlyingTile::PlayBao() {
  const Ref<Node> burst = Find("Root/e_Bao");
  Show(burst, false);
  Show(burst, true);
}

// The entry.

Ref<Component> DungeonButtonController::CreateHomeUI(Dungeon dungeon, Node* parent) {
  ActivityDungeonManager& manager = ActivityDungeonManager::Of(dungeon);
  const std::string layout = manager.HomeButton();
  const bool shown = manager.IsShowEntrance();
  return dungeon == Dungeon::Flower ? Create<FlowerDungeonButtonController>(parent, layout, shown)
                                    : Create<ParisDungeonButtonController>(parent, layout, shown);
}

void DungeonButtonController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::FlowerDungeon;
  // Starts hidden; UpdateUI shows the entry once the manager allows it.
  SetActive(false);
}

void DungeonButtonController::UpdateUI() {
  SetActive(Manager().IsShowEntrance());
  // A hidden entry starts no ticking. The next UpdateUI that shows it does.
  if (OwnNode().ActiveSelf()) StartTicking();
}

bool DungeonButtonController::OnSecond() {
  ActivityDungeonManager& manager = Manager();
  SetActive(manager.IsShowEntrance());
  if (!OwnNode().ActiveSelf()) return false;
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime",
                 manager.IsActivityInReward() ? LocalizationManager::Instance().GetLocalizedString("UI_bp_end")
                                              : manager.GetActivityLeftTimeString());
  return true;
}

void DungeonButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  ActivityDungeonManager& manager = Manager();
  if (!manager.IsShowEntrance()) return;
  // While the dungeon is open, the join window comes up until it has been seen once, and from then
  // on the map. The number passed becomes that window's showType.
  if (manager.IsOpen()) {
    if (manager.StorageDungeon().IsOpenActivityJoinUI()) {
      manager.Windows().OpenWindow(manager.Layout("UIFlowerDungeonMap"), false, {});
    } else {
      manager.Windows().OpenWindow(manager.Layout("UITileFlowerDungeon"), false, {1});
    }
  } else if (manager.IsPreviewOpen()) {
    manager.Windows().OpenWindow(manager.Layout("UITileFlowerDungeon"), false, {0});
  }
  manager.BITileDungeonIcon();
}

void RegisterDungeonViews() {
  RegisterComponents<DungeonPointPanel, DungeonFlyingTile>();
  // Both entries are instances of one template, so each is registered under a name of its own.
  RegisterComponent<FlowerDungeonButtonController>("FlowerDungeonButtonController");
  RegisterComponent<ParisDungeonButtonController>("ParisDungeonButtonController");
}

}  // namespace velmora
