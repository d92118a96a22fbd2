#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"

namespace velmora {

// A feature's offer to show its window when the player comes home.
struct HomePopup {
  Callback<bool()> checkOpen;
  Callback<Args()> openParam = {};
};

// One slot for each window of the queue, named by the window's path.
Slots<HomePopup>& HomePopupSlots();

// What the queue asks of the scene flow.
struct HomeScenePort {
  virtual ~HomeScenePort() = default;
  virtual bool IsInHome() { return false; }
  virtual bool IsShowingGuide() { return false; }
  // A popup is about to open: UIHomeMainController::OnSetIsEnterHome(true).
  virtual void SetIsEnterHome() {}
};
inline Port<HomeScenePort> homeScene{"HomePopupScene"};

// A window, or a part of its path, with its place in the queue.
struct PopWindowItem {
  std::string name;
  int order = 0;
};

// The screw mode's order table.
struct PopupOrderPort {
  virtual ~PopupOrderPort() = default;
  virtual std::vector<PopWindowItem> Rows() { return {}; }
};
inline Port<PopupOrderPort> popupOrder{"HomePopupOrder"};

// Asks each feature in turn whether its popup should show, and lets the player close one before asking the next.
class HomePopupQueue : public Object {
 public:
  static constexpr int kLastOrder = 999;

  // From the filled slots, in the order of the table.
  void Rebuild();
  void AddPopUIWindow(const std::string& winName, HomePopup popup);
  static int OnGetOrderByName(std::string_view winPath);

  // Ends after the last entry, or as soon as the game leaves the home.
  Routine Walk();
  // Holds the queue back while the way home is animated.
  void SetAnimShowing(bool isShowing) { _animShowing = isShowing; }
  void Update();

 private:
  void Offer(const std::string& path, const HomePopup& popup);

  OrderedMap<std::string, HomePopup> _popups;
  std::vector<PopWindowItem> _order;
  bool _awaitingIdleHome = false;
  bool _animShowing = false;
};

}  // namespace velmora
