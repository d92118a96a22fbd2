#pragma once

#include <set>
#include <string>
#include <vector>

#include "home/lobby/super_main_controller.h"
#include "liveops/core/activities/activity_helper.h"

namespace velmora {

class Aux_ItemBase;
class MainAux_ScrollController;

// What one game's columns differ in.
struct SideColumnTraits {
  // The view under the lobby that holds the columns.
  std::string_view home;
  // With arrows that scroll a long column, and the golden tiles' seat above it.
  bool scrolls;
  // Added to the entries' height when they are fitted.
  int fitMargin;
  // 0: entries shrink as far as the column needs.
  float smallestScale;
  // A column whose height changes is fitted again, even for the same count.
  bool refitsOnResize;
};

// A column of entries at the side of a game's home. It sits on the lobby's own node.
class SideColumn : public SuperMainController {
 public:
  void Show() override { RefreshUI(); }
  int GetChildCount() override;
  void AdjustShowArea(int childCount) override;

  void RefreshUI();
  // Asks for the entry of each activity that has none yet.
  void CheckOrCreateButton();
  // Places only the entries of activities that have come since, each where the sort puts it, and refreshes them. The
  // other entries, their order and the column's scroll stay as they are, so nothing moves under a finger but what an
  // entry's arrival pushes along.
  void PlaceNewEntries();
  void SortAuxItem();
  void RefreshSeatPoint();

 protected:
  // `side` is "Left" or "Right".
  void SetUp(std::string_view side, const SideColumnTraits& traits = kTileColumns);
  static const SideColumnTraits kTileColumns;
  // An empty one is left out.
  void Join(const Ref<Component>& entry);
  void JoinFromSlot(std::string_view slot, Node* node);
  template <class Entry>
  void JoinFixed(std::string_view name) {
    if (const Ref<Node> node = _auxTrans->Find(name)) Join(node->GetOrAdd<Entry>());
  }
  void InitEntries();
  void UpdateEntries();
  virtual int KeyOf(const Aux_ItemBase& entry) const = 0;

  ActivityHelper::HomeEntryFactories _btnCreateFuncDict;
  Ref<Node> _auxTrans;

 private:
  // The entries it made.
  std::vector<Ref<Aux_ItemBase>> CreateMissingEntries();
  // In key order; equal keys keep their joining order.
  std::vector<Ref<Aux_ItemBase>> SortedEntries() const;
  void FitEntries(int childCount, float room);
  void EndBetweenEntries(float room);

  // In the order in which they joined.
  std::vector<Ref<Aux_ItemBase>> _auxItems;
  std::set<std::string> _activitiesWithEntry;
  Ref<Node> _seatPointObj;
  const SideColumnTraits* _traits = &kTileColumns;
  int _curUseChildCount = 0;
  // The column's height when its entries were last fitted: a resized window fits them again.
  float _fittedRoom = 0;
  // Where it scrolls: the column's view and the scroller over it, and how much their feet are raised above the room
  // that the layout gives them.
  Ref<RectTransform> _view, _scroller;
  Ref<MainAux_ScrollController> _scroll;
  float _raised = 0;
};

class MainAux_LeftController : public SideColumn {
 private:
  void Awake() override;
  void Start() override;
  int KeyOf(const Aux_ItemBase& entry) const override;
};

class MainAux_RightController : public SideColumn {
 public:
  // Lets the piggy bank jump, and then refreshes the entries.
  void UpdateUI();

 private:
  void Awake() override;
  void Start() override;
  int KeyOf(const Aux_ItemBase& entry) const override;
};

// Hosts the golden tiles' slider.
class MainAux_TopController : public SuperMainController {
 public:
  // Empty while there is none.
  Ref<SuperMainController> glodController();

  void Show() override;
  void MoneyAnim(ResourceId resId, int subNum, float time) override;
  void InitMoney(ResourceId resId, int money) override;

 private:
  void Start() override { Show(); }

  Ref<SuperMainController> _glodController;
};

}  // namespace velmora
