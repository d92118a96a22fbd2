/*
 * Draws the ladder as a scrolling table of rows and walks a marker from the last layer shown to
 * the current one, one layer at a time, paying unpaid boxes where it lands. Opening first grants
 * what a fall left owed, then fills the table, then starts a routine that plays the steps and ends
 * in Idle, where the player may scroll. Each finished step is stored, so a window closed midway
 * goes on from there. What was granted gathers in getResData, and the close button hands it to the
 * home screen's animation.
 */
#include "liveops/streak/streak_main_window.h"

#include <algorithm>
#include <cmath>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/utils/common_screen.h"
#include "game/tile/progress/m3_game_helper.h"
#include "liveops/streak/streak_parts.h"
#include "network/kept_claims.h"
#include "services/screens/ui_utils.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Two identifiers, because the start row and the normal rows come from different layouts and must
// not be reused for each other.
constexpr auto kStartRow = "StartLayerItem", kNormalRow = "NormalLayerItem";
constexpr auto kHideBottom = "StreakBallonMain2_hide", kShowBottom = "StreakBallonMain2_open";
constexpr float kPadScale = 0.75f;
constexpr float kBoxCloseShowOffset = 117, kBoxOpenShowOffset = 157;
// Between a box's bubble and the edge of the map.
constexpr float kTipMargin = 12;
constexpr float kWaitBeforeSteps = 1;
// How often FixedUpdate compares the scroll position to see whether the map has come to rest.
constexpr float kMoveCheckSeconds = 0.2f;
constexpr float kAwayFromTop = 0.01f;
constexpr int kBoxOwed = 1, kBoxPaid = 2;

// Reads the height from the layout's first node without instantiating it. The table needs row
// heights before any row exists.
float LayoutHeight(const Layout& layout) {
  const auto& rect = layout.Data().nodes.front().rect;
  return rect ? rect->sizeDelta.y : 0;
}

}  // namespace

void StreakLadderMain::PrivateAwake() {
  _animator = Get<Animator>();
  tableViewTM = Child("Root/e_Scroll View")->GetOrAdd<TableView_TM>();
  _contentLayer1 = Child("Root/e_Scroll View/Viewport/e_ContentLayer1");
  _contentLayer2 = Child("Root/e_Scroll View/Viewport/e_ContentLayer2");
  _innerHolder = _contentLayer2->Child(_traits.markerHolder);
  _marker = _innerHolder->Child(_traits.marker);
  // This path is the same for both ladders, while the inner holder and the marker are named by the
  // traits.
  _outerHolder = Child("Root/e_qiQiuParOutPar");
  _bottom = Child("Root/e_bottom");
  _mask = Child("Root/e_mask");
  _tipParent = Child("Root/e_boxRewardShowPar");
  smallLayerBoxShowQiPao = _tipParent->Child("p_BubbleTipRewardDown")->GetOrAdd<StreakLadderTip>();
  OnClick("Root/TitleBar/e_Close", Bind(this, &StreakLadderMain::OnClick_Close));
  OnClick("Root/e_bottom/e_button", Bind(this, &StreakLadderMain::OnClick_Button));
}

void StreakLadderMain::OnOpenWindow(const Args&) {
  Ladder().BIJoin();
  isStartCheckMove = isDragTableView = isDragIngTableView = false;
  isCanClick = true;
  // Stays on until Idle takes it off, that is, until the steps have been played.
  _mask->SetActive(true);
  smallLayerBoxShowQiPao->SetActive(false);
  // The rows have to exist before the marker is placed, since SetQiQiuPos(false) looks up the slot
  // of the last layer shown.
  BuildRows();
  PutMarkerInside();
  if (Ladder().Storage().IsPlayPreviewAni()) {
    SetQiQiuPos(false);
    if (Rules().GetCurLayerNum() == Rules().GetLastLayerNum()) {
      Idle();
    } else {
      _opening = StartRoutine(PlayViewAfterWait());
    }
    return;
  }
  // The first opening puts the marker by calculation: the table starts at the top of the ladder,
  // so the row of layer 1 may not be made yet.
  SetQiQiuPos(true);
  _opening = StartRoutine(FirstOpening());
}

void StreakLadderMain::OnCloseWindow(bool) {
  // A step cut off here has not moved the last layer shown, so it plays again at the next opening.
  // A box it had already paid is in the paid list by then and is not paid twice.
  StopRoutine(_opening);
  _playing = false;
}

void StreakLadderMain::BuildRows() {
  getResData.clear();
  // The call has already marked these boxes as paid, so they have to be granted here; asking again
  // would return nothing. It also has to precede GetLayerDatas, so that the rows show them as
  // paid.
  const ResList owed = Rules().CheckBeforeReward();
  getResData.insert(getResData.end(), owed.begin(), owed.end());
  Ladder().ReceiveReward(owed);
  if (!owed.empty()) KeptClaims::SaveWithProfile();

  const std::vector<LayerData> layers = Rules().GetLayerDatas();
  const int count = static_cast<int>(layers.size());
  layerItemDatas.clear();
  for (int first = 0; first < count; first += layerItemChildNum) {
    LayerItemData& row = layerItemDatas.emplace_back();
    const int end = std::min(first + layerItemChildNum, count);
    row.layerDatas.assign(layers.begin() + first, layers.begin() + end);
    // A row also gets the first layer of the row above it. Were layerItemChildNum 3, a ladder of 7
    // layers with its ground would split into 0 to 2, 3 to 5 and 6 to 7; the first row would be
    // given layer 3 and the last one nothing.
    if (end < count) row.nextLayerData = layers[end];
  }
  // Table index 0 is the top of the list, so the highest layers come first and the row with the
  // ground gets the last index. RowOfLayer and isStart rely on this.
  std::ranges::reverse(layerItemDatas);

  ResourcesManager& resources = ResourcesManager::Instance();
  const bool pad = CommonUtils::IsAtMost16By10();
  normalItemObj = resources.LoadResource<Layout>(pad ? _traits.layouts.normalRowPad : _traits.layouts.normalRow);
  startItemObj = resources.LoadResource<Layout>(pad ? _traits.layouts.startRowPad : _traits.layouts.startRow);
  normalItemObjH = normalItemObj ? LayoutHeight(*normalItemObj) : 0;
  startItemObjH = startItemObj ? LayoutHeight(*startItemObj) : 0;

  // Set up once. The callbacks read the members when called, so a later BuildRows needs just the
  // reload below.
  if (!tableViewTM->IsInitialised()) {
    const auto isStart = [this](int index) { return index == static_cast<int>(layerItemDatas.size()) - 1; };
    tableViewTM->Init({
        .numberOfCells = Guard(this, [this] { return static_cast<int>(layerItemDatas.size()); }),
        .sizeOfIndex =
            Guard(this, [this, isStart](int index) { return isStart(index) ? startItemObjH : normalItemObjH; }),
        .transformOfIndex = Guard(this,
                                  [this, isStart](int index) -> TableView_TM::Cell {
                                    if (TableView_TM::Cell reused = tableViewTM->DequeueReusabelCell(index))
                                      return reused;
                                    const auto& layout = isStart(index) ? startItemObj : normalItemObj;
                                    const Ref<Node> made = layout->Instantiate(_contentLayer2.Get());
                                    return made->GetOrAdd<StreakLadderRow>();
                                  }),
        .onInitCell = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellInit(cell, index); }),
        .identifierOfIndex =
            Guard(this, [isStart](int index) { return std::string(isStart(index) ? kStartRow : kNormalRow); }),
        .onCellMove = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellMove(cell, index); }),
        .centralized = false,
        .isReloadMove = true,
    });
  }
  int posType = 0;
  // Before the first opening has been played the table starts at 0, the top of the ladder, from
  // where FirstOpening scrolls down. Later it starts at the last layer shown.
  const float start =
      Ladder().Storage().IsPlayPreviewAni() ? GetTargetLayerNumContentY(Rules().GetLastLayerNum(), posType) : 0;
  curActiveLayerItems.clear();
  tableViewTM->ReloadData(TableView_TM::ReloadType::JumpTo, 0, false, start);
  SortCell();
}

void StreakLadderMain::OnCellInit(TableView_TM::Cell cell, int index) {
  const Ref<StreakLadderRow> row = cell.As<StreakLadderRow>();
  if (!row || index < 0 || index >= static_cast<int>(layerItemDatas.size())) return;
  const Ref<RectTransform> rect = row->GetNode()->GetRect();
  // Cuts the fraction off, so -100.7 becomes -100 and the row sits on a whole unit.
  rect->SetAnchoredY(std::trunc(rect->AnchoredPosition().y));
  const LayerItemData& data = layerItemDatas[index];
  row->SetData(_traits, index, data.layerDatas, data.nextLayerData ? &*data.nextLayerData : nullptr,
               Rules().GetLastLayerNum(),
               Guard(this, [this](Vec3 world, int box, bool open) { OnClickSmallLayerBox(world, box, open); }));
  // A reused row may still be in the list; adding it again would have SortCell handle it twice.
  if (std::ranges::find(curActiveLayerItems, row) == curActiveLayerItems.end()) curActiveLayerItems.push_back(row);
  SortCell();
}

void StreakLadderMain::OnCellMove(TableView_TM::Cell, int) {
  SortCell();
  const float position = tableViewTM->Scroll().Content()->AnchoredPosition().y;
  // Hides the bottom bar while the player drags away from the top. FixedUpdate brings it back once
  // the map rests.
  if (isDragIngTableView && position > kAwayFromTop) PlayOperateAni(true);
}

// Each row draws over the row above it.
void StreakLadderMain::SortCell() {
  // Rows that were scrolled out are inactive and leave the list before the sort.
  std::erase_if(curActiveLayerItems,
                [](const Ref<StreakLadderRow>& row) { return !row || !row->GetNode()->ActiveSelf(); });
  std::ranges::stable_sort(curActiveLayerItems, {}, [](const Ref<StreakLadderRow>& row) { return row->Index(); });
  for (const Ref<StreakLadderRow>& row : curActiveLayerItems) row->GetNode()->SetAsLastSibling();
  // The marker's holder goes last, so it draws over the rows just reordered.
  _innerHolder->SetAsLastSibling();
}

float StreakLadderMain::ContentHeight() const {
  const int rows = static_cast<int>(layerItemDatas.size());
  // Four rows with a normal height of 300 and a start height of 400 make 3 × 300 + 400 = 1300.
  // With fewer than two rows there is no normal row to count.
  return rows < 2 ? startItemObjH : normalItemObjH * static_cast<float>(rows - 1) + startItemObjH;
}

// The layer reached stands where the third stands with the ladder at its foot. A screen shorter than a phone's for its
// width, a tablet's or one lying on its side, shows fewer layers above it, and the marker came under the title: there
// it stands lower, by about half the height that the screen lacks.
float StreakLadderMain::GetTargetLayerNumContentY(int layerNum, int& posType) const {
  constexpr int kLayersAtTheBottom = 3;
  const float layer = normalItemObjH / layerItemChildNum;
  const float lacking = std::max(0.f, Screen::kDesignHeight - UIRoot::Instance().mRootCanvas->GetRect()->Height());
  // With layers 100 high and a screen 200 short, 200 / 2 / 100 = 1, so the second layer takes the
  // place of the third. At least one layer remains, and a height of 0, when the row layout did not
  // load, is not divided by.
  const int atTheBottom = layer > 0
                              ? std::max(1, kLayersAtTheBottom - static_cast<int>(std::lround(lacking / 2 / layer)))
                              : kLayersAtTheBottom;
  const float bottom = ContentHeight() - tableViewTM->ViewportHeight();
  if (layerNum <= atTheBottom) {
    posType = 1;
    return bottom;
  }
  // With a content height of 1300, a viewport of 800 and layers of 100, the bottom is 500. Layer 5
  // gives 500 - 2 × 100 = 300, and layer 9 gives -100, which is held at 0. A posType other than 0
  // tells the caller that the scroll is held at an end, so the marker has to travel instead of the
  // map.
  const float y = bottom - layer * static_cast<float>(layerNum - atTheBottom);
  if (y < 0) {
    posType = -1;
    return 0;
  }
  posType = 0;
  return y;
}

float StreakLadderMain::MarkerScale() const { return CommonUtils::IsAtMost16By10() ? kPadScale : 1; }

int StreakLadderMain::RowOfLayer(int layer) const {
  // Were layerItemChildNum 3, a ladder of 7 layers would have three rows: layer 0 is in row 2,
  // layer 4 in row 1 and layer 7 in row 0. A layer above the ladder's rows can give a negative
  // index, which SlotOf turns away.
  return static_cast<int>(layerItemDatas.size()) - 1 - layer / layerItemChildNum;
}

Ref<StreakLadderSlot> StreakLadderMain::SlotOf(int layer) const {
  const int index = RowOfLayer(layer);
  if (index < 0) return nullptr;
  const Ref<StreakLadderRow> row = tableViewTM->GetCell(index).As<StreakLadderRow>();
  // Null while the layer's row is not made, so callers check the result. Do not keep a slot across
  // a scroll, as its row may be reused for other layers.
  return row ? row->SlotOf(layer) : nullptr;
}

float StreakLadderMain::MarkerYOver(const StreakLadderSlot& slot) const {
  // Measured in the outer holder's space, so the result fits the marker only while it hangs there.
  const Vec2 at = CommonUtils::WorldToCanvasPos(_outerHolder->GetRect().Get(), slot.GetNode()->Position());
  return at.y + _traits.markerOffset * MarkerScale();
}

// Under the inner holder the marker scrolls with the rows; under the outer one it stands still
// while the rows pass beneath it.
void StreakLadderMain::PutMarkerInside() { _marker->SetParent(_innerHolder.Get(), true); }

void StreakLadderMain::SetQiQiuPos(bool isPreview) {
  const Ref<RectTransform> holder = _marker->GetRect();
  if (isPreview) {
    // Layer 1 in the content, from the content's centre: the ground, then one layer and a half of its own. A tablet
    // takes the phone's rows as they are, unscaled, so the same sum stands there, only the marker's offset scaled:
    // the marker then keeps its height when the scroll ends and it is placed over its layer's slot.
    const float layer = normalItemObjH / layerItemChildNum, contentH = ContentHeight();
    // With a start row of 400, normal rows of 300 and layers of 100, this is 100 + 100 + 50 = 250.
    // In a content of 1300 that lies 400 below the centre, and the balloon's 127 on a phone lifts
    // the marker to -273.
    const float fromBottom = (startItemObjH - normalItemObjH) + layer * StreakLadderRules::initLayerNum + layer * 0.5f;
    holder->SetAnchoredPosition({0, _traits.markerOffset * MarkerScale() + fromBottom - contentH * 0.5f});
    return;
  }
  _marker->SetParent(_outerHolder.Get(), true);
  holder->SetAnchoredX(0);
  if (const Ref<StreakLadderSlot> slot = SlotOf(Rules().GetLastLayerNum())) holder->SetAnchoredY(MarkerYOver(*slot));
}

Routine StreakLadderMain::FirstOpening() {
  _playing = true;
  co_await Seconds(kWaitBeforeSteps);
  PlayOperateAni(true);
  int posType = 0;
  const float target = GetTargetLayerNumContentY(Rules().GetLastLayerNum(), posType);
  // Shared with the callback, which may still be held by the scroll when this routine has been
  // stopped.
  const auto scrolled = std::make_shared<bool>(false);
  tableViewTM->ScrollToTargetContentPos(target, Ease::OutCubic, previewAniTime, false,
                                        [scrolled] { *scrolled = true; });
  co_await Until([scrolled] { return *scrolled; });
  // Stored after the scroll has ended, so a window closed during it plays the first opening again.
  Ladder().Storage().SetIsPlayPreviewAni(true);
  PlayOperateAni(false);
  co_await NextFrame();
  // The marker leaves the content once the scroll is over, because its new height is taken from
  // where the slot now stands.
  SetQiQiuPos(false);
  co_await PlayViewAni();
}

Routine StreakLadderMain::PlayViewAfterWait() {
  _playing = true;
  co_await Seconds(kWaitBeforeSteps);
  co_await PlayViewAni();
}

Routine StreakLadderMain::PlayViewAni() {
  _playing = true;
  if (Rules().GetCurLayerNum() == Rules().GetLastLayerNum()) {
    Idle();
    co_return;
  }
  PlayOperateAni(true);
  // Both numbers are read afresh on each pass, and each step moves the last layer by one. From 2
  // to 5 the marker makes three steps up; after a fall from 4 to 1 it makes three down.
  while (Rules().GetCurLayerNum() != Rules().GetLastLayerNum()) {
    co_await PlaySmallLayerAni(Rules().GetCurLayerNum() > Rules().GetLastLayerNum());
  }
  Idle();
  PlayOperateAni(false);
}

Routine StreakLadderMain::PlaySmallLayerAni(bool isUp) {
  const int from = Rules().GetLastLayerNum();
  const int to = from + (isUp ? 1 : -1);
  int posType = 0;
  const float target = GetTargetLayerNumContentY(to, posType);
  const Ref<RectTransform> content = tableViewTM->Scroll().Content();

  // A row that is not made yet is scrolled in first.
  if (!SlotOf(to) || (isUp && !SlotOf(from))) {
    content->SetAnchoredY(target);
    co_await NextFrame();
  }
  const Ref<StreakLadderSlot> fromSlot = SlotOf(from), toSlot = SlotOf(to);
  // The slider between two layers belongs to the lower one: going from 3 to 4 fills that of 3, and
  // going from 4 to 3 empties it again. It is not waited for and runs alongside the scroll.
  if (isUp && fromSlot) fromSlot->PlaySliderAni(true, smallLayerAniTime);
  if (!isUp && toSlot) toSlot->PlaySliderAni(false, smallLayerAniTime);

  const float distance = std::abs(content->AnchoredPosition().y - target);
  if (distance > 0) {
    const auto scrolled = std::make_shared<bool>(false);
    // The distance divided by the time is passed as a speed, so a long and a short scroll take the
    // same time.
    tableViewTM->ScrollToTargetContentPos(target, Ease::Linear, distance / smallLayerAniTime, true,
                                          [scrolled] { *scrolled = true; });
    co_await Until([scrolled] { return *scrolled; });
  }

  // Looked up again, since the scroll may have given the row to other layers.
  const Ref<StreakLadderSlot> landed = SlotOf(to);
  // In the middle of the ladder the map has moved under the marker and nothing is left to do. At
  // either end the map is held, and the marker covers what remains, unless it is already within
  // half a unit.
  if (landed && posType != 0) {
    const float y = MarkerYOver(*landed);
    const Ref<RectTransform> holder = _marker->GetRect();
    if (std::abs(holder->AnchoredPosition().y - y) > 0.5f) {
      co_await Tweens::AnchorMoveY(holder, y, std::abs(holder->AnchoredPosition().y - y) / smallLayerAniTime)
          .SetEase(Ease::Linear)
          .SetSpeedBased();
    }
  }

  // State 1 means reached and unpaid, so a box paid earlier is passed without a window.
  if (landed && landed->Layer().isHaveBox && landed->Layer().boxState == kBoxOwed) {
    const LayerData& layer = landed->Layer();
    getResData.insert(getResData.end(), layer.resDatas.begin(), layer.resDatas.end());
    Ladder().ReceiveReward(layer.resDatas);
    Rules().AddReceivedBoxLayerNums(layer.layerNum);
    // The box marked paid and what it holds go to the disk in one save, before its window shows them.
    KeptClaims::SaveWithProfile();
    // A row that scrolls out and back in is filled again from its data: there the box is open too.
    for (LayerItemData& row : layerItemDatas) {
      for (LayerData& data : row.layerDatas) {
        if (data.layerNum == layer.layerNum) data.boxState = kBoxPaid;
      }
    }
    // The collect window may outlive this step: it holds the flag, not the step.
    const auto closed = std::make_shared<bool>(false);
    // The step waits here until the collect window reports that it is closed, so the marker does
    // not climb on behind it.
    Ladder().OpenCollect(layer.resDatas, [closed] { *closed = true; }, layer.boxResId);
    co_await Until([closed] { return *closed; });
    if (const Ref<StreakLadderSlot> shown = SlotOf(to)) shown->UpdateBoxShow();
  }
  // Stored as the last act of the step. PlayViewAni's loop ends through this line: without it the
  // same step would repeat.
  Rules().RefreshLastLayerNum(isUp);
}

void StreakLadderMain::Idle() {
  // Back into the content, so that the marker follows the map when the player drags it.
  PutMarkerInside();
  _mask->SetActive(false);
  // The rest check starts from this position; an older one would count the steps just played as
  // movement.
  _lastContentPos_New = tableViewTM->Scroll().Content()->AnchoredPosition();
  isStartCheckMove = true;
  _playing = false;
}

bool StreakLadderMain::IsPlaying() const { return _playing; }

void StreakLadderMain::PlayOperateAni(bool isHide) {
  const char* state = isHide ? kHideBottom : kShowBottom;
  // The same state is not started twice, which matters because OnCellMove asks for hiding again
  // and again during a drag.
  if (_bottomState != state && _animator) {
    _bottomState = state;
    _animator->Play(state);
  }
  // Set even when no animation starts. Both buttons check it, so closing is refused as well while
  // the bottom bar is hidden.
  isCanClick = !isHide;
}

void StreakLadderMain::OnClickSmallLayerBox(Vec3 world, int boxIndex, bool isOpen) {
  if (!smallLayerBoxShowQiPao) return;
  _tipFrame = Time::FrameCount();
  smallLayerBoxShowQiPao->SetActive(true);
  smallLayerBoxShowQiPao->Show(Rules().GetResDataByIndex(boxIndex));
  const Vec2 at = CommonUtils::WorldToCanvasPos(_tipParent->GetRect().Get(), world);
  const float raise = isOpen ? kBoxOpenShowOffset : kBoxCloseShowOffset;
  // The boxes stand near the map's edge: the bubble leans inwards to stay whole, and its tail stays over the box.
  const Ref<RectTransform> tip = smallLayerBoxShowQiPao->GetNode()->GetRect();
  const float room = std::max(0.f, (_tipParent->GetRect()->Width() - tip->Width()) / 2 - kTipMargin);
  // In a parent 1000 wide, a bubble 400 wide has 300 - 12 = 288 of room. A box at 400 gives a lean
  // of -112: the bubble stands at 288 and its tail is moved 112 back. A bubble wider than its
  // parent gets no room and is centred.
  const float lean = std::clamp(at.x, -room, room) - at.x;
  tip->SetAnchoredPosition({at.x + lean, at.y + raise});
  if (const Ref<Node> tail = tip->OwnNode().Child("Tail")) tail->GetRect()->SetAnchoredX(-lean);
}

void StreakLadderMain::Update() {
  // The press that opened the tip does not close it.
  if (_tipFrame != Time::FrameCount() && Input::MouseWentDown() && smallLayerBoxShowQiPao)
    smallLayerBoxShowQiPao->SetActive(false);
}

void StreakLadderMain::FixedUpdate() {
  const bool dragging = tableViewTM->Scroll().IsDragging();
  // A new drag restarts the wait and notes that the bottom bar may have to come back.
  if (dragging && !isDragIngTableView) {
    _movingCheckDuration = 0;
    isDragTableView = true;
  }
  isDragIngTableView = dragging;
  _movingCheckDuration += Time::FixedDeltaTime();
  if (_movingCheckDuration <= kMoveCheckSeconds) return;
  _movingCheckDuration = 0;
  if (!isStartCheckMove) return;
  const Vec2 position = tableViewTM->Scroll().Content()->AnchoredPosition();
  const float moved = glm::distance(position, std::exchange(_lastContentPos_New, position));
  // Less than one unit in about 0.2 seconds with no finger down counts as rest. Without a drag
  // before it nothing is shown, so the bar is not played again while the map lies still.
  if (moved < 1 && isDragTableView && !isDragIngTableView) {
    isDragTableView = false;
    PlayOperateAni(false);
  }
}

void StreakLadderMain::LateUpdate() {
  UIWindowController::LateUpdate();
  const Ref<RectTransform> content = tableViewTM->Scroll().Content();
  const Ref<RectTransform> background = _contentLayer1->GetRect();
  // The background is no part of the table, so it copies the size and position of the content each
  // frame, after the window's own late update.
  background->SetSize(content->Size());
  background->SetAnchoredPosition(content->AnchoredPosition());
}

void StreakLadderMain::OnClick_Close() {
  if (!isCanClick) return;
  isCanClick = false;
  // Copied, because the callback should not depend on the window that is being closed. The items
  // were granted when their boxes were paid; this list just feeds the home screen's animation.
  ResList granted = getResData;
  CloseWindowWithinUIMgr(true, [granted] {
    if (!granted.empty()) BackHomeControl::StartResUpdateAnim(granted);
  });
}

void StreakLadderMain::OnClick_Button() {
  if (!isCanClick) return;
  // Blocks a second press while the window closes, which would start the level twice.
  isCanClick = false;
  CloseWindowWithinUIMgr(true, [] {
    // If the check refuses, the player stays on the home screen with the window closed and the
    // task list still running. The list is broken off just before the scene changes.
    if (!M3GameHelper::IsPlayCheck()) return;
    BackHomeControl::BreakTaskList();
    SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  });
}

}  // namespace velmora
