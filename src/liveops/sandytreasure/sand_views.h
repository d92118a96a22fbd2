#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "ui/tools/game_ui_component.h"

// The parts of the sand treasure's main window: the board of sand over its buried items, a cell that is dug, the
// box with the silhouettes of the layer's items, an item in flight, a chest of the strip and the rewards that rise
// from it, and the bubble that lists a chest's rewards.
namespace velmora {

class Animator;
class CanvasGroup;
class GridLayout;
class Image;
class LocalizeTextMeshProUGUI;

// A part that knows its treasure.
class SandPart : public GameUIComponent {
 public:
  void SetActivity(SandTreasureActivity& activity) { _activity = &activity; }

 protected:
  SandTreasureActivity& Activity() const { return *_activity; }
  const SandTraits& Traits() const { return _activity->Traits(); }
  // "{prefix}{name}" from the treasure's atlas.
  void ShowSprite(Image& image, std::string_view name, bool nativeSize = true) const;

 private:
  SandTreasureActivity* _activity = nullptr;
};

// Gives a borrowed part its class and its treasure.
void AttachSandPart(SandTreasureActivity& activity, SandPoolKind kind, Node& part);

// The window's answers to a dig: at the tap, whether it found an item; and when its effect has played, that item.
using SandDigTap = std::function<void(bool isUnLockItem)>;
using SandDigDone = std::function<void(bool isUnLockItem, SandItem* item)>;

// One cell of sand; a tap digs it with a shovel.
class P_SandyTreasureGridItemBase : public SandPart {
 public:
  void UpdateData(int index, bool isFinish, int mainOrder, SandDigTap onClickGridItem, SandDigDone onClickGridItemAni);
  void OnClick_Btn();
  // Stops the dig's effect, which then never calls back.
  void Release();

  int Index() const { return index; }

 private:
  void PrivateAwake() override;
  Routine HideSand();
  Routine PlayEffect(SandItem* item, bool found);

  Ref<Image> _icon;
  Ref<Node> _effectPar;
  Ref<Animator> _effectParAni;
  Ref<Node> _aniImage;
  int index = 0;
  bool isFinish = false;
  int mainOrder = 0;
  SandDigTap onClickGridItem;
  SandDigDone onClickGridItemAni;
  std::vector<RoutineHandle> _routines;
};

// An item under the sand, seen only through dug cells.
class P_SandyTreasureSourceItemBase : public SandPart {
 public:
  void UpdateData(SandItem* item);
  void UpdateUnlock() { UpdateIconShow(); }
  Ref<Node> Icon() const;

 private:
  void PrivateAwake() override;
  void UpdateIconShow();

  Ref<Image> _icon;
  SandItem* itemData = nullptr;
};

// An item's silhouette in the box, and the item itself once found.
class P_SandyTreasureTargetItemBase : public SandPart {
 public:
  void UpdateData(const std::string& boxResId, SandItem* item);
  void UpdateUnlock() { UpdateIconShow(); }
  Ref<Node> Icon() const;

 private:
  void PrivateAwake() override;
  void UpdateIconShow();

  Ref<Image> _bg, _icon;
  SandItem* itemData = nullptr;
};

// A found item on its way from the sand into the box.
class P_SandyTreasureAniItemBase : public SandPart {
 public:
  void UpdateIconShow(const SandItem& item);
  Ref<Node> Icon() const;

 private:
  void PrivateAwake() override;

  Ref<Image> _icon;
};

// A reward rising out of an opened chest.
class P_SandyTreasureChestAniItemBase : public SandPart {
 public:
  void SetData(const ResData& reward);
  Ref<Node> Root() const { return _root; }
  Ref<CanvasGroup> Fade() const { return _canvasGroup; }

 private:
  void PrivateAwake() override;

  Ref<Node> _root;
  Ref<CanvasGroup> _canvasGroup;
  Ref<Image> _icon;
  Ref<LocalizeTextMeshProUGUI> _count;
};

// A layer's square of sand over its items. It keeps its cells and pictures from layer to layer and only borrows
// those that a larger layer lacks.
class P_SandyTreasureBase : public SandPart {
 public:
  void UpdateData(int progress, std::shared_ptr<SandItems> items, int mainOrder, SandDigTap onClickGridItem,
                  SandDigDone onClickGridItemAni);
  void Release();

  Ref<Node> SourceParent() const { return _sourceItemPar; }
  // The cell of that index, or nothing.
  Ref<P_SandyTreasureGridItemBase> Cell(int index) const;

 private:
  void PrivateAwake() override;

  Ref<Image> _sandyBG;
  Ref<Node> _sourceItemPar, _gridItemPar;
  Ref<GridLayout> _gridLayoutGroup;
  int progress = 0;
  std::shared_ptr<SandItems> itemDatas;
  std::vector<Ref<P_SandyTreasureGridItemBase>> _gridItemBases;
};

// A layer's box, with a silhouette for each of its items.
class P_SandyTreasureBoxBase : public SandPart {
 public:
  void UpdateData(int progress, const SandItems& items);
  Ref<Node> TargetParent() const { return _targetItemPar; }
  Ref<Animator> BoxAnimator() const { return animator; }

 private:
  void PrivateAwake() override;

  Ref<Image> _heyikai, _heyidi, _heyigai;
  Ref<Node> _targetItemPar;
  Ref<Animator> animator;
};

// A chest of the strip: locked (0) until its layer is passed, then claimable (1), then claimed (2).
class P_SandyTreasureChestItemBase : public SandPart {
 public:
  void UpdateData(int index, int state);
  void OnClick_Btn();
  void ClearTweens();
  int State() const { return state; }

 private:
  void PrivateAwake() override;
  void OnDestroy() override { ClearTweens(); }
  void PlayRewardAni(const ResList& rewards);

  Ref<Image> _normal, _special;
  Ref<Node> _complete, effectObj;
  int index = 0;
  int state = 0;
  std::vector<Tween> tweens;
};

// Where a chest's rewards stand as they rise: pairs side by side, the first pair highest, an odd last one centred.
std::vector<Vec2> GetRewardAniPosByNum(int count);

// The bubble that lists a chest's rewards, three to its first row and the rest on its second.
class ChestShowQiPao : public SandPart {
 public:
  void SetData(const ResList& rewards);
  // Over the first chest the frame opens to the right and over the last to the left, its tail still on the chest;
  // over the others it stands centred.
  void LeanOver(int chest);
  // Stands the frame centred, or (`side` 0) opening to the right or (`side` 1) to the left, its tail on the chest.
  void Lean(float side);
  // Leans the frame inwards where a centred one would reach past `screen`'s left or right edge.
  void KeepWithin(const Rect& screen);

 private:
  void PrivateAwake() override;

  Ref<Node> _par1, _par2, _formItem;
  std::vector<Ref<Node>> _boxRewardItemsPar1, _boxRewardItemsPar2;
  // The frame's height and its first row's place as laid out, for two rows.
  float _twoRowsHeight = 0, _firstRowY = 0;
};

}  // namespace velmora
