#pragma once

#include <vector>

#include "home/lobby/super_main_controller.h"

// Two views over the blurred room, which the lobby does not register.
namespace velmora {

class ChoseRoomItem;

// Only the blurred room, behind whatever its layout says is locked.
class Main_LockController : public SuperMainController {
 public:
  void Show() override;
  void Hide() override { SetActive(false); }

 protected:
  void Awake() override;

 private:
  void UpdateBackground();
};

// The chapter's rooms as a view.
class Main_RoomController : public Main_LockController {
 public:
  void Show() override;

 private:
  void Awake() override;
  void UpdateUI();

  // From the chapter's last room to its first.
  std::vector<Ref<ChoseRoomItem>> _roomItems;
};

}  // namespace velmora
