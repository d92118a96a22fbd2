#pragma once

#include <string>

#include "engine/scene/component.h"

namespace velmora {

// The app's life towards the device: frame rate, screen sleep, reminders, and sound in the background.
class GameMain : public Component {
 public:
  METHODS(GameMain, OnPrivacyAccepted, OnLowMemory);

  // The platform calls these two by name.
  void OnPrivacyAccepted();
  void OnLowMemory();

 private:
  void Awake() override;
  void OnFocus(bool focused) override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnConfigHubUpdated();
};

}  // namespace velmora
