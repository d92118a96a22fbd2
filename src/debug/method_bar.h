#pragma once

#include <span>
#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

class TextField;

// The care levels' commands of the method bar, each by its name.
class DebugMethods {
 public:
  struct Method {
    std::string_view name;
    void (DebugMethods::*run)();
  };

  static DebugMethods Instance;
  // In the order in which the bar shows them.
  static std::span<const Method> Methods();

  void EnterAsmrLevel();
  void FinishAsmrLevel();
  void SetAsmrTimeScaleLevel();
  void ReSetAsmrTimeScaleLevel();
  void CheckAsmrTimeline();
  void CheckAsmrTimelineLoop();
  void ClearnAsmrST();
};

// A bar of a button for each of the methods, with a field for their argument. It shows in the care levels' scene.
class DebugToUI : public Component {
 public:
  // The last bar that woke.
  static Ref<DebugToUI> Instance;

  void GenerateButtons();

  Ref<Node> buttonPrefab;
  Ref<Node> contentPanel;
  Ref<TextField> InputField;

 protected:
  void Awake() override;
  void Start() override { GenerateButtons(); }
  void Update() override;
};

}  // namespace velmora
