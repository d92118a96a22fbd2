#pragma once

#include <map>

#include "engine/scene/component.h"
#include "framework/core/manager.h"

namespace velmora {

class Button;

// Makes the button beside it ignore clicks for a while after each, in real time.
class ShieldButtonOnClick : public Component {
 public:
  float ShieldButTime = 1;
  FIELDS(ShieldButtonOnClick, ShieldButTime);

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnButtonClick();

  Ref<Button> _button;
  std::optional<float> _clickTime;
};

// Makes shielded buttons interactable again a second after their click.
class ShieldButtonManager : public Manager<ShieldButtonManager> {
 public:
  // Forgets them all, and leaves them as they are.
  void Destroy() { butParams.clear(); }

  // The real time of each button's click.
  std::map<Ref<Button>, float> butParams;

 protected:
  void Update() override;
};

}  // namespace velmora
