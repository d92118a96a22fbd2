/*
 * Flips toggles and lets those of a group switch one another off. A requested change goes through
 * Set, where the joined group may refuse it or switch the others off, and ends in Store, which
 * shows and reports it. The group calls Store on the others directly, so the refusal in Set does
 * not stop them.
 */
#include "engine/canvas/controls/toggle.h"

#include "engine/canvas/button.h"

namespace velmora {

void Toggle::DescribeFields(FieldBuilder<Toggle> fields) {
  Selectable::DescribeFields(fields);
  fields.Add("isOn", &Toggle::_isOn).Add("onNode", &Toggle::_onNode).Add("offNode", &Toggle::_offNode);
  fields.Add("group", &Toggle::_group).Add("silent", &Toggle::_silent);
}

Ref<ToggleGroup> Toggle::Group() const {
  const Node* parent = OwnNode().ParentPointer();
  return _group || !parent ? _group : parent->Get<ToggleGroup>();
}

void Toggle::SetGroup(ToggleGroup* group) {
  _group = group;
  JoinGroup(IsActiveAndEnabled());
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  SetIsOn(!_isOn);
  if (!_silent) Button::PlayClickSound();
}

void Toggle::OnEnable() {
  JoinGroup(true);
  Show();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  JoinGroup(false);
}

void Toggle::Set(bool on, bool notify) {
  if (on == _isOn) return;
  if (_joined && _joined->Enabled()) {
    // Tapping the one that is on changes nothing in such a group.
    if (!on && !_joined->allowSwitchOff) return;
    // Already on when the others hear that they are off.
    _isOn = on;
    if (on) _joined->SwitchOffAllBut(this, notify);
  }
  Store(on, notify);
}

void Toggle::Store(bool on, bool notify) {
  _isOn = on;
  Show();
  if (notify) onValueChanged(on);
}

void Toggle::Show() {
  if (_onNode) _onNode->SetActive(_isOn);
  if (_offNode) _offNode->SetActive(!_isOn);
}

void Toggle::JoinGroup(bool join) {
  const Ref<ToggleGroup> group = join ? Group() : nullptr;
  // Joining the same group again must not list the toggle twice.
  if (group == _joined) return;
  if (_joined) std::erase(_joined->_toggles, Ref(this));
  _joined = group;
  if (!group) return;
  group->_toggles.emplace_back(this);
  // A toggle that joins while on wins over the one that was on before.
  if (_isOn) group->SwitchOffAllBut(this, true);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
  for (const Ref<Toggle>& toggle : _toggles) {
    if (toggle->IsOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::SwitchOffAllBut(const Toggle* kept, bool notify) {
  // Walks a copy, because listeners called by Store may enable or disable toggles and so change
  // the list.
  for (const Ref<Toggle>& toggle : std::vector(_toggles)) {
    if (toggle && toggle != kept && toggle->IsOn()) toggle->Store(false, notify);
  }
}

}  // namespace velmora
