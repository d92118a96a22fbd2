#pragma once

#include "engine/canvas/canvas_element.h"

namespace velmora {

// Fades everything below it, makes its controls unresponsive, or lets touches fall through it. An invisible group still
// catches touches.
class CanvasGroup : public CanvasElement {
 public:
  FIELDS(CanvasGroup, _alpha, _interactable, _blocksTouches, _ignoreParents);

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksTouches() const { return _blocksTouches; }
  void SetBlocksTouches(bool blocks) { _blocksTouches = blocks; }
  bool IgnoresParents() const { return _ignoreParents; }
  void SetIgnoresParents(bool ignores) { _ignoreParents = ignores; }

 private:
  void Join(CanvasParts& parts) override;

  float _alpha = 1;
  bool _interactable = true;
  bool _blocksTouches = true;
  bool _ignoreParents = false;
};

// What all the groups around a node add up to.
struct GroupEffect {
  // Counts the node's own group; null is outside every group.
  static GroupEffect On(const Node* node);
  GroupEffect Within(const CanvasGroup* group) const;

  float alpha = 1;
  bool interactable = true;
  bool blocksTouches = true;
};

}  // namespace velmora
