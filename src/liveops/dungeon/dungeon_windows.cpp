/*
 * Runs the windows of both dungeons: invitation, level tip, map, box rewards, victory, info and
 * guide. Each window asks the manager of its own dungeon for state, layouts and the window manager
 * to open others with. The map is the centre: it cuts the points into rows for a recycled list,
 * then walks from the last number shown to the current one, a step at a time, and stops at boxes
 * to grant and show what they hold. The walk goes on from the collect window's callback. A tap on
 * a level leads through the tip window into the game, and the victory window leads back home.
 */
#include "liveops/dungeon/dungeon_windows.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "network/kept_claims.h"
#include "sdk/ads/ad_sub_system.h"
#include "services/scene/camera_manager.h"
#include "services/screens/ui_utils.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kButtonSound = "sfx_button_m";
constexpr auto kEndText = "UI_bp_end";
// Animator states for HideThen. A window whose animator lacks its state goes on without an
// animation.
constexpr auto kTipHide = "StreakBallonCollect_hide";
constexpr auto kCollectHide = "UIFlowerDungeonCollect_hide";
constexpr auto kInfoHide = "ArcheryPopInfo_hide";
// The sound of a won dungeon level.
constexpr int kVictorySound = 28;

void PlayButton() { AudioManager::Instance().PlaySound(kButtonSound); }

void SetTextOf(const Ref<Node>& node, std::string_view text) {
  if (!node) return;
  if (const auto label = node->Get<LocalizeTextMeshProUGUI>()) label->SetText(text);
}

std::string_view AtlasOf(Dungeon dungeon) { return ActivityDungeonManager::Of(dungeon).Traits().backgroundAtlas; }

// Both dungeons share the sprite names and differ in the atlas: part "open" with box 2 gives
// ui_flowerdungeon_box_open_2 in either.
SpritePtr BoxSprite(Dungeon dungeon, std::string_view part, int boxResId) {
  return ResourcesManager::Instance().GetSpriteVariant(AtlasOf(dungeon),
                                                       fmt::format("ui_flowerdungeon_box_{}_{}", part, boxResId));
}

void SetSprite(const Ref<Image>& image, SpritePtr sprite) {
  // A sprite that could not be found leaves the picture already there.
  if (image && sprite) image->SetSprite(std::move(sprite));
}

// A reward's icon and "x" count on a cell of the bubble or of a collect window.
void FillRewardCell(Node& cell, const ResData& reward) {
  if (const auto icon = cell.Find("e_Icon")) {
    if (const auto image = icon->Get<Image>()) SetSprite(image, reward.GetIconSprite());
  }
  // The label is called e_Text in some cells and e_NumberText in others; e_Text wins where both
  // exist.
  SetTextOf(cell.Find("e_Text") ? cell.Find("e_Text") : cell.Find("e_NumberText"), reward.GetTimesStr());
}

}  // namespace

// The base.

void DungeonWindow::Update() {
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  // The countdown is set back to a full second and not topped up, so refreshes are at least a
  // second apart and time overshot is not carried over.
  updaRate = 1;
  RefreshTime();
}

void DungeonWindow::RefreshTime() {
  // stopUpdate latches: the first refresh that finds no time left writes the end text, and later
  // ones return here.
  if (stopUpdate || !_timeText) return;
  ActivityDungeonManager& manager = Manager();
  if (manager.GetActivityLeftTime() > 0) {
    _timeText->SetText(manager.GetActivityLeftTimeString());
  } else {
    stopUpdate = true;
    _timeText->SetText(Localized(kEndText));
  }
}

// Plays the closing state and then calls then. isPlayingAnim is what the click handlers check to
// ignore taps meanwhile; it is cleared before then runs, on both paths.
void DungeonWindow::HideThen(std::string_view state, Action<> then) {
  isPlayingAnim = true;
  const Ref<Animator> animator = Get<Animator>();
  // Without the animator or the state, then runs at once, before this method returns. Callers must
  // not count on a delay.
  if (!animator || !animator->HasState(state)) {
    isPlayingAnim = false;
    return then();
  }
  StartRoutine(CommonUtils::PlayAnimation(animator, std::string(state), {}, Guard(this, [this, then] {
                                            isPlayingAnim = false;
                                            then();
                                          })));
}

// The join window.

void TileDungeonJoinWindow::PrivateAwake() {
  _timeText = GetItem<LocalizeTextMeshProUGUI>("Root/TimeGroup/e_TimeText");
  OnClick("Root/e_ContinueButton", Bind(this, &TileDungeonJoinWindow::OnClickContinueButton), false);
  OnClick("Root/e_CloseButton", Bind(this, &TileDungeonJoinWindow::OnClick_CloseButton), false);
}

void TileDungeonJoinWindow::OnOpenWindow(const Args& args) {
  // Opened without arguments, the window keeps the showType it had.
  if (!args.Empty()) showType = args.Get<int>(0);
  ActivityDungeonManager& manager = Manager();
  // This is the mark the lobby entry reads: from now on a tap there goes straight to the map.
  if (showType == kJoin) manager.StorageDungeon().SetIsOpenActivityJoinUI(true);
  const bool join = showType != kPreview;
  SetTextOf(Find("Root/e_ContinueButton/e_PlayText"), Localized(join ? "UI_button_play" : "UI_AirshipRace_pre_button"));
  const std::string desc = join ? Localized(manager.Traits().joinText)
                                : LocalizationManager::Instance().GetLocalizedStringWithFormat(
                                      manager.Traits().previewText, manager.GetOpenLevel());
  SetTextOf(Find("Root/e_DescText"), desc);
  RefreshTime();
  // Comes last, so a dungeon that is already over loses its button on opening and not a frame
  // later.
  ShowContinue();
}

void TileDungeonJoinWindow::Update() {
  DungeonWindow::Update();
  // Checked each frame and not once a second with the time, so the button goes as soon as the
  // entrance does.
  ShowContinue();
}

// Once the dungeon has ended with nothing left on its map for the player, the invitation offers no play.
void TileDungeonJoinWindow::ShowContinue() {
  // The preview keeps its button, which leads to the normal levels and not to the dungeon.
  if (showType == kPreview || Manager().IsShowEntrance()) return;
  if (const Ref<Node> button = Find("Root/e_ContinueButton")) button->SetActive(false);
}

void TileDungeonJoinWindow::OnClickContinueButton() {
  PlayButton();
  const bool join = showType != kPreview;
  const Dungeon dungeon = Kind();
  // The callback runs as the window closes, so it holds copies of the choice and the dungeon and
  // does not touch the window.
  CloseWindowWithinUIMgr(true, [join, dungeon] {
    ActivityDungeonManager& manager = ActivityDungeonManager::Of(dungeon);
    if (join) {
      // Asked again here because the dungeon may have ended between the tap and the close.
      if (manager.IsShowEntrance()) manager.Windows().OpenWindow(manager.Layout("UIFlowerDungeonMap"), true, {});
    } else if (M3GameHelper::IsPlayCheck()) {
      SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
    }
  });
}

void TileDungeonJoinWindow::OnClick_CloseButton() {
  PlayButton();
  CloseWindowWithinUIMgr(true);
}

// The tip window.

void TileDungeonTipWindow::PrivateAwake() {
  _timeText = GetItem<LocalizeTextMeshProUGUI>("Root/TimeGroup/e_TimeText");
  OnClick("Root/e_GiveBtn", Bind(this, &TileDungeonTipWindow::OnClickGiveBtn), false);
  OnClick("Root/e_CloseBtn", Bind(this, &TileDungeonTipWindow::OnClickCloseBtn), false);
}

void TileDungeonTipWindow::OnOpenWindow(const Args& args) {
  isPlayingAnim = false;
  if (!args.Empty()) {
    // An argument of another type clears hasPoint, and EnterLevel then starts nothing.
    const auto point = args[0].TryGet<LevelPointData>();
    hasPoint = point.has_value();
    if (point) levelPointData = *point;
  }
  if (hasPoint) {
    SetTextOf(Find("Root/e_InfoText"), LocalizationManager::Instance().GetLocalizedStringWithFormat(
                                           "UI_FlowerDungeon_level", levelPointData.levelNum));
  }
  RefreshTime();
}

void TileDungeonTipWindow::OnClickGiveBtn() {
  if (isPlayingAnim) return;
  PlayButton();
  HideThen(kTipHide, Guard(this, [this] { EnterLevel(); }));
}

void TileDungeonTipWindow::EnterLevel() {
  ActivityDungeonManager& manager = Manager();
  // Energy comes before the other checks: an empty store opens the purchase window in place of the
  // level, and the chosen point is not handed to the manager.
  if (EnergyModel::Instance().IsEnergyEmpty()) {
    UIManager::Instance().OpenWindow(UINameConst::UIBuyEnergy, true, {false});
    CloseWindowWithinUIMgr(false);
    return;
  }
  if (!manager.IsActivityOpened() || !hasPoint) return;
  // The point must be on the manager before the scene changes, since the transition itself carries
  // just the kind of level.
  manager.SetCurLevelInfo(levelPointData);
  SceneFsm::Instance().TransitionGame(manager.Traits().levelKind);
}

void TileDungeonTipWindow::OnClickCloseBtn() {
  if (isPlayingAnim) return;
  PlayButton();
  HideThen(kTipHide, Guard(this, [this] { CloseWindowWithinUIMgr(true); }));
}

// A point of the map.

void DungeonMapPoint::PrivateAwake() {
  _not = Find("e_Not");
  _ing = Find("e_Ing");
  _pass = Find("e_Pass");
  _box = Find("e_Box");
  _customs = Find("e_Customs");
  _levelNum = Find("e_LevelNum");
  _di = GetItem<Image>("e_Box/e_di");
  _gai = GetItem<Image>("e_Box/e_gai");
  _kai = GetItem<Image>("e_Box/e_kai");
  if (const auto button = GetItem<Button>("e_selfBtn"))
    button->onClick.Add(Bind(this, &DungeonMapPoint::OnClickSelfBtn));
}

void DungeonMapPoint::SetData(Dungeon dungeon, const LevelPointData& point, BoxClick onBox, LevelClick onLevel) {
  _dungeon = dungeon;
  levelPointData = point;
  // The clicks are handed on to the row's owner; the point itself opens no window.
  OnClickLevelPointItemBox = std::move(onBox);
  OnClickLevelPointItemLevel = std::move(onLevel);
  Refresh();
}

void DungeonMapPoint::Refresh() {
  ActivityDungeonManager& manager = ActivityDungeonManager::Of(_dungeon);
  // This is the state as last shown, which can lag behind the player's real progress. The map's
  // walk moves it on with RefreshLastLayerNum and then refreshes the point, so a level won in the
  // game changes before the player's eyes.
  state = manager.GetLastState(levelPointData.num);
  const bool level = levelPointData.type == LevelPointData::kLevel;
  const bool box = levelPointData.type == LevelPointData::kBox;
  const auto show = [](const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
  };
  // Locked, reached and finished exclude one another. A point of type kLastBox is neither level
  // nor box here, so all of these parts stay hidden; the row draws it with its own e_Box.
  show(_not, level && state == ActivityDungeonManager::kLocked);
  show(_ing, level && state == ActivityDungeonManager::kReached);
  show(_pass, level && state == ActivityDungeonManager::kFinished);
  // The number stays on locked and reached levels and gives way to e_Pass and e_Customs on
  // finished ones.
  show(_levelNum, level && state != ActivityDungeonManager::kFinished);
  if (level) SetTextOf(_levelNum, std::to_string(levelPointData.levelNum));
  show(_customs, level && state == ActivityDungeonManager::kFinished);
  show(_box, box);
  if (const Ref<Node> marker = Find("TEX")) {
    // The marker stands at one point at most: the last number shown, and not once that point is
    // finished.
    marker->SetActive(levelPointData.num == manager.GetLastNum() && state == ActivityDungeonManager::kReached);
  }
  if (!box) return;
  SetSprite(_di, BoxSprite(_dungeon, "di", levelPointData.boxResId));
  SetSprite(_gai, BoxSprite(_dungeon, "close", levelPointData.boxResId));
  SetSprite(_kai, BoxSprite(_dungeon, "open", levelPointData.boxResId));
  // Lid closed until the box is finished, open after. A box that is reached but not yet received
  // still shows closed.
  if (_gai) _gai->SetActive(state != ActivityDungeonManager::kFinished);
  if (_kai) _kai->SetActive(state == ActivityDungeonManager::kFinished);
}

void DungeonMapPoint::OnClickSelfBtn() {
  if (levelPointData.type == LevelPointData::kLevel) {
    // Finished levels can be tapped too, which allows a replay; locked ones do nothing.
    if (state != ActivityDungeonManager::kLocked && OnClickLevelPointItemLevel)
      OnClickLevelPointItemLevel(levelPointData);
    return;
  }
  if (!OnClickLevelPointItemBox || !_box) return;
  // A box answers in any state, so its contents can be looked at before it is reached. The leading
  // 0 tells the map that this is a small box, and DungeonMapRow sends 1 for the big one.
  OnClickLevelPointItemBox(0, _box->Position(), levelPointData.boxResDatas, state == ActivityDungeonManager::kFinished);
}

// A row of the map.

void DungeonMapRow::Bind(Dungeon dungeon, std::string_view pointName) {
  _dungeon = dungeon;
  fileds.clear();
  smallLevelPointItems.clear();
  // Missing segments and points are stored as null, so that index j keeps meaning the j-th place
  // in the row.
  for (int n = 1; n <= 4; ++n) {
    const Ref<Node> segment = Find(fmt::format("e_Locus/e_Filed{}", n));
    fileds.push_back(segment ? segment->Get<Image>() : nullptr);
  }
  // Points are collected from Point4 down to Point1, against the order of the segments: the row's
  // first data point, index 0, is drawn at Point4 while its path is e_Filed1.
  for (int n = 4; n >= 1; --n) {
    const Ref<Node> anchor = Find(fmt::format("Point{}/{}", n, pointName));
    smallLevelPointItems.push_back(anchor ? anchor->GetOrAdd<DungeonMapPoint>() : nullptr);
  }
  _box_4_ = Find("e_Box");
  _guan = Find("e_Box/e_guan");
  _kai = Find("e_Box/e_kai");
  if (_box_4_) {
    // The free Bind has to be named in full, because this class's own Bind hides it. MakeRow calls
    // this method just for newly made rows, so a recycled row does not gain a second listener.
    if (const auto button = _box_4_->Get<Button>())
      button->onClick.Add(::velmora::Bind(this, &DungeonMapRow::OnClickBox4));
  }
}

void DungeonMapRow::SetData(int rowIndex, const LevelPointItemData& data, DungeonMapPoint::BoxClick onBox,
                            DungeonMapPoint::LevelClick onLevel) {
  index = rowIndex;
  levelPointItemData = data;
  OnClickLevelPointItemBox = onBox;
  const int lastNum = ActivityDungeonManager::Of(_dungeon).GetLastNum();
  const size_t count = data.LevelPointDatas.size();
  // A row that carries more points than places draws the ones that fit.
  for (size_t j = 0; j < count && j < smallLevelPointItems.size(); ++j) {
    const LevelPointData& point = data.LevelPointDatas[j];
    // A path is full once the walk has left its point. With a last number of 6, the path from 5 is
    // full and the path from 6 is empty, ready for PlaySliderAni.
    if (j < fileds.size() && fileds[j]) fileds[j]->SetFillAmount(point.num < lastNum ? 1 : 0);
    if (smallLevelPointItems[j]) smallLevelPointItems[j]->SetData(_dungeon, point, onBox, onLevel);
  }
  // A cell may come back as the short row at the top: what it showed below has no point here. A path shows where it
  // leads to a point that is drawn, or from a full row's last point on up.
  for (size_t j = 0; j < smallLevelPointItems.size(); ++j) {
    if (smallLevelPointItems[j]) smallLevelPointItems[j]->SetActive(j < count);
    // For a top row of points 9, 10 and 11, with 11 the last box, the path from 9 shows, the one
    // from 10 does not because 11 is drawn as the big box, and 11 has none. In a full row of plain
    // points all four show.
    const bool leadsOn =
        (j + 1 < count && data.LevelPointDatas[j + 1].type != LevelPointData::kLastBox) || (j == 3 && count == 4);
    if (j < fileds.size() && fileds[j]) fileds[j]->SetActive(leadsOn);
    if (const Ref<Node> back = Find(fmt::format("e_Locus/Back{}", j + 1))) back->SetActive(leadsOn);
  }
  Refresh();
}

// Updates the big box alone; the small points refresh themselves. The map calls it after the last
// number has moved on, and then reads box4State to decide on the reward.
void DungeonMapRow::Refresh() {
  const bool hasLast = levelPointItemData.lastLevelPointData.has_value();
  if (_box_4_) _box_4_->SetActive(hasLast);
  // Just the top row has the last point, so box4State keeps its old value in the others and must
  // not be read there.
  if (!hasLast) return;
  box4State = ActivityDungeonManager::Of(_dungeon).GetLastState(levelPointItemData.lastLevelPointData->num);
  if (_guan) _guan->SetActive(box4State != ActivityDungeonManager::kFinished);
  if (_kai) _kai->SetActive(box4State == ActivityDungeonManager::kFinished);
}

bool DungeonMapRow::Holds(int num) const {
  // The last point needs its own check: when it falls outside the rows of four, it is in no row's
  // LevelPointDatas.
  if (levelPointItemData.lastLevelPointData && levelPointItemData.lastLevelPointData->num == num) return true;
  return std::ranges::any_of(levelPointItemData.LevelPointDatas, [num](const auto& point) { return point.num == num; });
}

// Finds small points only. It gives null for a number the row does not hold and for a place the
// layout lacks, so callers must check.
Ref<DungeonMapPoint> DungeonMapRow::PointView(int num) const {
  const auto& points = levelPointItemData.LevelPointDatas;
  for (size_t j = 0; j < points.size() && j < smallLevelPointItems.size(); ++j) {
    if (points[j].num == num) return smallLevelPointItems[j];
  }
  return nullptr;
}

Tween DungeonMapRow::PlaySliderAni(int num, float stepTime, Action<> onComplete) {
  const auto& points = levelPointItemData.LevelPointDatas;
  for (size_t j = 0; j < points.size(); ++j) {
    if (points[j].num != num) continue;
    // A point without a segment to fill falls through to the immediate completion below.
    if (j >= fileds.size() || !fileds[j]) break;
    const Ref<Image> segment = fileds[j];
    // The speed is 1 / stepTime fill per second, so an empty segment takes stepTime and one
    // already half full takes half of it. If the image goes away, the value reads as 1, which is
    // the end.
    return Tweens::Float([segment] { return segment ? segment->FillAmount() : 1.f; },
                         [segment](float fill) {
                           if (segment) segment->SetFillAmount(fill);
                         },
                         1, 1 / stepTime)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetTarget(segment.Get())
        .OnComplete(std::move(onComplete));
  }
  // With nothing to animate the callback still runs, and at once, so the walk does not hang on a
  // missing segment.
  onComplete();
  return nullptr;
}

void DungeonMapRow::OnClickBox4() {
  const auto& last = levelPointItemData.lastLevelPointData;
  if (!last || !OnClickLevelPointItemBox) return;
  // The leading 1 marks the big box, for which the map uses another bubble offset.
  OnClickLevelPointItemBox(1, _box_4_->Position(), last->boxResDatas, box4State == ActivityDungeonManager::kFinished);
}

// The bubble.

void DungeonMapBubble::PrivateAwake() {
  _par1 = Find("Root/e_ButtonForm/GameObject/e_par1");
  _par2 = Find("Root/e_ButtonForm/GameObject/e_par2");
  _formItem = Find("Root/e_FormItem");
  // e_FormItem is the pattern that cells are cloned from, so it is never filled itself.
  if (_formItem) _formItem->SetActive(false);
}

Ref<Node> DungeonMapBubble::Cell(Node& line, std::vector<Ref<Node>>& cells, size_t at) {
  // Grows the line until the wanted place exists and keeps the cells for the next box. Without the
  // pattern the result is null.
  while (cells.size() <= at && _formItem) {
    const Ref<Node> made = _formItem->Clone(&line);
    made->SetLocalPosition(Vec3(0));
    made->SetLocalScale(1);
    cells.push_back(made);
  }
  return at < cells.size() ? cells[at] : nullptr;
}

void DungeonMapBubble::SetData(const ResList& rewards) {
  // Cells are reused between boxes: after a box of five rewards, a box of two would otherwise
  // still show three old ones.
  for (auto* cells : {&_boxRewardItemsPar1, &_boxRewardItemsPar2}) {
    for (const Ref<Node>& cell : *cells) {
      if (cell) cell->SetActive(false);
    }
  }
  if (!_par1 || !_par2) return;
  for (size_t i = 0; i < rewards.size(); ++i) {
    // Three rewards go on the first line and the rest on the second: the fourth, i = 3, becomes
    // cell 0 there.
    const bool first = i <= 2;
    const Ref<Node> cell = first ? Cell(*_par1, _boxRewardItemsPar1, i) : Cell(*_par2, _boxRewardItemsPar2, i - 3);
    if (!cell) continue;
    FillRewardCell(*cell, rewards[i]);
    cell->SetActive(true);
  }
}

// The map.

std::vector<LevelPointItemData> DungeonMapWindow::CutRows(const std::vector<LevelPointData>& points) {
  std::vector<LevelPointItemData> rows;
  const int count = static_cast<int>(points.size());
  // The last point alone does not open a row. 13 points give rows 1–4, 5–8 and 9–12, with 13 kept
  // as the big box; 11 points give 1–4, 5–8 and 9–11. No points or a single one give no rows.
  for (int start = 0; start < count - 1; start += 4) {
    LevelPointItemData& row = rows.emplace_back();
    for (int at = start; at < std::min(start + 4, count); ++at) row.LevelPointDatas.push_back(points[at]);
  }
  // Set before the reversal, while the back is still the row with the highest points. A last point
  // that also fits in the row is held in both places.
  if (!rows.empty()) rows.back().lastLevelPointData = points.back();
  // The list is drawn from the top down and the map climbs upwards, so index 0 has to be the
  // highest row.
  std::ranges::reverse(rows);
  return rows;
}

// Gives the scroll position that brings a point into view. 0 is the top of the map and maxY its
// bottom, so higher numbers give smaller values. Needs the rows and the row height from SetUpList.
float DungeonMapWindow::GetTargetNumContentY(int num) const {
  const Padding& offset = tableViewTM->Offset;
  const float maxY = levelPointItemH * static_cast<float>(levelPointItemDatas.size()) + offset.top + offset.bottom -
                     tableViewTM->ViewportHeight();
  // The first five points share the bottom position, so the map does not scroll for them.
  if (num < 6) return maxY;
  const int k = num - 5;
  // From point 6 on, k counts points past the fifth: 6 gives k = 1, no whole row and offset 1; 11
  // gives k = 6, one row height and offset 2. Near the top the result stops at 0.
  const float y =
      maxY - (levelPointItemH * static_cast<float>(k / 4) + static_cast<float>(smallLevelPointItemPos[k % 4]));
  return y <= 0 ? 0 : y;
}

void DungeonMapWindow::PrivateAwake() {
  _timeText = GetItem<LocalizeTextMeshProUGUI>("Root/TimeGroup/e_TimeText");
  _mask = Find("Root/e_mask");
  _boxRewardShowPar = Find("Root/e_boxRewardShowPar");
  _content = Find("Root/Rank/e_Scroll View/Viewport/e_Content");
  OnClick("Root/Help/e_HelpButton", Bind(this, &DungeonMapWindow::OnClickHelpButton), false);
  OnClick("Root/Close/e_CloseButton", Bind(this, &DungeonMapWindow::OnClick_CloseButton), false);
  if (const Ref<Node> bubble = Find(Manager().Named("Root/e_boxRewardShowPar/p_FlowerDungeonMapForm"))) {
    smallLevelPointBoxShowQiPao = bubble->GetOrAdd<DungeonMapBubble>();
  }
  tableViewTM = Child("Root/Rank/e_Scroll View")->GetOrAdd<TableView_TM>();
}

void DungeonMapWindow::OnOpenWindow(const Args& args) {
  if (!args.Empty()) onCloseMapUI = args[0].TryGet<Action<>>().value_or(Action<>());
  if (smallLevelPointBoxShowQiPao) smallLevelPointBoxShowQiPao->SetActive(false);
  // The mask is up from the start and doubles as the sign that the map is animating, which
  // IsAnimating reads. Each way the walk can end must go through HideMask, or the mask stays.
  if (_mask) _mask->SetActive(true);
  SetUpList();
  RefreshTime();

  ActivityDungeonManager& manager = Manager();
  // A start still waiting from an earlier opening must not set off a second walk.
  _pendingStart.Kill();
  // The first opening begins at the top, waits a second and scrolls down to the player's point.
  // Later openings begin at that point; they go straight to PlayViewAni if there is no progress to
  // show, and after a second if there is.
  if (!manager.StorageDungeon().IsPlayPreviewAni()) {
    _pendingStart = Tweens::DelayedCall(1, Guard(this, [this] {
                                          const float target = GetTargetNumContentY(Manager().GetLastNum());
                                          tableViewTM->ScrollToTargetContentPos(
                                              target, Ease::OutCubic, previewAniTime, false, Guard(this, [this] {
                                                // Marked when the scroll arrives and not when it is
                                                // planned, so a map closed during the first wait
                                                // plays the preview again next time.
                                                Manager().StorageDungeon().SetIsPlayPreviewAni(true);
                                                _pendingStart =
                                                    Tweens::DelayedCall(0, Guard(this, [this] { PlayViewAni(); }));
                                              }));
                                        }));
  } else if (manager.GetLastNum() == manager.GetCurNum()) {
    PlayViewAni();
  } else {
    _pendingStart = Tweens::DelayedCall(1, Guard(this, [this] { PlayViewAni(); }));
  }
}

void DungeonMapWindow::SetUpList() {
  levelPointDatas = Manager().GetLevelPointDatas();
  levelPointItemDatas = CutRows(levelPointDatas);
  levelPointItemObj = ResourcesManager::Instance().LoadResource<Layout>(Manager().Layout("P_FlowerDungeonMapLocus"));
  // The height comes from the root node of the row's layout. It has to be known before the reload,
  // which asks for sizes, and before any target position is worked out.
  levelPointItemH = levelPointItemObj && levelPointItemObj->Data().nodes.front().rect
                        ? levelPointItemObj->Data().nodes.front().rect->sizeDelta.y
                        : 0;
  // The callbacks are installed once. They read the window's members when called, so later
  // openings just replace the data and reload.
  if (!tableViewTM->IsInitialised()) {
    tableViewTM->Init({
        .numberOfCells = Guard(this, [this] { return static_cast<int>(levelPointItemDatas.size()); }),
        .sizeOfIndex = Guard(this, [this](int) { return levelPointItemH; }),
        .transformOfIndex = Guard(this, [this](int index) { return MakeRow(index); }),
        .onInitCell = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellInit(cell, index); }),
        .identifierOfIndex = Guard(this, [](int) { return std::string("levelPointItem"); }),
        .onCellMove = Guard(this, [this](TableView_TM::Cell, int) { SortCell(); }),
        .onStopMove = Guard(this, [] {}),
        .centralized = false,
        .isReloadMove = true,
    });
  }
  // Emptied before the reload, during which OnCellInit fills it again with the rows in use.
  curActiveLevelPointItems.clear();
  // 0 is the top of the map, where the preview starts; otherwise the list jumps to the last number
  // shown, not the current one, so that the walk can be watched.
  const float target = Manager().StorageDungeon().IsPlayPreviewAni() ? GetTargetNumContentY(Manager().GetLastNum()) : 0;
  tableViewTM->ReloadData(TableView_TM::ReloadType::JumpTo, 0, false, target);
  SortCell();
}

TableView_TM::Cell DungeonMapWindow::MakeRow(int index) {
  // A recycled row is already bound and gets its new data in OnCellInit.
  if (TableView_TM::Cell reused = tableViewTM->DequeueReusabelCell(index)) return reused;
  if (!levelPointItemObj) return nullptr;
  const Ref<Node> made = levelPointItemObj->Instantiate(_content.Get());
  const Ref<DungeonMapRow> row = made->GetOrAdd<DungeonMapRow>();
  row->Bind(Kind(), Manager().Named("e_FlowerDungeonMapLocusItem"));
  return row;
}

void DungeonMapWindow::OnCellInit(TableView_TM::Cell cell, int index) {
  const Ref<DungeonMapRow> row = cell.As<DungeonMapRow>();
  if (!row || index < 0 || index >= static_cast<int>(levelPointItemDatas.size())) return;
  const Ref<RectTransform> rect = row->GetRect();
  Vec2 position = rect->AnchoredPosition();
  // Drops the fraction of a unit: -312.6 becomes -312.
  position.y = std::trunc(position.y);
  rect->SetAnchoredPosition(position);
  row->SetData(index, levelPointItemDatas[index],
               Guard(this, [this](int kind, Vec3 at, ResList rewards,
                                  bool opened) { OnClickLevelPointItemBox(kind, at, std::move(rewards), opened); }),
               Guard(this, [this](LevelPointData point) { OnClickLevelPointItemLevel(std::move(point)); }));
  // A recycled row may still be in the list and must not be entered twice.
  if (std::ranges::find(curActiveLevelPointItems, row) == curActiveLevelPointItems.end())
    curActiveLevelPointItems.push_back(row);
}

void DungeonMapWindow::SortCell() {
  // Rows that were recycled or destroyed since the last call are dropped first, so the sort below
  // can read index without a null check.
  std::erase_if(curActiveLevelPointItems,
                [](const Ref<DungeonMapRow>& row) { return !row || !row->OwnNode().ActiveSelf(); });
  // Highest index first, each then moved to the end: rows 2, 0 and 1 are handled as 2, 1, 0, which
  // leaves the top row as the last sibling.
  std::ranges::stable_sort(curActiveLevelPointItems, std::greater<>(),
                           [](const Ref<DungeonMapRow>& row) { return row->index; });
  for (const Ref<DungeonMapRow>& row : curActiveLevelPointItems) row->OwnNode().SetAsLastSibling();
}

Ref<DungeonMapRow> DungeonMapWindow::RowShowing(int num) const {
  // Looks through visible cells only. Null means the point is off screen, and the walk then ends.
  for (const TableView_TM::Cell& cell : tableViewTM->GetVisibleCells()) {
    const Ref<DungeonMapRow> row = cell.As<DungeonMapRow>();
    if (row && row->Holds(num)) return row;
  }
  return nullptr;
}

bool DungeonMapWindow::IsAnimating() const { return _mask && _mask->ActiveSelf(); }

void DungeonMapWindow::HideMask() {
  if (_mask) _mask->SetActive(false);
}

void DungeonMapWindow::PlayViewAni() {
  ActivityDungeonManager& manager = Manager();
  // Equal numbers mean there is no progress left to show.
  if (manager.GetCurNum() == manager.GetLastNum()) return HideMask();
  PlaySmallLevelPointItemAni();
}

// Plays one step, from the last number shown to the next. The completion moves the last number on
// and calls this again until it meets the current number, so the steps chain through callbacks and
// not in a loop.
void DungeonMapWindow::PlaySmallLevelPointItemAni() {
  ActivityDungeonManager& manager = Manager();
  const int num = manager.GetLastNum();
  const Ref<DungeonMapRow> row = RowShowing(num);
  // Off screen there is nothing to walk along: the map is left to the player.
  if (!row) return HideMask();

  const int all = manager.GetAllNum();
  // The next point is the map's last. It is drawn by the row and not by a small point, so this
  // step has its own completion, and no further step follows it.
  if (num + 1 == all) {
    _fill = row->PlaySliderAni(
        num, smallLevelPointItemAniTime, Guard(this, [this, row, all] {
          ActivityDungeonManager& manager = Manager();
          // The order matters: the last number moves on, Refresh reads the new state into
          // box4State, and the check below relies on it.
          manager.RefreshLastLayerNum();
          if (row) row->Refresh();
          // Point numbers start at 1 and the list at 0, so point 11 of 11 is at index 10.
          const LevelPointData& last = levelPointDatas.at(all - 1);
          if (last.type == LevelPointData::kLastBox && row && row->box4State == ActivityDungeonManager::kReached) {
            // Marked received before the reward is given; a later walk finds the box finished and
            // not reached, and does not grant it again.
            manager.AddReceivedNums(all);
            manager.ReceiveReward(last.boxResDatas);
            manager.BITileDungeonRewards(last.id);
            // The box marked received and what it holds go to the disk in one save, before its window shows them.
            KeptClaims::SaveWithProfile();
            ShowDungeonCollect(1, last.boxResDatas,
                               Guard(this,
                                     [this, row] {
                                       if (row) row->Refresh();
                                       HideMask();
                                     }),
                               last.boxResId);
            return;
          }
          HideMask();
        }));
    return;
  }

  // The next point may be in the row above: after 4 comes 5, which belongs to another row. So its
  // row is looked up anew.
  const Ref<DungeonMapRow> nextRow = RowShowing(num + 1);
  const Ref<DungeonMapPoint> next = nextRow ? nextRow->PointView(num + 1) : nullptr;
  if (!next) return HideMask();
  _fill = row->PlaySliderAni(num, smallLevelPointItemAniTime,
                             Guard(this, [this, next] { OnSmallLevelPointItemAniComplete(next); }));
  // The map scrolls along while the path fills. Among the first five points the target does not
  // change, and the check below skips the scroll.
  const float target = GetTargetNumContentY(num + 1);
  const float position = tableViewTM->Scroll().Content()->AnchoredPosition().y;
  if (std::abs(position - target) > 0.5f) {
    // Distance divided by step time is a speed: 120 units with a step of 0.5 s give 240 units a
    // second, so the scroll arrives together with the fill.
    tableViewTM->ScrollToTargetContentPos(target, Ease::Linear,
                                          std::abs(target - position) / smallLevelPointItemAniTime, true);
  }
}

void DungeonMapWindow::OnSmallLevelPointItemAniComplete(Ref<DungeonMapPoint> view) {
  ActivityDungeonManager& manager = Manager();
  // Must come before the view's Refresh, which reads the state that goes with the last number.
  manager.RefreshLastLayerNum();
  // Shared by both ways out: called directly for a level, and from the collect window's callback
  // for a box. The walk therefore waits until the player has taken the reward.
  const auto goOn = Guard(this, [this] {
    ActivityDungeonManager& manager = Manager();
    if (manager.GetCurNum() == manager.GetLastNum()) return HideMask();
    PlaySmallLevelPointItemAni();
  });
  if (!view) return goOn();
  view->Refresh();
  const LevelPointData point = view->Point();
  // Just a box that is reached and not yet received pays out. One that is already finished is
  // walked past.
  if (point.type == LevelPointData::kBox && view->state == ActivityDungeonManager::kReached) {
    manager.AddReceivedNums(point.num);
    manager.ReceiveReward(point.boxResDatas);
    manager.BITileDungeonRewards(point.id);
    // A box has no level to win, so opening it is what carries the player on: a box at 6 passes 7.
    // This has to come before the save and before goOn compares the two numbers.
    manager.AddCurNum(point.num + 1);
    KeptClaims::SaveWithProfile();
    ShowDungeonCollect(0, point.boxResDatas,
                       Guard(this,
                             [view, goOn] {
                               if (view) view->Refresh();
                               goOn();
                             }),
                       point.boxResId);
    return;
  }
  goOn();
}

void DungeonMapWindow::ShowDungeonCollect(int showType, const ResList& rewards, Action<> callback, int boxResId) {
  const std::string window = Manager().Layout(showType != 0 ? "UIFlowerDungeonCollectBig" : "UIFlowerDungeonCollect");
  // The collect window reads these by position: rewards, callback, box picture.
  Manager().Windows().OpenWindow(window, false, {rewards, std::move(callback), boxResId});
}

void DungeonMapWindow::OnClickLevelPointItemBox(int kind, Vec3 position, ResList rewards, bool) {
  if (!smallLevelPointBoxShowQiPao || !_boxRewardShowPar) return;
  smallLevelPointBoxShowQiPao->SetActive(true);
  smallLevelPointBoxShowQiPao->SetData(rewards);
  const Vec2 local = CommonUtils::WorldToCanvasPos(_boxRewardShowPar->GetRect().Get(), position);
  // The bubble stands above what was tapped, by 156 units for a small box and by 85 for the big
  // one.
  smallLevelPointBoxShowQiPao->OwnNode().SetLocalPosition(Vec3(local.x, local.y + (kind == 0 ? 156.f : 85.f), 0));
}

void DungeonMapWindow::OnClickLevelPointItemLevel(LevelPointData point) {
  ActivityDungeonManager& manager = Manager();
  // The tap is reported even when the dungeon is no longer open and no tip follows.
  manager.BITileDungeonLevel(point.id);
  if (manager.IsActivityOpened())
    manager.Windows().OpenWindow(manager.Layout("UITileFlowerDungeonTip"), false, {point});
}

void DungeonMapWindow::Update() {
  DungeonWindow::Update();
  // Any press puts the bubble away; a click that then lands on a box shows it again with that
  // box's contents.
  if (smallLevelPointBoxShowQiPao && smallLevelPointBoxShowQiPao->OwnNode().ActiveSelf() && Input::MouseWentDown())
    smallLevelPointBoxShowQiPao->SetActive(false);
}

void DungeonMapWindow::OnClickHelpButton() {
  PlayButton();
  Manager().Windows().OpenWindow(Manager().Layout("UIFlowerDungeonPopInfo"), false, {});
}

void DungeonMapWindow::OnClick_CloseButton() {
  PlayButton();
  const Dungeon dungeon = Kind();
  // Taken out of the member so that it can run once only. The closing callback holds copies and
  // does not need the window.
  Action<> onClose = std::exchange(onCloseMapUI, {});
  CloseWindowWithinUIMgr(true, [dungeon, onClose] {
    if (onClose) onClose();
    EventDispatcher::Instance().DispatchEvent(dungeon == Dungeon::Flower ? EventEnum::OnFlowerDungeonMapClose
                                                                         : EventEnum::OnParisDungeonMapClose);
  });
}

void DungeonMapWindow::OnCloseWindow(bool) {
  // Neither the delayed start nor the filling path may go on and grant boxes once the map has
  // closed.
  _pendingStart.Kill();
  _fill.Kill();
}

// The collect windows.

void DungeonCollectWindow::PrivateAwake() {
  _rewardGroup1 = Find("GameObject/RewardGroup1/e_RewardGroup1");
  _rewardGroup2 = Find("GameObject/RewardGroup2/e_RewardGroup2");
  OnClick("Root/e_CollectBtn/e_Btn", Bind(this, &DungeonCollectWindow::OnClick_Btn), false);
  tempItem = ResourcesManager::Instance().LoadResource<Layout>(Manager().Layout("e_FlowerDungeonCollectItem"));
}

void DungeonCollectWindow::OnOpenWindow(const Args& args) {
  // A close without a hide animation leaves the flag set by OnClick_Btn, so each opening clears
  // it.
  isPlayingAnim = false;
  if (!args.Empty()) {
    // An argument of the wrong type counts as absent: no rewards, or no callback.
    rewardList = args[0].TryGet<ResList>().value_or(ResList());
    _onCloseCallBack = args.Size() > 1 ? args[1].TryGet<Action<>>().value_or(Action<>()) : Action<>();
    if (args.Size() > 2) boxResId = args[2].TryGet<int>().value_or(0);
  }
  for (size_t i = 0; i < rewardList.size() && tempItem; ++i) {
    // The first three rewards go to the first line, the others to the second, as in the map's
    // bubble.
    const Ref<Node> line = i < 3 ? _rewardGroup1 : _rewardGroup2;
    if (!line) continue;
    const Ref<Node> cell = tempItem->Instantiate(line.Get());
    cell->SetLocalPosition(Vec3(0));
    cell->SetLocalScale(1);
    FillRewardCell(*cell, rewardList[i]);
  }
  // The big window has no box picture to fill in.
  if (_big) return;
  SetSprite(GetItem<Image>("Root/Box/e_di"), BoxSprite(Kind(), "di", boxResId));
  SetSprite(GetItem<Image>("Root/Box/e_di/e_gai"), BoxSprite(Kind(), "close", boxResId));
}

void DungeonCollectWindow::OnClick_Btn() {
  if (isPlayingAnim) return;
  PlayButton();
  // The big window has no hide state to wait for and closes at once.
  if (_big) return Close();
  HideThen(kCollectHide, Guard(this, [this] { Close(); }));
  // Taps during the hide are ignored until the window has gone.
  isPlayingAnim = true;
}

void DungeonCollectWindow::Close() {
  // Taken out before the call so it runs once. It runs before the window closes, and for the map
  // it refreshes the box and sets the walk going again.
  Action<> callback = std::exchange(_onCloseCallBack, {});
  if (callback) callback();
  CloseWindowWithinUIMgr(true);
}

// The congratulations window.

void DungeonCongratulationsWindow::PrivateAwake() {
  _timeText = GetItem<LocalizeTextMeshProUGUI>("Root/e_TextTime");
  _flowerdungeon = Find("Root/e_flowerdungeon");
  _icon = Find("Root/e_flowerdungeon/e_Icon");
  _numberText = GetItem<LocalizeTextMeshProUGUI>("Root/e_flowerdungeon/e_NumberText");
  _homeBtn = Find("Root/e_HomeBtn");
  _fitmentButton = Find("Root/e_fitmentButton");
  _continueBtn = Find("Root/e_ContinueBtn");
  OnClick("Root/e_HomeBtn/e_HomeBtn", Bind(this, &DungeonCongratulationsWindow::OnClickHomeBtn1), false);
  OnClick("Root/e_ContinueBtn/e_ContinueBtn", Bind(this, &DungeonCongratulationsWindow::OnClickHomeBtn1), false);
  OnClick("Root/e_fitmentButton/e_fitmentButton", Bind(this, &DungeonCongratulationsWindow::OnClickFitmentButton1),
          false);
}

void DungeonCongratulationsWindow::OnOpenWindow(const Args&) {
  ActivityDungeonManager& manager = Manager();
  // A level already completed pays no coins again, so a replay hides the coin display and the
  // offer to double it.
  const bool replay = manager.isCompleteThisNum;
  if (_flowerdungeon) _flowerdungeon->SetActive(!replay);
  const bool video = AdSubSystem::Instance().CanPlayRVFlowerDungeon(kPlacement);
  // Either the home button stands alone, on a replay or when no video is ready, or the video and
  // continue buttons stand together. Home and continue do the same thing.
  if (_homeBtn) _homeBtn->SetActive(!video || replay);
  if (_fitmentButton) _fitmentButton->SetActive(video && !replay);
  if (_continueBtn) _continueBtn->SetActive(video && !replay);
  if (_numberText) _numberText->SetText(CommonUtils::FormatNumber(manager.settlementRewards));
  RefreshTime();
  AudioManager::Instance().PlaySound(kVictorySound, false);
}

void DungeonCongratulationsWindow::OnClickHomeBtn1() {
  if (isPlayingAnim) return;
  PlayButton();
  LevelDataModel& level = LevelDataModel::Instance();
  level.SendLevelInfoBI();
  // Set before the jump home, so that it is in place when the lobby takes over.
  Manager().IsBackHoneFormGame = true;
  level.VictoryJumpHomeLogic(level.HasWatchRv ? "" : "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN");
  CloseWindowWithinUIMgr(true);
}

void DungeonCongratulationsWindow::OnClickFitmentButton1() {
  if (isPlayingAnim) return;
  PlayButton();
  AdSubSystem& ads = AdSubSystem::Instance();
  // The video was available when the window opened but may not be any more.
  if (!ads.CanPlayRVFlowerDungeon(kPlacement)) return;
  constexpr float kBlockSeconds = 1.5f;
  // Holds off all the buttons until OnVideo clears it, so the player cannot leave for home or ask
  // for a second video in the meantime.
  isPlayingAnim = true;
  ads.PlayRV(kPlacement,
             AddTouchBlockUntilAnswer(kBlockSeconds, Guard(this, [this](bool success) { OnVideo(success); })));
}

void DungeonCongratulationsWindow::OnVideo(bool success) {
  // Cleared before the result is looked at: after a failed video the buttons work again and it can
  // be retried.
  isPlayingAnim = false;
  if (!success) return;
  try {
    LevelDataModel::Instance().HasWatchRv = true;
    ActivityDungeonManager& manager = Manager();
    // The video adds one more share equal to the level's coins; the label then counts up to both
    // shares together.
    const int coins = manager.settlementRewards;
    UserData::Instance().AddRes(
        ResourceId::Coin, coins,
        ItemChangeReasonArgs(ItemChangeReason::Ads, std::to_string(LevelGroupSystem::Instance().GetPassedLevelCount()),
                             std::to_string(manager.curLevelID), std::string(kPlacement)));
    // Saved before the animation starts, so the coins do not depend on the window staying open.
    KeptClaims::SaveWithProfile();
    // The offer counts once, so its button goes as soon as the coins are added.
    if (_fitmentButton) _fitmentButton->SetActive(false);
    if (_icon) {
      // Four yoyo loops grow, shrink, grow and shrink again, with the icon largest after one and
      // after three times rvAniTime. The number changes at those two moments.
      _tweens.push_back(
          Tweens::Scale(_icon, Vec3(1.2f, 1.2f, 1.2f), rvAniTime).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo));
    }
    const Ref<LocalizeTextMeshProUGUI> number = _numberText;
    _tweens.push_back(Tweens::DelayedCall(rvAniTime, [number, coins] {
      // Half of the added share: 40 coins show 60 here and 80 at the second peak. Halves round
      // down, so 25 shows 37 and then 50.
      if (number) number->SetText(CommonUtils::FormatNumber(coins + coins / 2));
    }));
    _tweens.push_back(Tweens::DelayedCall(3 * rvAniTime, [number, coins] {
      if (number) number->SetText(CommonUtils::FormatNumber(2 * coins));
    }));
  } catch (const std::exception& error) {
    Log::Error("{}", error.what());
  }
}

void DungeonCongratulationsWindow::OnDestroy() {
  // The icon's scaling and the delayed labels must not outlive the window.
  for (const Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
}

// The info window.

void DungeonPopInfoWindow::PrivateAwake() {
  OnClick("Root/Close/e_CloseBtn", Bind(this, &DungeonPopInfoWindow::OnClickCloseBtn), false);
}

void DungeonPopInfoWindow::OnClickCloseBtn() {
  if (isPlayingAnim) return;
  PlayButton();
  HideThen(kInfoHide, Guard(this, [this] { CloseWindowWithinUIMgr(true); }));
}

// The guide.

void DungeonPopGuideWindow::PrivateAwake() {
  _root = Find("Root");
  _up = Find("Root/e_Up");
  _down = Find("Root/e_Down");
  _mask_bg = GetItem<Image>("Root/e_mask_bg");
  OnClick("Root/e_CloseBtn", Bind(this, &DungeonPopGuideWindow::OnClickCloseBtn), false);
}

void DungeonPopGuideWindow::OnOpenWindow(const Args& args) {
  if (args.Size() > 0) guide1Pos = args[0].TryGet<Vec3>().value_or(Vec3(0));
  if (args.Size() > 1) guide1sizeDelta = args[1].TryGet<Vec2>().value_or(Vec2(0));
  // The panel is optional. With it the frame can follow the panel when the layout changes; without
  // it the position and size given at opening stay in use.
  _panel = args.Size() > 2 ? args[2].TryGet<Ref<Node>>().value_or(nullptr) : nullptr;
  guide2Pos = M3GameManager::HasInstance() ? M3GameManager::Instance().GetDungeonLockItemGuidePos() : Vec3(0);
  stage = 1;
  LayOutStage();
}

void DungeonPopGuideWindow::Update() {
  // Lays out again only when the screen or the root has changed size, as after a rotation.
  // LayOutStage records both sizes, which is what ends the repetition.
  if (!_root || (Screen::Size() == _laidFor && _root->GetRect()->Size() == _laidIn)) return;
  // World positions move with the layout, so both targets are read again before the frame is
  // drawn.
  if (_panel) {
    guide1Pos = _panel->Position();
    guide1sizeDelta = _panel->GetRect()->Size();
  }
  if (M3GameManager::HasInstance()) guide2Pos = M3GameManager::Instance().GetDungeonLockItemGuidePos();
  LayOutStage();
}

void DungeonPopGuideWindow::LayOutStage() {
  if (!_root) return;
  _laidFor = Screen::Size();
  _laidIn = _root->GetRect()->Size();
  const auto canvas = UIRoot::Instance().mRootCanvas;
  // The cut-out is measured in the screen's pixels, the areas it frames in the interface's units.
  const float pixelsPerUnit = static_cast<float>(Screen::Width()) / canvas->GetRect()->Size().x;
  const bool tablet = CommonUtils::IsAtMost16By10();
  Vec3 screenPoint(0);
  Vec2 cutOut(0);
  if (stage == 1) {
    if (const auto camera = CameraManager::UICamera()) screenPoint = camera->WorldToScreenPoint(guide1Pos);
    const Vec2 local = CommonUtils::WorldToCanvasPos(_root->GetRect().Get(), guide1Pos);
    // The pointer hangs 166 units below the centre of the panel.
    if (_up) _up->SetLocalPosition(Vec3(local.x, local.y - 166, 0));
    cutOut = guide1sizeDelta * pixelsPerUnit;
  } else {
    const bool hasBoard = M3GameManager::HasInstance() && M3GameManager::Instance().sceneCameras;
    // An orthographic size is half the height shown, so the fallback of 7.2 stands for 14.4 world
    // units.
    const float cameraSize = hasBoard ? M3GameManager::Instance().sceneCameras->OrthographicSize() : 7.2f;
    if (hasBoard) screenPoint = M3GameManager::Instance().sceneCameras->WorldToScreenPoint(guide2Pos);
    // The seats are seen by the board's camera and the pointer belongs to the interface, so the
    // position goes through the screen, which both share.
    const Vec2 local = CommonUtils::ScreenToCanvasPos(_root->GetRect().Get(), screenPoint);
    // Both forms agree at a camera size of 7.2, where 1180.8 / 7.2 is 164. With a larger camera
    // size the tablet's offset shrinks along with the board.
    if (_down) _down->SetLocalPosition(Vec3(local.x, local.y + (tablet ? 1180.8f / cameraSize : 164.f), 0));
    // The locked seats' frame is 290 × 114 units of the interface at its reference height of 1334 units, over which the
    // board's camera shows 14.4 world units: drawn at the board's own scale, which the interface does not follow on a
    // short screen.
    constexpr float kWorldPerUnit = 14.4f / 1334;
    // The last factor is the pixels per world unit. At a height of 1334 and a camera size of 7.2
    // the frame is 290 × 114 pixels; at a camera size of 9 it is 232 × 91.2.
    cutOut = Vec2(290, 114) * kWorldPerUnit * (static_cast<float>(Screen::Height()) / (2 * cameraSize));
  }
  if (_up) _up->SetActive(stage == 1);
  if (_down) _down->SetActive(stage == 2);
  // The pointer stands at its target; its words stay in the middle of the screen.
  for (const Ref<Node>& pointer : {_up, _down}) {
    const Ref<Node> words = pointer ? pointer->Find("Tip") : nullptr;
    if (!words) continue;
    const Vec3 at = words->LocalPosition();
    // Moves the words back by the pointer's own offset: a pointer at x = 120 gets its words at
    // -120, which is the middle of the root.
    words->SetLocalPosition(Vec3(-pointer->LocalPosition().x, at.y, at.z));
  }
  if (!_mask_bg) return;
  // Works on a clone, so the values do not end up in a material that other images may share.
  MaterialPtr material = _mask_bg->GetMaterial() ? _mask_bg->GetMaterial()->Clone() : Material::Create("SoftWindow");
  // The centre is given as a share of the screen, 540 of 1080 being 0.5, while the width and
  // height below stay in pixels.
  material->SetFloat("_RectCenterX", screenPoint.x / static_cast<float>(Screen::Width()));
  material->SetFloat("_RectCenterY", screenPoint.y / static_cast<float>(Screen::Height()));
  material->SetFloat("_RectWidth", cutOut.x);
  material->SetFloat("_RectHeight", cutOut.y);
  material->SetFloat("_EdgeAlpha", 0.6f);
  material->SetFloat("_BlurTransition", 10);
  _mask_bg->SetMaterial(material);
}

void DungeonPopGuideWindow::OnClickCloseBtn() {
  PlayButton();
  // The first tap moves on from the panel to the locked seats, the second closes the guide.
  if (stage == 1) {
    stage = 2;
    return LayOutStage();
  }
  CloseWindowWithinUIMgr(true);
}

void RegisterDungeonWindows() {
  // Every window is registered once for each dungeon, under separate names. A new window needs
  // both entries.
  RegisterComponent<UITileFlowerDungeonController>("UITileFlowerDungeonController");
  RegisterComponent<UITileParisDungeonController>("UITileParisDungeonController");
  RegisterComponent<UITileFlowerDungeonTipController>("UITileFlowerDungeonTipController");
  RegisterComponent<UITileParisDungeonTipController>("UITileParisDungeonTipController");
  RegisterComponent<UIFlowerDungeonMapController>("UIFlowerDungeonMapController");
  RegisterComponent<UIParisDungeonMapController>("UIParisDungeonMapController");
  RegisterComponent<UIFlowerDungeonCollectController>("UIFlowerDungeonCollectController");
  RegisterComponent<UIParisDungeonCollectController>("UIParisDungeonCollectController");
  RegisterComponent<UIFlowerDungeonCollectBigController>("UIFlowerDungeonCollectBigController");
  RegisterComponent<UIParisDungeonCollectBigController>("UIParisDungeonCollectBigController");
  RegisterComponent<UIFlowerDungeonCongratulationsController>("UIFlowerDungeonCongratulationsController");
  RegisterComponent<UIParisDungeonCongratulationsController>("UIParisDungeonCongratulationsController");
  RegisterComponent<UIFlowerDungeonPopInfoController>("UIFlowerDungeonPopInfoController");
  RegisterComponent<UIParisDungeonPopInfoController>("UIParisDungeonPopInfoController");
  RegisterComponent<UIFlowerDungeonPopGuideController>("UIFlowerDungeonPopGuideController");
  RegisterComponent<UIParisDungeonPopGuideController>("UIParisDungeonPopGuideController");
  RegisterComponents<DungeonMapRow, DungeonMapPoint, DungeonMapBubble>();
}

}  // namespace velmora
