#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "liveops/streak/streak_activity.h"
#include "ui/lists/table_view_tm.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Layout;
class RectTransform;
class StreakLadderRow;
class StreakLadderSlot;
class StreakLadderTip;

// A row of the ladder's map: up to three layers, lowest first, and the first layer of the row above.
struct LayerItemData {
  std::vector<LayerData> layerDatas;
  std::optional<LayerData> nextLayerData;
};

// The ladder as a map that scrolls: rows of three layers from the ground up, the boxes on their layers and the
// player's marker. Each opening replays what happened since the marker was last shown, one layer at a time: up after
// wins, paying a box it reaches, or down after a fall. Boxes passed before a fall are paid as it opens.
class StreakLadderMain : public UIWindowController {
 public:
  static constexpr int layerItemChildNum = 3;
  static constexpr float smallLayerAniTime = 0.3f;
  static constexpr float previewAniTime = 3;

  const std::vector<LayerItemData>& Rows() const { return layerItemDatas; }
  Ref<TableView_TM> Table() const { return tableViewTM; }
  // The content position that shows the layer; `posType` 1 at the bottom, −1 at the top, 0 in between.
  float GetTargetLayerNumContentY(int layerNum, int& posType) const;
  // While the marker climbs or falls, or the first opening scrolls.
  bool IsPlaying() const;

 protected:
  explicit StreakLadderMain(const StreakLadderTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  StreakLadderActivity& Ladder() const { return StreakLadderActivity::Of(_traits); }
  StreakLadderRules& Rules() const { return Ladder().Rules(); }

  void BuildRows();
  float ContentHeight() const;
  float MarkerScale() const;
  int RowOfLayer(int layer) const;
  Ref<StreakLadderSlot> SlotOf(int layer) const;
  // The marker's height over the slot, in the outer holder's space.
  float MarkerYOver(const StreakLadderSlot& slot) const;
  void SetQiQiuPos(bool isPreview);
  void PutMarkerInside();

  Routine FirstOpening();
  Routine PlayViewAfterWait();
  Routine PlayViewAni();
  // One layer up or down; false when it could not be shown.
  Routine PlaySmallLayerAni(bool isUp);
  void Idle();
  void PlayOperateAni(bool isHide);
  void SortCell();
  void OnCellInit(TableView_TM::Cell cell, int index);
  void OnCellMove(TableView_TM::Cell cell, int index);
  void OnClickSmallLayerBox(Vec3 world, int boxIndex, bool isOpen);

  void OnClick_Close();
  void OnClick_Button();

  const StreakLadderTraits& _traits;
  Ref<TableView_TM> tableViewTM;
  Ref<Animator> _animator;
  std::shared_ptr<Layout> normalItemObj, startItemObj;
  float normalItemObjH = 0, startItemObjH = 0;
  std::vector<LayerItemData> layerItemDatas;
  std::vector<Ref<StreakLadderRow>> curActiveLayerItems;
  Ref<Node> _contentLayer1, _contentLayer2, _innerHolder, _marker, _outerHolder, _bottom, _mask, _tipParent;
  Ref<StreakLadderTip> smallLayerBoxShowQiPao;
  RoutineHandle _opening;
  ResList getResData;
  bool isCanClick = true;
  bool isDragTableView = false, isDragIngTableView = false, isStartCheckMove = false;
  bool _playing = false;
  std::string _bottomState;
  Vec2 _lastContentPos_New{0};
  float _movingCheckDuration = 0;
  int _tipFrame = -1;
};

class StreakBallonMainController : public StreakLadderMain {
 public:
  StreakBallonMainController() : StreakLadderMain(kBalloonLadder) {}
};
class StreakSeabedMainController : public StreakLadderMain {
 public:
  StreakSeabedMainController() : StreakLadderMain(kSeabedLadder) {}
};

}  // namespace velmora
