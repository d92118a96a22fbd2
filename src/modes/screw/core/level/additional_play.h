#pragma once

#include "engine/core/ref.h"
#include "engine/scene/node.h"
#include "modes/screw/core/level/level_data.h"

namespace velmora::ScrewScripts {

class ScrewItem;

// An obstacle on a screw: open or not, and a step for each move made while the screw is uncovered.
class AdditionalPlayBase {
 public:
  AdditionalPlayBase(Ref<Node> go, ScrewItem* screw, EAddtionalPlayType kind)
      : _go(std::move(go)), _screw(screw), _kind(kind) {}
  virtual ~AdditionalPlayBase() = default;

  virtual bool IsUnlock() const { return true; }
  virtual void UnlockOnce(bool force) {}
  virtual void UnlockComplete(bool force) {}

  EAddtionalPlayType Kind() const { return _kind; }
  Ref<Node> Go() const { return _go; }
  bool HasGo() const { return _go && !_go->IsDoomed(); }
  ScrewItem* Screw() const { return _screw; }
  void SetScrew(ScrewItem* screw) { _screw = screw; }

 private:
  Ref<Node> _go;
  ScrewItem* _screw;
  EAddtionalPlayType _kind;
};

}  // namespace velmora::ScrewScripts
