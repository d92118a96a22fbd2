#pragma once

#include <optional>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"

namespace velmora {

class UIWindowForRcOnly;

enum class ItemBarStyle { Normal, RightPlaceHold, LeftPlaceHold, LeftPlaceHoldAndRightPlaceHold, TMatchRoot };

// What one counter of the item bar shows.
struct ResBarData {
  int Id = 0;
  bool IsShowAddBtn = true;
  bool IsShowFlyAnim = true;
  Action<> OnAddBtnClick = {};
  int DefaultValue = -1;
};

// What a window wants the item bar to show. An empty place is hidden.
struct ItemBarRequest {
  std::optional<ResBarData> left1 = {}, left2 = {}, right = {};
  ItemBarStyle style = ItemBarStyle::Normal;
  std::optional<ResBarData> left3 = {}, right2 = {}, right3 = {};
};

// The triple-match item bar (ResBarFunc). It shows the latest request.
struct ItemBarPort {
  virtual ~ItemBarPort() = default;
  virtual void Show(UIWindowForRcOnly& /*window*/, const ItemBarRequest& /*request*/) {}
  // Drops all of the window's requests.
  virtual void Hide(UIWindowForRcOnly& /*window*/) {}
  // The same, with the bar showing the request beneath in this frame rather than from the next one.
  virtual void HideNow(UIWindowForRcOnly& window) { Hide(window); }
  // Whether the bar stands along the screen's top now, whichever window asked for it.
  virtual bool Shows() const { return false; }
};
inline Port<ItemBarPort> itemBar{"TripleMatchItemBar"};

}  // namespace velmora
