/*
 * Keeps the state of a running screw level: which hole holds which screw, which obstacles hang on
 * a screw, which boxes are open, and how the camera frames the board. Init takes the scene's nodes
 * and the level's limits and frames the view; Place then links screws to holes, and the queries
 * read the result from the shared lists. Holes are turned into plain ScrewRules values where a
 * choice of hole is made, so the rules never see the views. Holes, boxes and panels are owned
 * through unique pointers, and the lists hold bare pointers to them. Changes of hole, game state
 * and item play go out as events.
 */
#include "modes/screw/core/level/screw_match_data.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "framework/events/game_events.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/windows/ui_root.h"

namespace velmora::ScrewScripts {

void SendScrewEvent(std::string_view name, int integer, bool boolean) {
  Game::EventManager::Instance().ScrewMatchGameDispatcher().DispatchEvent(
      name, Game::EventData{.Integer = integer, .Boolean = boolean});
}

// Holes

void ScrewHoleItemData::Init(HoleItemBase* view, EScrewShape allowed, EScrewHoleBelongType kind) {
  holdScrewHoldItem = view;
  allowPlaceScrewHoleType = allowed;
  screwHoleBelongType = kind;
  // Set straight on the field, so setting up a hole sends no HoleChange, as SetPlaceScrew would.
  curPlaceScrew = nullptr;
}

// Null frees the hole. The event goes out after the field is set, so a listener reads the new
// state, but it does not say which hole changed.
void ScrewHoleItemData::SetPlaceScrew(ScrewItemData* screw) {
  curPlaceScrew = screw;
  SendScrewEvent(ScrewMatchEventConst::HoleChange);
}

// The list is gathered at this moment: a collider added under the node later is not switched by
// SetActive until Take runs again.
void PieceColliders::Take(Node& node) { _colliders = node.GetAllInChildren<Collider2D>(); }

void PieceColliders::SetActive(bool active) const {
  for (const Ref<Collider2D>& collider : _colliders)
    if (collider) collider->SetEnabled(active);
}

ScrewRules::Hole ScrewHoleItemData::AsRulesHole() const {
  // tempPlace makes a hole count as taken even with no screw linked to it, so the rules won't
  // offer it to another. A shape is passed on for box holes alone; a buffer hole keeps the
  // default.
  ScrewRules::Hole hole{.taken = curPlaceScrew || tempPlace};
  if (screwHoleBelongType == EScrewHoleBelongType::ScrewBoxHole) hole.shape = static_cast<int>(allowPlaceScrewHoleType);
  return hole;
}

// Screws

ScrewItemData::ScrewItemData(ScrewItem* view, ScrewData data, EScrewPlaceType placeType)
    : holdScrewItem(view), screwData(std::move(data)), screwPlaceType(placeType) {
  Node& node = view->OwnNode();
  // The body's circle gives the click trigger and also the radius that FindTheTopSceneObject
  // searches with. Without it both keep their defaults.
  if (const Ref<Node> body = node.Child("ScrewBody")) {
    if (const Ref<CircleCollider2D> circle = body->Get<CircleCollider2D>()) {
      clickTrigger = circle.Get();
      triggerRadius = circle->Radius();
    }
  }
  collider2Ds.Take(node);
  node.SetTag(ScrewMatchConst::Tag_ScrewItem);
  // Each kind from the level data is listed once, with no play object yet; AddAdditionalPlay fills
  // it in later. Until then the readers of the list must expect a null play, and they skip it.
  for (const EAdditionalPlayType kind : screwData.holdAdditionalPlayTypes) {
    if (std::ranges::none_of(additionalPlayList, [&](const auto& entry) { return entry.first == kind; }))
      additionalPlayList.emplace_back(kind, nullptr);
  }
}

// Puts the screw into the hole without testing whether that hole is free, so the caller must have
// chosen one that is. The hole the screw came from is not emptied here. The colliders go off
// because a placed screw takes no more part in touches or in covering others. The result is always
// true.
bool ScrewItemData::Place(ScrewHoleItemData& hole) {
  hole.SetPlaceScrew(this);
  if (hole.ScrewHoleBelongType() == EScrewHoleBelongType::EmptyHole) screwPlaceType = EScrewPlaceType::EmptyHole;
  if (hole.ScrewHoleBelongType() == EScrewHoleBelongType::ScrewBoxHole) screwPlaceType = EScrewPlaceType::ScrewBoxHole;
  SetColliderActive(false);
  return true;
}

// A kind already listed has its play replaced where it stands, so no kind is listed twice; the
// constructor's null entries are filled this way.
void ScrewItemData::AddAdditionalPlay(EAdditionalPlayType kind, std::shared_ptr<AdditionalPlayBase> play) {
  const auto entry = std::ranges::find_if(additionalPlayList, [&](const auto& e) { return e.first == kind; });
  if (entry != additionalPlayList.end()) {
    entry->second = std::move(play);
  } else {
    additionalPlayList.emplace_back(kind, std::move(play));
  }
}

void ScrewItemData::RemoveAdditionPlay(EAdditionalPlayType kind) {
  std::erase_if(additionalPlayList, [&](const auto& e) { return e.first == kind; });
}

void ScrewItemData::ClearAdditionalPlayList() { additionalPlayList.clear(); }

// Swaps obstacles between two screws tied by a swap rope, in one call on each. Say screws 4 and 9:
// the call on 4 finds nothing stored under 4, stores `list` (9's obstacles) under 9 and its own
// under 4, then takes `list`. The call on 9 finds its entry, takes what is stored under 4 and
// removes both entries; its own `list` argument is not read. The calls must come in pairs, as the
// entries stay in the factory until the second.
void ScrewItemData::SetAdditionalPlayList(
    const std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>& list) {
  using AddPlayList = ScrewMatchGameManagerFactory::AddPlayList;
  ScrewMatchGameManagerFactory& factory = ScrewMatchGameManagerFactory::Instance();
  const int self = screwData.id;
  const int partner = screwData.connectScrewId_SwapRope;
  // Replaces this screw's plays with those in `from`, pointing each at this screw's view. Plays
  // that are null or have no HasGo stay behind. Swap ropes are not exchanged: the one in `from` is
  // dropped and the screw's own goes back in at the end.
  const auto takeOver = [&](const AddPlayList& from, std::shared_ptr<AdditionalPlayBase> ownSwapRope) {
    additionalPlayList.clear();
    for (const auto& [kind, play] : from) {
      if (!play || !play->HasGo()) continue;
      if (kind != EAdditionalPlayType::SwapRope) play->SetScrewItem(holdScrewItem);
      additionalPlayList.emplace_back(kind, play);
    }
    std::erase_if(additionalPlayList, [](const auto& e) { return e.first == EAdditionalPlayType::SwapRope; });
    if (ownSwapRope) additionalPlayList.emplace_back(EAdditionalPlayType::SwapRope, std::move(ownSwapRope));
  };
  const auto ownSwapRope = [](const auto& plays) -> std::shared_ptr<AdditionalPlayBase> {
    for (const auto& [kind, play] : plays)
      if (kind == EAdditionalPlayType::SwapRope) return play;
    return nullptr;
  };
  if (const AddPlayList* stored = factory.GetAddPlayById(self)) {
    // The second half: the partner's former obstacles, as kept by the first.
    const std::shared_ptr<AdditionalPlayBase> swapRope = ownSwapRope(*stored);
    const AddPlayList* partners = factory.GetAddPlayById(partner);
    takeOver(partners ? *partners : AddPlayList{}, swapRope);
    // Both entries are removed only after takeOver has read them; leaving them would make the next
    // swap of this pair start as a second half.
    factory.RemoveDicById(self);
    factory.RemoveDicById(partner);
    return;
  }
  factory.SetAddPlayListById(partner, list);
  // The screw's own plays are copied out before takeOver clears the list; without the copy the
  // partner's call would have nothing to take.
  AddPlayList mine;
  for (const auto& [kind, play] : additionalPlayList) mine.emplace(kind, play);
  factory.SetAddPlayListById(self, mine);
  takeOver(list, ownSwapRope(additionalPlayList));
}

// Null means either that the kind is not listed or that it is listed with no play made yet.
AdditionalPlayBase* ScrewItemData::GetAdditionPlay(EAdditionalPlayType kind) const {
  const auto entry = std::ranges::find_if(additionalPlayList, [&](const auto& e) { return e.first == kind; });
  return entry == additionalPlayList.end() ? nullptr : entry->second.get();
}

// A kind with no play, or one named in excludeType, does not hold the screw back, so a screw with
// no obstacles gives true.
bool ScrewItemData::IsAllAdditionalPlayUnlock(const std::vector<EAdditionalPlayType>& excludeType) const {
  for (const auto& [kind, play] : additionalPlayList) {
    if (!play || std::ranges::find(excludeType, kind) != excludeType.end()) continue;
    if (!play->IsUnlock()) return false;
  }
  return true;
}

// Takes a snapshot of the obstacles as plain values for ScrewRules. An obstacle the screw lacks
// leaves its fields at their defaults, so ice and switch carry a flag of their own beside their
// value. A lock that is already open may still be listed; it then reads as not locked.
ScrewRules::Obstacles ScrewItemData::Obstacles() const {
  ScrewRules::Obstacles obstacles;
  if (const auto* ice = GetAdditionPlay<AdditionalPlayFreeze>(EAdditionalPlayType::Ice)) {
    obstacles.ice = true;
    obstacles.iceCracks = ice->CurStep();
  }
  if (const AdditionalPlayBase* toggle = GetAdditionPlay(EAdditionalPlayType::Switch)) {
    obstacles.switched = true;
    obstacles.switchOpen = toggle->IsUnlock();
  }
  if (const auto* bomb = GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb)) obstacles.bomb = bomb->Step();
  if (const AdditionalPlayBase* lock = GetAdditionPlay(EAdditionalPlayType::Lock)) obstacles.locked = !lock->IsUnlock();
  if (const auto* chain = GetAdditionPlay<AdditionalPlayChainLock>(EAdditionalPlayType::ChainLock))
    obstacles.chainLinks = static_cast<int>(chain->LockChainGos().size());
  return obstacles;
}

void ScrewItemData::HandleAllAdditonalPlay() {
  // The loop runs over a copy, whose shared pointers keep the plays alive, so a play may take
  // itself off the list during UnlockOnce without breaking the loop.
  for (const auto& [kind, play] : std::vector(additionalPlayList)) {
    if (!play) continue;
    // A swap rope steps wherever its screw is. Other obstacles step only while the screw is still
    // on a panel and is itself the top object; here an empty search result counts as not on top,
    // unlike in IsUncovered.
    if (kind != EAdditionalPlayType::SwapRope) {
      if (screwPlaceType != EScrewPlaceType::Panel) continue;
      if (FindTheTopSceneObject().Get() != &holdScrewItem->OwnNode()) continue;
    }
    play->UnlockOnce(false);
  }
}

void ScrewItemData::UnlockCompleteAllAdditianalPlay(bool force) {
  for (const auto& [kind, play] : std::vector(additionalPlayList))
    if (play) play->UnlockComplete(force);
}

namespace {

// What a collider belongs to, for ordering by height. `known` stays false for a collider that is
// part of neither a screw nor a panel.
struct Owner {
  int layer = INT_MIN;
  bool screw = false;
  bool known = false;
  const Node* node = nullptr;
};

// The view is looked for on the collider's parent, so a touch area must be a direct child of the
// screw's or panel's node to be recognised. A view that has no data yet counts as unknown.
Owner OwnerOf(const Collider2D& collider) {
  const Ref<Node> parent = collider.OwnNode().Parent();
  if (!parent) return {};
  if (const Ref<ScrewItem> screw = parent->Get<ScrewItem>(); screw && screw->Data())
    return {screw->Data()->GetScrewData().layerIndex, true, true, parent.Get()};
  if (const Ref<PanelItem> panel = parent->Get<PanelItem>(); panel && panel->Data())
    return {panel->Data()->GetPanelData().layerIndex, false, true, parent.Get()};
  return {};
}

}  // namespace

// Finds what lies on top within the screw's trigger radius. The result is the screw's own node
// when the screw wins, the touch area's node when something else does, and null when nothing is
// hit. Each call searches physics again and overwrites allCollidersCache.
Ref<Node> ScrewItemData::FindTheTopSceneObject() {
  const Vec3 position = holdScrewItem->OwnNode().Position();
  const uint32_t mask = SceneObjectExtension::LayerMask(
      {ScrewMatchConst::SortingLayer_ScrewTrigger, ScrewMatchConst::SortingLayer_HammerTrigger});
  allCollidersCache = Physics2D::OverlapCircleAll(Vec2(position.x, position.y), triggerRadius, mask);
  const Node* self = &holdScrewItem->OwnNode();
  // Puts the topmost first: known owners before unknown, then the higher layer, then screws before
  // panels, then this screw before other screws. So for a screw in layer 2, a panel in layer 3
  // covers it, while a panel in layer 2 does not. Equal entries must compare false both ways, or
  // the sort's result is undefined.
  std::ranges::stable_sort(allCollidersCache, [&](const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
    const Owner x = OwnerOf(*a);
    const Owner y = OwnerOf(*b);
    if (x.known != y.known) return x.known;
    if (!x.known) return false;
    if (x.layer != y.layer) return x.layer > y.layer;
    if (x.screw != y.screw) return x.screw;
    if (x.screw) return x.node == self && y.node != self;
    return false;
  });
  if (allCollidersCache.empty()) return nullptr;
  const Ref<Collider2D>& top = allCollidersCache.front();
  if (top->OwnNode().Parent().Get() == self) return Ref<Node>(&holdScrewItem->OwnNode());
  return Ref<Node>(&top->OwnNode());
}

bool ScrewItemData::IsUncovered() {
  const Ref<Node> top = FindTheTopSceneObject();
  // Nothing within the radius means nothing covers the screw.
  return !top || top.Get() == &holdScrewItem->OwnNode();
}

// Panels

void PanelItemData::Init(PanelItem* view, PanelData data) {
  holdPanelItem = view;
  panelData = std::move(data);
  Node& node = view->OwnNode();
  node.SetTag(ScrewMatchConst::Tag_PanelItem);
  bodyTrans = node.Find("Body");
  shadowTrans = node.Find("Shadow");
  // The outline: on the panel's body, and as a touch area on its "Body".
  for (const Ref<Node>& holder : {Ref<Node>(&node), bodyTrans}) {
    if (!holder) continue;
    const Ref<PolygonCollider2D> polygon = holder->Get<PolygonCollider2D>();
    if (!polygon) continue;
    polygon->SetPathCount(static_cast<int>(panelData.colliderPoints.size()));
    // Paths are numbered by their order in the map, not by key: keys 0, 2 and 5 become paths 0, 1
    // and 2. An entry with no points keeps its number, but no path is set for it.
    int index = 0;
    for (const auto& [key, points] : panelData.colliderPoints) {
      if (!points.empty()) {
        Contour contour;
        for (const SimpleVector2& point : points) contour.push_back(Vec2(point.x, point.y));
        polygon->SetPath(index, std::move(contour));
      }
      ++index;
    }
  }
  collider2Ds.Take(node);
}

// Boxes

void ScrewBoxItemData::Init(ScrewBoxItem* view, int color, std::vector<ScrewHoleItemData*> holes) {
  holdScrewBoxItem = view;
  colorType = color;
  screwHoles = std::move(holes);
  // A new box counts as standing still; false here would make HasMovingScrewBox true and hold
  // CanMove back.
  MoveAniComplete = true;
}

// A hole counts from the moment a screw is linked to it, even if that screw is still on its way;
// CanMove is the test that waits for it. A box with no holes counts as full.
bool ScrewBoxItemData::IsFull() const {
  return std::ranges::all_of(screwHoles, [](const ScrewHoleItemData* hole) { return hole->HasPlaceScrew(); });
}

ScrewHoleItemData* ScrewBoxItemData::FindCanPlaceScrewHole(const ScrewItemData& screw) const {
  std::vector<ScrewRules::Hole> holes;
  for (const ScrewHoleItemData* hole : screwHoles) holes.push_back(hole->AsRulesHole());
  const ScrewData& data = screw.GetScrewData();
  // `holes` was filled in the order of screwHoles, so the index that comes back fits both lists. A
  // negative one means that no hole of this box takes the screw.
  const int found = ScrewRules::BoxHoleFor(colorType, holes, data.colorType, static_cast<int>(data.screwShape));
  return found < 0 ? nullptr : screwHoles[found];
}

bool ScrewBoxItemData::CanMove() const {
  if (!MoveAniComplete) return false;
  return std::ranges::all_of(screwHoles, [](const ScrewHoleItemData* hole) {
    // The order of the two tests matters: an empty hole has no screw to ask. A screw still heading
    // for a box hole keeps the box in place, so it can't leave before its last screw lands.
    return hole->HasPlaceScrew() && hole->CurPlaceScrew()->movingToScrewHoleType != EScrewHoleBelongType::ScrewBoxHole;
  });
}

// The state

ScrewMatchDataBase::~ScrewMatchDataBase() = default;

bool ScrewMatchDataBase::HasItemPlayType(EItemPlayType type) const {
  // curItemPlayType holds several types at once as bits: with the value 5, a type of 4 is found
  // and a type of 2 is not.
  return (curItemPlayType & static_cast<int>(type)) != 0;
}

bool ScrewMatchDataBase::UseItemCountLimit(int itemId) const {
  // Only the extra hole has a limit; for other items INT_MAX stands for none.
  const int limit = itemId == ScrewBooster::kAddEmptyHole ? ScrewMatchConst::AddEmptyHoleCountLimit : INT_MAX;
  return GetUseItemCount(itemId) >= limit;
}

int ScrewMatchDataBase::GetUseItemCount(int itemId) const {
  const auto count = itemUseCountDict.find(itemId);
  return count == itemUseCountDict.end() ? 0 : count->second;
}

bool ScrewMatchDataBase::ItemEnable(int itemId) const {
  const auto enable = itemEnableDict.find(itemId);
  // An id that is not in the map is disabled, whereas its use count reads as 0. After Dispose
  // every item is therefore disabled until Init runs again.
  return enable != itemEnableDict.end() && enable->second;
}

ScrewHoleItemData* ScrewMatchDataBase::FindCanPlaceScrewHoleInScrewBox(const ScrewItemData& screw) const {
  // The order of the index list is the priority: the first open box with a fitting hole wins.
  // Indices outside screwBoxes are skipped, and the search goes on.
  for (const int index : curCanPlaceScrewBoxIndexList) {
    if (index < 0 || index >= static_cast<int>(screwBoxes.size())) continue;
    if (ScrewHoleItemData* hole = screwBoxes[index]->FindCanPlaceScrewHole(screw)) return hole;
  }
  return nullptr;
}

ScrewHoleItemData* ScrewMatchDataBase::FindCanPlaceScrewHoleInEmptyHole(const ScrewItemData& screw) const {
  std::vector<ScrewRules::Hole> buffer;
  for (const ScrewHoleItemData* hole : emptyHoles) buffer.push_back(hole->AsRulesHole());
  // The index counts in the order of emptyHoles, as the buffer was filled from it.
  const int found = ScrewRules::BufferHoleFor(buffer);
  return found < 0 ? nullptr : emptyHoles[found];
}

int ScrewMatchDataBase::FindEmptyHoleScrewCount() const {
  return static_cast<int>(std::ranges::count_if(emptyHoles, [](const auto* hole) { return hole->HasPlaceScrew(); }));
}

bool ScrewMatchDataBase::HasMovingScrewBox() const {
  return std::ranges::any_of(screwBoxes, [](const auto* box) { return !box->MoveAniComplete; });
}

bool ScrewMatchDataBase::HasMovingScrew() const {
  return std::ranges::any_of(
      screws, [](const auto& entry) { return entry.second->movingToScrewHoleType != EScrewHoleBelongType::None; });
}

std::vector<int> ScrewMatchDataBase::FindCanMoveScrewBoxIndexList() const {
  std::vector<int> indices;
  for (const int index : curCanPlaceScrewBoxIndexList) {
    // Stops at the first box that is not ready instead of skipping it, so boxes leave in order:
    // with 2 and 3 open and only 3 ready, the list is empty.
    if (index < 0 || index >= static_cast<int>(screwBoxes.size()) || !screwBoxes[index]->CanMove()) break;
    indices.push_back(index);
  }
  return indices;
}

bool ScrewMatchDataBase::IsLastCanPlaceScrewBox() const {
  // Looks at the first open box only. With 5 boxes it is true when that is box 4, and false when
  // boxes 3 and 4 are both open.
  return !curCanPlaceScrewBoxIndexList.empty() &&
         static_cast<int>(screwBoxes.size()) == curCanPlaceScrewBoxIndexList.front() + 1;
}

bool ScrewMatchDataBase::HasOnPanelScrew() const {
  return std::ranges::any_of(
      screws, [](const auto& entry) { return entry.second->ScrewPlaceType() == EScrewPlaceType::Panel; });
}

bool ScrewMatchDataBase::IsResultDecided() const {
  if (curGameState == EGameState::Win || curGameState == EGameState::Fail) return true;
  // With every screw in a box the result is settled even before the state turns to Win. The empty
  // test is needed because all_of is true for no screws, which would settle a level that has none
  // yet.
  return !screws.empty() && std::ranges::all_of(screws, [](const auto& entry) {
    return entry.second->ScrewPlaceType() == EScrewPlaceType::ScrewBoxHole;
  });
}

int ScrewMatchDataBase::FindFinishScrewCount() const {
  return static_cast<int>(std::ranges::count_if(
      screws, [](const auto& entry) { return entry.second->ScrewPlaceType() == EScrewPlaceType::ScrewBoxHole; }));
}

int ScrewMatchDataBase::GetReviveCount(EGameFailReason reason) const {
  const auto count = failReason2ReviveCount.find(reason);
  return count == failReason2ReviveCount.end() ? 0 : count->second;
}

std::string ScrewMatchDataBase::GetEmptyHoleScrewCountWhenfinishScrewBoxStr() const {
  std::string text;
  // Each count is followed by a comma, the last one too: 2, 0 and 3 give "2,0,3,".
  for (const int count : emptyHoleScrewCountWhenfinishScrewBox) text += fmt::format("{},", count);
  return text;
}

// The three makers keep each object behind its own pointer, so its address stays good as the store
// grows. They only create: the caller must add the object to emptyHoles, screwBoxes or panels for
// the queries to see it.
ScrewHoleItemData& ScrewMatchDataBase::NewHole() { return *_holes.emplace_back(std::make_unique<ScrewHoleItemData>()); }
ScrewBoxItemData& ScrewMatchDataBase::NewBox() { return *_boxes.emplace_back(std::make_unique<ScrewBoxItemData>()); }
PanelItemData& ScrewMatchDataBase::NewPanel() { return *_panels.emplace_back(std::make_unique<PanelItemData>()); }

void ScrewMatchDataBase::Dispose() {
  // The time scale is global, so a changed one would outlast the level.
  Time::SetTimeScale(1);
  for (auto& [id, screw] : screws)
    if (screw->HoldScrewItem()) screw->HoldScrewItem()->Release();
  for (ScrewBoxItemData* box : screwBoxes)
    if (box->HoldScrewBoxItem()) box->HoldScrewBoxItem()->Release();
  // Those that fell or broke have let go of theirs already; the rest stay in the scene until the frame ends.
  for (PanelItemData* panel : panels)
    if (panel->HoldPanelItem()) panel->HoldPanelItem()->Release();
  // The views had to be released first, as these lists are the way to them. Clearing drops the
  // pointers to holes, boxes and panels; the objects themselves stay in _holes, _boxes and
  // _panels.
  panels.clear();
  screws.clear();
  emptyHoles.clear();
  screwBoxes.clear();
  curCanPlaceScrewBoxIndexList.clear();
  itemEnableDict.clear();
  itemUseCountDict.clear();
  initFinish = false;
  beginTimer = false;
}

float ScrewMatchConst::HudScale() {
  if (!UIRoot::HasInstance()) return 1;
  const float unit = UIRoot::Instance().GetScreenCanvasScale().y;
  const float designUnit = Screen::Size().y / static_cast<float>(Screen::kDesignHeight);
  // Shrinks the HUD where the canvas draws a unit larger than the design would, and never enlarges
  // it. With a design unit of 1 pixel, a canvas scale of 1.25 gives 0.8, and one of 0.9 gives 1.
  return unit > 0 ? std::min(1.0f, designUnit / unit) : 1.0f;
}

// The inputs of a fit that can change while a level runs. With no UIRoot the scale is 0, so a
// UIRoot that appears later also counts as a change.
ScrewMatchConst::FitBasis ScrewMatchConst::FitBasis::Now() {
  return {.screen = Screen::Size(),
          .canvasScale = UIRoot::HasInstance() ? UIRoot::Instance().GetScreenCanvasScale() : Vec2(0)};
}

float ScrewMatchConst::HudFootUnits() {
  const bool banner = AdSubSystem::HasInstance() && AdSubSystem::Instance().CanPlayBannderForSM("");
  return banner ? ClientUtils::GetAdaptiveBannerHeight() : BannerlessFootUnits;
}

// Shows on any screen what a 768 x 1366 screen with no banner shows between the HUD's title row and booster bar, as
// large as fits there and centred in it: a narrow screen sees the full width, a wide one the full height between the
// bars. The bar stands on the HUD's foot, above the banner's room. The band's top moves down by extraTopUnits more for
// what the HUD shows under its title row. A board whose panels reach farther across than the design's width, rims and
// shadows too, is shown whole. On a screen wider than the design's, where the band's height is what limits the view,
// the band ends at the board's foot, its rims and shadows too, rather than at the design's foot: a board that stops
// short of it is drawn larger, with no sky of its own beneath it.
void FitGameCamera(Camera& camera, float extraTopUnits, float boardHalfWidth, float boardFoot) {
  constexpr float kRimShadowAndAir = 0.25f;
  const Vec2 screen = glm::max(Screen::Size(), Vec2(1));
  const float unit = (UIRoot::HasInstance() ? UIRoot::Instance().GetScreenCanvasScale().y
                                            : screen.x / static_cast<float>(Screen::kDesignWidth)) *
                     ScrewMatchConst::HudScale();
  // World units for one design unit, since an orthographic size is half the view's height. If the
  // size were 6.83 and the design 768 x 1366, this would be 0.01 and the shown width 7.68; a board
  // reaching 4 to each side needs 2 * (4 + 0.25) = 8.5 and widens the view.
  const float designUnit = 2 * ScrewMatchConst::GameCameraSize / static_cast<float>(Screen::kDesignHeight);
  const float shownWidth = designUnit * static_cast<float>(Screen::kDesignWidth);
  const float boardWidth = 2 * (boardHalfWidth + kRimShadowAndAir);
  // A board that just fits keeps the design's size.
  const float designWidth = boardWidth > shownWidth + 0.01f ? boardWidth : shownWidth;
  const float designTop = ScrewMatchConst::GameCameraSize - designUnit * ScrewMatchConst::HudTopUnits;
  // Compares the two aspect ratios by cross-multiplying; the half keeps rounding from making a
  // screen of the design's own shape wide.
  const bool wide =
      screen.x * static_cast<float>(Screen::kDesignHeight) > screen.y * static_cast<float>(Screen::kDesignWidth) + 0.5f;
  // The larger value is the higher foot, so a board can raise the band's end but not lower it.
  // Minus infinity drops out of the max, which leaves the design's foot on narrow screens and for
  // a board whose foot is not finite.
  const float designBottom =
      std::max(-ScrewMatchConst::GameCameraSize +
                   designUnit * (ScrewMatchConst::HudBottomUnits + ScrewMatchConst::BannerlessFootUnits),
               wide && std::isfinite(boardFoot) ? boardFoot - kRimShadowAndAir : -kInfinity);
  const Rect safe = Screen::SafeArea();
  // The foot is not drawn smaller with the bars: it is the interface's own room.
  const float canvasUnit = unit / ScrewMatchConst::HudScale();
  const float top = (ScrewMatchConst::HudTopUnits + extraTopUnits) * unit + (screen.y - safe.YMax());
  const float bottom = ScrewMatchConst::HudBottomUnits * unit + ScrewMatchConst::HudFootUnits() * canvasUnit + safe.y;
  // At least one pixel, as the next line divides by it.
  const float band = std::max(screen.y - top - bottom, 1.0f);
  // World units per pixel; the larger need wins, so both width and height fit. A width of 7.68
  // over 768 pixels asks for 0.01, a height of 12 over 1000 pixels for 0.012, and 0.012 is used.
  const float perPixel = std::max(designWidth / screen.x, (designTop - designBottom) / band);
  camera.SetOrthographicSize(perPixel * screen.y / 2);
  // The band's middle, counted down from the screen's top, shows the middle of the design's band.
  const float middle = (top + screen.y - bottom) / 2;
  // On a screen 1000 high with bars of 200 above and 100 below, the middle is at 550, 50 pixels
  // under the screen's centre. The camera rises by that much in world units, which moves the board
  // down into the band.
  const Vec3 at = camera.OwnNode().LocalPosition();
  camera.OwnNode().SetLocalPosition(
      Vec3(at.x, (designTop + designBottom) / 2 + perPixel * (middle - screen.y / 2), at.z));
}

float NoticeUnits(const TableLevelConfig& config) {
  const bool groupB =
      ABTestManager_Screw::LevelGroup() == static_cast<int>(ABTestManager_Screw::LevelABTestGroup::GroupB);
  const int limit = groupB ? config.Limit_time_GroupB : config.Limit_time;
  const int difficulty = groupB ? config.difficultyLevel_GroupB : config.difficultyLevel;
  // A teaching level's notice lies under the title row, and under the hard-level badge or the timer as well.
  const bool teaching = config.Level_teach == 1 && config.AdditionalPlayId > 0;
  const bool underTitle = limit != 0 || difficulty == static_cast<int>(EGameDifficulty::Difficult);
  // The badge's room is added only on a teaching level; any other gets 0, even if it is timed or
  // hard.
  return teaching ? ScrewMatchConst::TeachNoticeUnits + (underTitle ? ScrewMatchConst::HardBadgeUnits : 0) : 0;
}

void ScrewMatchData::Init(Node& gameScene, StorageScrewMatch* storage, const TableLevelConfig& config) {
  storageScrewMatch = storage;
  failCount = 0;
  CollectScrewNum = 0;
  levelConfig = config;
  root = gameScene.Find("Root");
  screwBoxRoot = gameScene.Find("Root/ScrewBoxRoot");
  emptyHoleRoot = gameScene.Find("Root/EmptyHoleRoot");
  // Both positions must be read before FitView, which moves the box row; RefitView compares with
  // this one to tell whether the row has come in.
  if (screwBoxRoot) ScrewBoxRootInitPos = screwBoxRoot->Position();
  if (emptyHoleRoot) EmptyHoleRootInitPos = emptyHoleRoot->Position();
  if (const Ref<Node> cameraNode = gameScene.Find(ScrewMatchConst::Name_GameCamera)) {
    gameCamera = cameraNode->Get<Camera>();
  }
  const bool groupB =
      ABTestManager_Screw::LevelGroup() == static_cast<int>(ABTestManager_Screw::LevelABTestGroup::GroupB);
  const int limit = groupB ? config.Limit_time_GroupB : config.Limit_time;
  const int difficulty = groupB ? config.difficultyLevel_GroupB : config.difficultyLevel;
  noticeUnits = NoticeUnits(config);
  // No board is known yet, so a half width of 0 and an endless foot leave the framing to the
  // design. noticeUnits must be set by now, because FitView passes it on.
  FitView(0, -kInfinity);
  curGameMode = limit != 0 ? EGameMode::TimeLimit : EGameMode::Normal;
  remainTime = static_cast<float>(limit);
  curGameDifficulty = static_cast<EGameDifficulty>(difficulty);
  // Mode, time and difficulty are set before the event goes out. The item tables and levelId
  // follow it, so a listener that runs at once must not count on those.
  SetGameState(EGameState::Perpare);
  for (const int id : {ScrewBooster::kAddEmptyHole, ScrewBooster::kHammer, ScrewBooster::kAddCanPlaceScrewBox}) {
    itemUseCountDict[id] = 0;
    itemEnableDict[id] = true;
  }
  initFinish = true;
  beginTimer = false;
  levelId = currentLevel ? currentLevel() : 0;
  isFirstRevive = true;
}

void ScrewMatchData::FitView(float boardHalfWidth, float boardFoot) {
  // The inputs are kept so that ScreenResized can tell when this fit is out of date and RefitView
  // can repeat it for the same board.
  fittedTo = ScrewMatchConst::FitBasis::Now();
  fittedBoardHalfWidth = boardHalfWidth;
  fittedBoardFoot = boardFoot;
  if (gameCamera) {
    gameCamera->SetOrthographicSize(ScrewMatchConst::GameCameraSize);
    FitGameCamera(*gameCamera, noticeUnits, boardHalfWidth, boardFoot);
    ShowBackdrop(*gameCamera, levelConfig.Bg);
    // Measured after FitGameCamera, as the slot distance depends on the final view. With half a
    // view of 4 and half a box of 1.5 it is 4 + 1.5 + 0.75 = 6.25. Without a camera the old
    // distance stays.
    const Vec3 left = CTUtils::Viewport2World(Vec3(0, 0, 0), gameCamera.Get());
    const Vec3 right = CTUtils::Viewport2World(Vec3(1, 0, 0), gameCamera.Get());
    // A queued box waits wholly beyond the view's left edge, and a box that leaves goes wholly beyond the right:
    // the slot distance clears half the view, half the widest box and a margin.
    screwBoxSpace = (right.x - left.x) * 0.5f + ScrewBoxItem::BoxWidth(ScrewBoxItem::kMostBoxHoles) * 0.5f + 0.75f;
  }
  if (screwBoxRoot) {
    const Vec3 at = screwBoxRoot->Position();
    screwBoxRoot->SetPosition(Vec3(-screwBoxSpace, at.y, at.z));
  }
}

bool ScrewMatchData::ScreenResized() const { return gameCamera && ScrewMatchConst::FitBasis::Now() != fittedTo; }

void ScrewMatchData::RefitView() {
  // Read before FitView, which stands the row a slot to the left whether it had come in or not.
  const Vec3 row = screwBoxRoot ? screwBoxRoot->Position() : Vec3(0);
  FitView(fittedBoardHalfWidth, fittedBoardFoot);
  if (!screwBoxRoot) return;
  // A row that has not come in yet waits a slot to the left, as FitView stands it; one that has stays in the column.
  if (std::abs(row.x - ScrewBoxRootInitPos.x) < 1e-3f) screwBoxRoot->SetPosition(row);
  const int front = curCanPlaceScrewBoxIndexList.empty() ? 0 : curCanPlaceScrewBoxIndexList.front();
  for (int box = 0; box < static_cast<int>(screwBoxes.size()); ++box) {
    ScrewBoxItem* view = screwBoxes[box]->HoldScrewBoxItem();
    if (!view) continue;
    // Slots count from the first open box. With front = 2, boxes 2, 3 and 4 stand at 0, -1 and -2,
    // and the finished boxes 1 and 0 at 2 and 3. They must be set again because screwBoxSpace may
    // have changed; y and z stay.
    const float slot = box >= front ? -static_cast<float>(box - front) : static_cast<float>(2 + front - 1 - box);
    const Vec3 at = view->OwnNode().LocalPosition();
    view->OwnNode().SetLocalPosition(Vec3(slot * screwBoxSpace, at.y, at.z));
  }
}

void ScrewMatchData::Update() {
  totalTime += Time::DeltaTime();
  // totalTime runs on regardless, but the countdown needs a timed level in play, a started timer
  // and a screw still on a panel. Taking the last screw off the panels thus stops the clock.
  if (curGameMode != EGameMode::TimeLimit || curGameState != EGameState::InGame || !beginTimer || !HasOnPanelScrew())
    return;
  remainTime -= Time::DeltaTime();
  // Once the time is up this calls onFail on each Update that gets here, so the handler has to
  // leave InGame or add time.
  if (remainTime <= 0 && onFail) onFail(EGameFailReason::TimeOut);
}

void ScrewMatchData::ChangeItemPlayType(EItemPlayType type, bool isAdd) {
  // Sets or clears the type's bit and leaves the others alone: taking 4 from 5 leaves 1. Adding a
  // type twice changes nothing, but the event is sent both times.
  curItemPlayType = isAdd ? (curItemPlayType | static_cast<int>(type)) : (curItemPlayType & ~static_cast<int>(type));
  SendScrewEvent(ScrewMatchEventConst::ChangeItemPlayType, static_cast<int>(type), isAdd);
}

void ScrewMatchData::SetGameState(EGameState state) {
  // Stored before the event goes out, so listeners that ask for the state get the new one. Setting
  // the same state again sends the event again.
  curGameState = state;
  SendScrewEvent(ScrewMatchEventConst::ChangeGameState, static_cast<int>(state));
}

std::unique_ptr<ScrewMatchData> ScrewMatchDataFactory::CreatScrewMatchData(ScrewMatchGameType) {
  // The game type is not looked at: each one gets the same kind of data, not yet initialised, and
  // the caller owns it.
  return std::make_unique<ScrewMatchData>();
}

}  // namespace velmora::ScrewScripts
