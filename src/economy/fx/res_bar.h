#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/fx/res_fly_func.h"
#include "economy/items/item_config.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

class BaseEvent;
class Image;
class LocalizeTextMeshProUGUI;
class RectTransform;

// One counter of the triple-match item bar. It holds back items that are still flying to it, and rolls to new counts.
class ResBar : public Component {
 public:
  using Data = ResBarData;

  static Ref<ResBar> LoadItemBar(Node* parent, std::optional<Data> data = {});

  // Without data it is hidden.
  void SetData(std::optional<Data> data);
  void Refresh();
  // Stops being a fly target, and stops listening.
  void Clear();
  // The first shows a number at once; the second rolls to it.
  void SetNum(int num);
  void SetTNum(int target);
  void DeleteDelayNum() { _inFlight = 0; }
  void SetAddBtnShow(bool showAdd);
  void OnAddClick();
  // The cell of a row that the bar stands in, as wide as the bar: it widens with the bar's pill where a time left
  // needs more room than a count, so that the bars beside it make way.
  void SetPlace(Node& place);

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool Is(ItemType type) const { return _config && _config->Kind() == type; }
  bool ShowsMax() const { return Is(ItemType::Energy) || Is(ItemType::TMTicket); }
  void Listen();
  void ShowIcon();
  // The pill's width for what it shows: a count, or a time left.
  void FitPill();
  // True while the countdown takes the place of the number.
  bool UpdateUnlimited();
  void UpdateRoll();

  void OnItemBeforeFly(int delayAddNum);
  void OnItemArrive();
  void OnItemFly(int delta);
  void OnItemUpdate(const BaseEvent& event);
  void OnItemMaxUpdate(const BaseEvent& event);

  std::optional<Data> _data;
  RowPtr<ItemConfig> _config;
  Ref<Image> _icon;
  Ref<Image> _infinity;
  Ref<LocalizeTextMeshProUGUI> _text;
  Ref<Node> _addButton;
  // The ids for which it is registered as a fly target.
  std::vector<int> _flyIds;
  EventSubscriptions _listening;

  int _num = 0;
  int _rollTarget = 0;
  int _rollSpan = 0;
  float _rollValue = 0;
  int _inFlight = 0;
  // The model's count when the flight began; the roll at its end goes no higher.
  int _flightCap = 0;
  bool _isInfinity = false;
  float _infinityRefreshIn = 0;
  Ref<RectTransform> _place;
  float _placeWidth = 0;
};

// The windows' requests for the item bar. The newest is shown.
class ResBarFunc : public Manager<ResBarFunc> {
 public:
  // Opens the item bar's window if need be.
  void Show(UIWindowForRcOnly* window, ItemBarRequest request, Node* parent = nullptr);
  // Drops the window's requests, and those of windows that are gone.
  void Hide(const UIWindowForRcOnly* window);
  // Whether the newest request shows any counter.
  bool Shows() const;
  // Shows the newest request now, if the requests changed since the bar last showed one; else at the next update.
  void Refresh();

  Ref<IItemOnBar> IfItemOnBar;

 private:
  struct ItemBarData {
    Ref<UIWindowForRcOnly> window;
    std::string windowName;
    ItemBarRequest request;
  };

  void Update() override;

  std::vector<ItemBarData> _datas;
  bool _isRefresh = false;
};

}  // namespace velmora
