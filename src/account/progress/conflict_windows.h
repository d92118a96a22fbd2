#pragma once

#include <cstdint>
#include <string_view>

#include "storage/storage_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// What the player is told of one copy of the profile. A figure that cannot be read is 0.
struct ChooseProgressData {
  explicit ChooseProgressData(std::string_view json);

  // Tile levels played.
  int Level = 0;
  // Of the last save, in milliseconds since 1970.
  int64_t Time = 0;
  int CoinNum = 0;
};

// Shows the device's and the server's copy of a profile that has diverged. It cannot be left without picking one.
class UIPopupChooseProgressController : public UIWindow {
 public:
  // A decision about the account is on screen, so the back key offers no way out of the game.
  static inline bool IsOpenWindow = false;

  void SetData(StorageManager::ServerProfile serverProfile);
  bool OnBack() override { return true; }

 protected:
  void PrivateAwake() override;
  void OnDestroy() override { IsOpenWindow = false; }
  void OnCloseWindow(bool) override { IsOpenWindow = false; }

 private:
  void Pick(bool server);

  StorageManager::ServerProfile _serverProfile;
};

// Shows the picked copy alone, and carries the choice out. Closing it leads back to the choice.
class UIPopupConfirmProgressController : public UIWindowController {
 public:
  void SetData(StorageManager::ServerProfile serverProfile, bool isPickedServerData);
  bool OnBack() override;

 protected:
  void PrivateAwake() override;

 private:
  void Keep(bool server);
  void BackToChoice();

  StorageManager::ServerProfile _serverProfile;
};

}  // namespace velmora
