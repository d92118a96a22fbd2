#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/tweens/tween.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "ui/lists/table_view_tm.h"
#include "ui/tools/game_ui_component.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Image;
class Layout;
class LocalizeTextMeshProUGUI;

// The flower dungeon's windows and the Paris dungeon's are these classes, each made for one dungeon.
template <class Core, Dungeon kDungeon>
class DungeonWindowOf : public Core {
 public:
  DungeonWindowOf() : Core(kDungeon) {}
};

// A dungeon's window: its manager, and the dungeon's time left on a text that refreshes once a second.
class DungeonWindow : public UIWindowController {
 public:
  Dungeon Kind() const { return _dungeon; }
  ActivityDungeonManager& Manager() const { return ActivityDungeonManager::Of(_dungeon); }

 protected:
  explicit DungeonWindow(Dungeon dungeon) : _dungeon(dungeon) {}

  void Update() override;
  // The time left, or the end text once it has run out; after that it stays.
  void RefreshTime();
  // Plays the hide state when the window has it, then calls back; ignores taps meanwhile.
  void HideThen(std::string_view state, Action<> then);

  Ref<LocalizeTextMeshProUGUI> _timeText;
  float updaRate = 1;
  bool stopUpdate = false;
  bool isPlayingAnim = false;

 private:
  Dungeon _dungeon;
};

// Introduces the dungeon, or before it unlocks tells the level to reach.
class TileDungeonJoinWindow : public DungeonWindow {
 public:
  enum ShowType { kPreview = 0, kJoin = 1 };

  int showType = kJoin;

 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void ShowContinue();
  void OnClickContinueButton();
  void OnClick_CloseButton();
};

// The chosen point of the map, and the button that plays its level.
class TileDungeonTipWindow : public DungeonWindow {
 public:
  LevelPointData levelPointData;
  bool hasPoint = false;

 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickGiveBtn();
  void OnClickCloseBtn();
  void EnterLevel();
};

class DungeonMapWindow;

// One point of the map: a level with its number, or a box.
class DungeonMapPoint : public GameUIComponent {
 public:
  using BoxClick = Action<int, Vec3, ResList, bool>;
  using LevelClick = Action<LevelPointData>;

  void SetData(Dungeon dungeon, const LevelPointData& point, BoxClick onBox, LevelClick onLevel);
  void Refresh();
  const LevelPointData& Point() const { return levelPointData; }

  LevelPointData levelPointData;
  int state = 0;

 private:
  void PrivateAwake() override;
  void OnClickSelfBtn();

  Dungeon _dungeon = Dungeon::Flower;
  BoxClick OnClickLevelPointItemBox;
  LevelClick OnClickLevelPointItemLevel;
  Ref<Node> _not, _ing, _pass, _box, _customs, _levelNum;
  Ref<Image> _di, _gai, _kai;
};

// One row of the map: up to four points on their path, and the last box of the map on the top row.
class DungeonMapRow : public TableViewCell_TM {
 public:
  void Bind(Dungeon dungeon, std::string_view pointName);
  void SetData(int index, const LevelPointItemData& data, DungeonMapPoint::BoxClick onBox,
               DungeonMapPoint::LevelClick onLevel);
  void Refresh();
  // Fills the path after the point, then calls back; at once for a point that the row does not hold.
  Tween PlaySliderAni(int num, float stepTime, Action<> onComplete);
  bool Holds(int num) const;
  Ref<DungeonMapPoint> PointView(int num) const;

  int index = 0;
  LevelPointItemData levelPointItemData;
  int box4State = 0;

 private:
  void OnClickBox4();

  Dungeon _dungeon = Dungeon::Flower;
  std::vector<Ref<Image>> fileds;
  std::vector<Ref<DungeonMapPoint>> smallLevelPointItems;
  Ref<Node> _box_4_, _guan, _kai;
  DungeonMapPoint::BoxClick OnClickLevelPointItemBox;
};

// The rewards of a tapped box, in two lines of three.
class DungeonMapBubble : public GameUIComponent {
 public:
  void SetData(const ResList& rewards);

 private:
  void PrivateAwake() override;
  Ref<Node> Cell(Node& line, std::vector<Ref<Node>>& cells, size_t index);

  Ref<Node> _par1, _par2, _formItem;
  std::vector<Ref<Node>> _boxRewardItemsPar1, _boxRewardItemsPar2;
};

// The dungeon's track, rows of four points from the bottom up. On opening it walks from the last point shown to the
// one reached, paying each box that it passes.
class DungeonMapWindow : public DungeonWindow {
 public:
  static constexpr float previewAniTime = 3;
  static constexpr float smallLevelPointItemAniTime = 0.3f;
  // How far the list moves for each of the four points of a row.
  static constexpr int smallLevelPointItemPos[4] = {0, 88, 168, 252};

  // The rows, cut from the track, the top one first.
  static std::vector<LevelPointItemData> CutRows(const std::vector<LevelPointData>& points);
  // Where the list stands to show the point.
  float GetTargetNumContentY(int num) const;
  Ref<TableView_TM> Table() const { return tableViewTM; }
  const std::vector<LevelPointItemData>& Rows() const { return levelPointItemDatas; }
  // The row of the point, if it is on screen.
  Ref<DungeonMapRow> RowShowing(int num) const;
  bool IsAnimating() const;

 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;
  void OnClickHelpButton();
  void OnClick_CloseButton();

  void SetUpList();
  TableView_TM::Cell MakeRow(int index);
  void OnCellInit(TableView_TM::Cell cell, int index);
  void SortCell();
  void PlayViewAni();
  void PlaySmallLevelPointItemAni();
  void OnSmallLevelPointItemAniComplete(Ref<DungeonMapPoint> view);
  void ShowDungeonCollect(int showType, const ResList& rewards, Action<> callback, int boxResId);
  void OnClickLevelPointItemBox(int kind, Vec3 position, ResList rewards, bool opened);
  void OnClickLevelPointItemLevel(LevelPointData point);
  void HideMask();

  Action<> onCloseMapUI;
  std::vector<LevelPointData> levelPointDatas;
  std::vector<LevelPointItemData> levelPointItemDatas;
  Ref<TableView_TM> tableViewTM;
  std::shared_ptr<Layout> levelPointItemObj;
  float levelPointItemH = 0;
  Ref<DungeonMapBubble> smallLevelPointBoxShowQiPao;
  std::vector<Ref<DungeonMapRow>> curActiveLevelPointItems;
  Ref<Node> _mask, _boxRewardShowPar, _content;
  Tween _pendingStart, _scroll, _fill;
};

// Shows a box that the map has paid; closing it lets the map go on.
class DungeonCollectWindow : public DungeonWindow {
 public:
  ResList rewardList;
  int boxResId = 0;

 protected:
  DungeonCollectWindow(Dungeon dungeon, bool big) : DungeonWindow(dungeon), _big(big) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClick_Btn();
  void Close();

  bool _big;
  Action<> _onCloseCallBack;
  std::shared_ptr<Layout> tempItem;
  Ref<Node> _rewardGroup1, _rewardGroup2;
};

template <Dungeon kDungeon>
class DungeonCollectOf : public DungeonCollectWindow {
 public:
  DungeonCollectOf() : DungeonCollectWindow(kDungeon, false) {}
};
template <Dungeon kDungeon>
class DungeonCollectBigOf : public DungeonCollectWindow {
 public:
  DungeonCollectBigOf() : DungeonCollectWindow(kDungeon, true) {}
};

// After a won dungeon level: its coins, a video that pays them again, and the way home.
class DungeonCongratulationsWindow : public DungeonWindow {
 public:
  static constexpr std::string_view kPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_DUNGEONWIN_MOREGEM";
  static constexpr float rvAniTime = 0.1f;

 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;
  void OnClickHomeBtn1();
  void OnClickFitmentButton1();
  void OnVideo(bool success);

  std::vector<Tween> _tweens;
  Ref<Node> _flowerdungeon, _icon, _homeBtn, _fitmentButton, _continueBtn;
  Ref<LocalizeTextMeshProUGUI> _numberText;
};

// What the dungeon is about, from the map's help button.
class DungeonPopInfoWindow : public DungeonWindow {
 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnClickCloseBtn();
};

// Shown once, in the first dungeon level: the panel of targets, then the locked seats.
class DungeonPopGuideWindow : public DungeonWindow {
 public:
  int stage = 1;
  Vec3 guide1Pos{0};
  Vec2 guide1sizeDelta{0};
  Vec3 guide2Pos{0};

 protected:
  using DungeonWindow::DungeonWindow;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  // A resize moves the panel and the seats: both are read again and the stage laid out anew.
  void Update() override;
  void OnClickCloseBtn();
  void LayOutStage();

  // The panel that the first stage frames, when the opener gave it; and the screen's size and the window's that the
  // stage was laid out for.
  Ref<Node> _panel;
  Vec2 _laidFor{0};
  Vec2 _laidIn{0};

  Ref<Node> _root, _up, _down;
  Ref<Image> _mask_bg;
};

using UITileFlowerDungeonController = DungeonWindowOf<TileDungeonJoinWindow, Dungeon::Flower>;
using UITileParisDungeonController = DungeonWindowOf<TileDungeonJoinWindow, Dungeon::Paris>;
using UITileFlowerDungeonTipController = DungeonWindowOf<TileDungeonTipWindow, Dungeon::Flower>;
using UITileParisDungeonTipController = DungeonWindowOf<TileDungeonTipWindow, Dungeon::Paris>;
using UIFlowerDungeonMapController = DungeonWindowOf<DungeonMapWindow, Dungeon::Flower>;
using UIParisDungeonMapController = DungeonWindowOf<DungeonMapWindow, Dungeon::Paris>;
using UIFlowerDungeonCollectController = DungeonCollectOf<Dungeon::Flower>;
using UIParisDungeonCollectController = DungeonCollectOf<Dungeon::Paris>;
using UIFlowerDungeonCollectBigController = DungeonCollectBigOf<Dungeon::Flower>;
using UIParisDungeonCollectBigController = DungeonCollectBigOf<Dungeon::Paris>;
using UIFlowerDungeonCongratulationsController = DungeonWindowOf<DungeonCongratulationsWindow, Dungeon::Flower>;
using UIParisDungeonCongratulationsController = DungeonWindowOf<DungeonCongratulationsWindow, Dungeon::Paris>;
using UIFlowerDungeonPopInfoController = DungeonWindowOf<DungeonPopInfoWindow, Dungeon::Flower>;
using UIParisDungeonPopInfoController = DungeonWindowOf<DungeonPopInfoWindow, Dungeon::Paris>;
using UIFlowerDungeonPopGuideController = DungeonWindowOf<DungeonPopGuideWindow, Dungeon::Flower>;
using UIParisDungeonPopGuideController = DungeonWindowOf<DungeonPopGuideWindow, Dungeon::Paris>;

void RegisterDungeonWindows();

}  // namespace velmora
