#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "configs/core/table.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/wiring.h"
#include "modes/asmr/configs/asmr_rows.h"

namespace velmora {
class Node;
}

namespace velmora::ASMR {

class ASMRCustomerTimeLineFacade;
class ASMRLevel;

// One instruction of a timeline. Its kind reads its row when it is made, acts in Run and undoes in Release what it
// holds when its step ends.
class ActionBase : public std::enable_shared_from_this<ActionBase> {
 public:
  ActionBase(std::weak_ptr<ASMRCustomerTimeLineFacade> timeLineFacade, ASMRLevel& asmrLevel,
             RowPtr<ASMRAction> actionConfig, bool isNeedWaitFinished);
  virtual ~ActionBase() = default;

  virtual void Run() {}
  virtual void Release() {}

  const ASMRAction& ActionConfig() const { return *_actionConfig; }
  bool IsNeedWaitFinished() const { return _isNeedWaitFinished; }
  bool IsFinished() const { return _isFinished; }
  // Whether its run holds back the player's input, as it does while a reply plays.
  bool RunPaused() const;

 protected:
  // Marks it finished and, when its row says so, asks its run whether the run is complete.
  void Finish();
  // Null once the run has gone.
  std::shared_ptr<ASMRCustomerTimeLineFacade> TimeLine() const { return _timeLineFacade.lock(); }
  void PauseRun();
  void ResumeRun();
  // The timeline on the level's current step; false when it does not exist.
  bool RunTimeLineOnCurrentStep(int timeLineId, std::function<void()> onFinished = {});

  // A callback that does nothing once this action is gone.
  template <class Self, class F>
  auto Weak(Self* self, F body) {
    return [weak = std::weak_ptr<Self>(std::static_pointer_cast<Self>(self->shared_from_this())), body]() {
      if (const auto alive = weak.lock()) body(*alive);
    };
  }
  // A callback for an end that may come after the step has gone, as a move's or an animation's does: it keeps the
  // action and its run while it may still be called, so that a late end still finishes the action and completes the
  // released run, which then counts for the step current at that moment.
  template <class Self, class F>
  auto Lasting(Self* self, F body) {
    return [alive = std::static_pointer_cast<Self>(self->shared_from_this()), run = TimeLine(), body](auto&&... args) {
      body(*alive, std::forward<decltype(args)>(args)...);
    };
  }

  // Below the level object; null for a path that finds nothing.
  Ref<Node> Find(std::string_view path) const;
  // The texts of a list, as the row gives them.
  const TextList& Texts(int column) const;
  std::string Text(int column, size_t index = 0) const;
  int Int(size_t index, int fallback = 0) const;
  bool HasInt(size_t index) const;
  float Float(int column, size_t index, float fallback) const;
  int IntText(int column, size_t index, int fallback) const;
  // Three floats of the column, when all three parse.
  std::optional<Vec3> Vector(int column) const;

  ASMRLevel& _asmrLevel;
  RowPtr<ASMRAction> _actionConfig;
  bool _isNeedWaitFinished;
  bool _isFinished = false;

 private:
  std::weak_ptr<ASMRCustomerTimeLineFacade> _timeLineFacade;
};

// The scripted kinds.
class NormalAction : public ActionBase {
 public:
  using ActionBase::ActionBase;
};

// The kinds that take the player's input.
class CustomerAction : public ActionBase {
 public:
  using ActionBase::ActionBase;
};

// Makes an action of its own kinds from a row, and null for a row of another kind.
using ActionMaker = std::shared_ptr<ActionBase> (*)(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run,
                                                    ASMRLevel& level, RowPtr<ASMRAction> row, bool wait);
// The makers of each group of kinds, asked in this order; the groups of the mode's actions fill them.
inline Slots<ActionMaker> actionKinds{"AsmrActionKinds", {"Scripted", "Gesture", "ShowAndVideo"}};

namespace ASMRActionFactory {

// A new action of the row's kind, not yet run. A row of an unknown kind gives one that does nothing and never ends; a
// row whose objects are missing is reported and gives the same.
std::shared_ptr<ActionBase> CreateAction(const std::shared_ptr<ASMRCustomerTimeLineFacade>& timeLineFacade,
                                         ASMRLevel& asmrLevel, RowPtr<ASMRAction> actionConfig,
                                         bool isNeedWaitFinished);

}  // namespace ASMRActionFactory

// What a kind throws from its constructor for a row that cannot run here.
class ActionDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmora::ASMR
