#pragma once

#include <map>
#include <optional>
#include <vector>

#include "framework/core/manager.h"
#include "ui/triplematch/item_bar_port.h"

namespace velmora {

// The window that hosts the triple-match currency bars and flies icons across the screen. While it is open it puts
// itself into ResFlyFunc and ResBarFunc.
class IItemOnBar {
 public:
  virtual ~IItemOnBar() = default;

  virtual void RefreshItemBar(const ItemBarRequest& request) = 0;
  // Calls `onArrive` for each icon that lands, and `onComplete` after the last.
  virtual void PlayItemFlyAnimation(int id, int count, Node* from, Node* to, Action<> onArrive,
                                    Action<> onComplete) = 0;
};

// Knows where on the screen each triple-match item belongs, and sends won items there. The newest target of an id wins.
class ResFlyFunc : public Manager<ResFlyFunc> {
 public:
  // `preCallBack` and `callback` get the count before and after the flight. A node and callback that are registered
  // already are refused.
  void RegisterFlyTo(int id, Node* tra, Action<int> callback = {}, Action<> onArrive = {},
                     Action<int> preCallBack = {});
  void UnregisterFlyTo(int id, Node* tra, const Action<int>& callback = {});
  // The places that spent items leave from.
  void RegisterFlyOut(int id, Node* tra, Action<int> callback = {});
  void UnregisterFlyOut(int id, Node* tra, const Action<int>& callback = {});

  // For items that the model holds already. When they cannot fly, `onComplete` is called at once.
  void PlayItemAdd(int id, int count, Node* from, Action<> onComplete = {});

  Ref<IItemOnBar> IfItemOnBar;

 private:
  struct ItemFlyData {
    Ref<Node> node;
    Action<int> callback;
    Action<> onArrive;
    Action<int> preCallBack;

    bool operator==(const ItemFlyData& other) const { return node == other.node && callback == other.callback; }
  };
  using Places = std::map<int, std::vector<ItemFlyData>>;

  static void TryAdd(Places& places, int id, ItemFlyData place);
  static void TryRemove(Places& places, int id, const ItemFlyData& place);
  std::optional<ItemFlyData> FindTarget(int id);

  Places _flyTo;
  Places _flyOut;
};

}  // namespace velmora
