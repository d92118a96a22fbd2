#pragma once

#include <vector>

#include "engine/canvas/selectable.h"

namespace velmora {

class ToggleGroup;

// A switch that a tap flips. Its `onNode` is active while it is on, and its `offNode` while it is off.
class Toggle : public Selectable, public PointerClickHandler {
 public:
  static void DescribeFields(FieldBuilder<Toggle> fields);

  Toggle() { SetPressedScale(kButtonPressedScale); }

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  // Unless one is given, the group is the one on its parent.
  Ref<ToggleGroup> Group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEvent& event) override;
  void OnFieldsChanged() override { Show(); }

  Multicast<bool> onValueChanged;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { JoinGroup(IsActiveAndEnabled()); }

 private:
  friend class ToggleGroup;

  void Set(bool on, bool notify);
  void Store(bool on, bool notify);
  void Show();
  void JoinGroup(bool join);

  bool _isOn = false;
  bool _silent = false;
  Ref<Node> _onNode;
  Ref<Node> _offNode;
  Ref<ToggleGroup> _group;
  Ref<ToggleGroup> _joined;
};

// Keeps at most one of its enabled toggles on.
class ToggleGroup : public Component {
 public:
  FIELDS(ToggleGroup, allowSwitchOff);

  Ref<Toggle> ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true) { SwitchOffAllBut(nullptr, notify); }

  // Whether the one that is on may be switched off, leaving none.
  bool allowSwitchOff = false;

 private:
  friend class Toggle;

  void SwitchOffAllBut(const Toggle* kept, bool notify);

  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace velmora
