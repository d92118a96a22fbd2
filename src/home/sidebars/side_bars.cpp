#include "home/sidebars/side_bars.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/backhome/ports.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ports.h"
#include "home/sidebars/entries.h"
#include "home/sidebars/main_aux_scroll_controller.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

Game::EventDispatcher& UiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }

}  // namespace

const SideColumnTraits SideColumn::kTileColumns{
    .home = LobbyPaths::kTileHome,
    .scrolls = true,
    .fitMargin = 0,
    .smallestScale = 0.7f,
    .refitsOnResize = true,
};

void SideColumn::SetUp(std::string_view side, const SideColumnTraits& traits) {
  constexpr int kScrollMargin = 10;
  _traits = &traits;
  const Ref<Node> home = Child(traits.home);
  _auxTrans = home->Child(fmt::format("{0}ContentPar/{0}Content", side));
  UiEvents().AddEvent(EventEnum::ACTIVITY_CHANGE, Bind(this, &SideColumn::RefreshUI));
  UiEvents().AddEvent(EventEnum::ACTIVITY_FILES_ARRIVED, Bind(this, &SideColumn::PlaceNewEntries));
  if (!traits.scrolls) return;
  _seatPointObj = home->Find(fmt::format("{}Group/SeatPoint", side));

  const auto scroll = home->Child(fmt::format("{0}Group/{0}ScrollView", side))->GetOrAdd<MainAux_ScrollController>();
  scroll->SetPreviousButton(scroll->Child<Button>("Arrow/RightGroupToTopButton"));
  scroll->SetNextButton(scroll->Child<Button>("Arrow/RightGroupToBottomButton"));
  scroll->ScrollOffset = kScrollMargin;
  _scroll = scroll;
  _view = _auxTrans->Parent()->GetRect();
  _scroller = home->Child(fmt::format("{}Group", side))->GetRect();

  UiEvents().AddEvent(EventEnum::GOLD_COLLECTION_CHANGE, Bind(this, &SideColumn::RefreshSeatPoint));
}

void SideColumn::Join(const Ref<Component>& entry) {
  if (const auto item = entry.As<Aux_ItemBase>()) _auxItems.push_back(item);
}

void SideColumn::JoinFromSlot(std::string_view slot, Node* node) {
  if (const auto* create = lobbyEntries.Find(slot)) Join((*create)(node));
}

void SideColumn::InitEntries() {
  CheckOrCreateButton();
  SortAuxItem();
  for (const auto& entry : std::vector(_auxItems)) entry->Init(mainController);
}

void SideColumn::RefreshUI() {
  CheckOrCreateButton();
  SortAuxItem();
  UpdateEntries();
}

void SideColumn::UpdateEntries() {
  // An entry's refresh may open an activity, and so bring in another entry.
  for (const auto& entry : std::vector(_auxItems)) {
    if (entry) entry->UpdateUI();
  }
}

void SideColumn::CheckOrCreateButton() { CreateMissingEntries(); }

std::vector<Ref<Aux_ItemBase>> SideColumn::CreateMissingEntries() {
  std::vector<Ref<Aux_ItemBase>> made;
  for (const auto& [activity, create] : _btnCreateFuncDict) {
    if (_activitiesWithEntry.contains(activity)) continue;
    const Ref<Component> entry = create(_auxTrans);
    if (!entry) continue;
    _activitiesWithEntry.insert(activity);
    Join(entry);
    if (const auto item = entry.As<Aux_ItemBase>()) made.push_back(item);
  }
  return made;
}

std::vector<Ref<Aux_ItemBase>> SideColumn::SortedEntries() const {
  std::vector<Ref<Aux_ItemBase>> sorted;
  std::ranges::copy_if(_auxItems, std::back_inserter(sorted), [](const Ref<Aux_ItemBase>& entry) { return !!entry; });
  std::ranges::stable_sort(sorted, {}, [this](const Ref<Aux_ItemBase>& entry) { return KeyOf(*entry); });
  return sorted;
}

void SideColumn::SortAuxItem() {
  std::erase_if(_auxItems, [](const Ref<Aux_ItemBase>& entry) { return !entry; });
  for (const auto& entry : SortedEntries()) entry->OwnNode().SetAsLastSibling();
}

void SideColumn::PlaceNewEntries() {
  const std::vector<Ref<Aux_ItemBase>> made = CreateMissingEntries();
  if (made.empty()) return;
  const std::vector<Ref<Aux_ItemBase>> sorted = SortedEntries();
  for (const auto& entry : made) {
    // It goes before the first entry that the sort puts after it, or else last, as the whole sort would place it.
    auto next = std::ranges::find(sorted, entry);
    if (next != sorted.end()) ++next;
    const auto after = std::find_if(next, sorted.end(), [entry](const Ref<Aux_ItemBase>& other) {
      return other->OwnNode().ParentPointer() == entry->OwnNode().ParentPointer();
    });
    Node& node = entry->OwnNode();
    if (after == sorted.end()) {
      node.SetAsLastSibling();
    } else {
      const int before = (*after)->OwnNode().SiblingIndex();
      node.SetSiblingIndex(node.SiblingIndex() < before ? before - 1 : before);
    }
  }
  for (const auto& entry : made) {
    if (entry) entry->UpdateUI();
  }
}

void SideColumn::RefreshSeatPoint() {
  if (_seatPointObj) _seatPointObj->SetActive(goldenTiles->IsOpen());
}

int SideColumn::GetChildCount() {
  return static_cast<int>(std::ranges::count_if(_auxTrans->ChildSpan(), &Node::ActiveSelf));
}

void SideColumn::AdjustShowArea(int childCount) {
  const float room = _auxTrans->Parent()->GetRect()->Height() + _raised;
  FitEntries(childCount, room);
  if (_traits->scrolls) EndBetweenEntries(room);
}

// Entries shrink so that more of them show. Where the column scrolls, never below a comfortable tap: the rest scroll.
void SideColumn::FitEntries(int childCount, float room) {
  const bool countIsSame = std::exchange(_curUseChildCount, childCount) == childCount;
  const bool roomIsSame = std::exchange(_fittedRoom, room) == room;
  if (countIsSame && (roomIsSame || !_traits->refitsOnResize)) return;
  const auto needed = static_cast<float>(childCount * childHeight + _traits->fitMargin);
  const float scale = room < needed ? std::max(room / needed, _traits->smallestScale) : 1;
  _auxTrans->SetLocalScale({scale, scale, 1});
}

// A column that scrolls comes to rest at its top, with its last entry flush with its foot, or with an entry a margin
// below its top. It ends in the gap after a whole number of entries at each of these, so that it shows whole entries
// only, and its arrow hangs below them; one whose entries all fit ends where the layout ends it.
void SideColumn::EndBetweenEntries(float room) {
  // How far the arrow, hung below the raised foot, may reach past the foot that the layout gives the column.
  constexpr float kArrowRoom = 24;
  const auto* layout = _auxTrans->Get<ColumnLayout>().Get();
  const auto shown = std::ranges::find_if(_auxTrans->ChildSpan(), &Node::ActiveSelf);
  float raised = 0;
  if (layout && _scroll && _view && _scroller && shown != _auxTrans->ChildSpan().end()) {
    const float scale = _auxTrans->LocalScale().y;
    const float entry = (*shown)->GetRect()->Height() * scale, gap = layout->spacing * scale;
    if (_auxTrans->GetRect()->Height() * scale > room) {
      // Past the last whole entry: beyond the margin of an entry brought to the top, and short of the next entry when
      // the last is flush with the foot.
      const float past = (std::min(static_cast<float>(_scroll->ScrollOffset), gap) + gap) / 2;
      const int whole = std::max(1, static_cast<int>(std::floor((room - kArrowRoom - past + gap) / (entry + gap))));
      raised = std::max(0.f, room - (whole * (entry + gap) - gap + past));
    }
  }
  if (raised == _raised) return;
  for (const Ref<RectTransform>& rect : {_view, _scroller}) {
    if (rect) rect->SetOffsetMin(rect->OffsetMin() + Vec2(0, raised - _raised));
  }
  _raised = raised;
}

void MainAux_LeftController::Awake() {
  SetUp("Left");
  ActivityHelper::RegisterLeftHomeUICreateFunc(_btnCreateFuncDict);
  JoinFromSlot("DailySign", _auxTrans);
  JoinFromSlot("EmailBind", _auxTrans);
}

void MainAux_LeftController::Start() {
  JoinFixed<Aux_RemoveAds>("ButtonADS");
  JoinFixed<Aux_DailyChallenge>("ButtonCalender");
  InitEntries();
}

int MainAux_LeftController::KeyOf(const Aux_ItemBase& entry) const {
  return static_cast<int>(entry.leftAuxItemBaseSortType);
}

void MainAux_RightController::Awake() {
  SetUp("Right");
  UiEvents().AddEvent(Game::M3GameEvent::M3_RV_SHOP_DATA_CHANGE, Bind(this, &MainAux_RightController::UpdateUI));
  ActivityHelper::RegisterRightHomeUICreateFunc(_btnCreateFuncDict);
}

void MainAux_RightController::Start() {
  JoinFixed<Aux_PigBank>("ButtonPigBank");
  JoinFixed<Aux_RemoveAds>("ButtonADS");
  JoinFixed<Aux_DailyRv>("ButtonDailyRv");
  JoinFixed<Aux_StartPack>("ButtonNovice");
  JoinFromSlot("DailyChallengeNew", Child("Root/Views/MainGroup/DailyChallenge/DailyChallengeNewInlet"));
  InitEntries();
}

int MainAux_RightController::KeyOf(const Aux_ItemBase& entry) const {
  return static_cast<int>(entry.rightAuxItemBaseSortType);
}

void MainAux_RightController::UpdateUI() {
  StartRoutine(CommonUtils::PlayAnimation(_auxTrans->Find<Animator>("ButtonPigBank/FlyGroup"), "appear", "",
                                          Guard(this, [this] { UpdateEntries(); })));
}

Ref<SuperMainController> MainAux_TopController::glodController() {
  if (!_glodController && mainController) _glodController = goldSlider->AddWidget(*Child(LobbyPaths::kGoldSlider));
  return _glodController;
}

void MainAux_TopController::Show() {
  if (const auto slider = glodController()) slider->Show();
}

void MainAux_TopController::MoneyAnim(ResourceId resId, int subNum, float time) {
  if (const auto slider = glodController()) slider->MoneyAnim(resId, subNum, time);
}

void MainAux_TopController::InitMoney(ResourceId resId, int money) {
  if (const auto slider = glodController()) slider->InitMoney(resId, money);
}

}  // namespace velmora
