#pragma once

#include <memory>

#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"

namespace velmora {

// A subsystem of the triple-match mode, which has a manager of its own and releases its subsystems with each level.
class SubSystemTM {
 public:
  // What DelayCareDestory gives to wait for. It keeps the subsystem's memory alive through the routine's next step.
  struct [[nodiscard]] Delay : Wait {
    bool await_resume() const;

    std::shared_ptr<const SubSystemTM> system;
  };

  virtual ~SubSystemTM() = default;

  // Waits in real time, then says whether the subsystem is still in use:
  //   if (!co_await DelayCareDestory(300)) co_return;
  Delay DelayCareDestory(int millisecondsDelay) const {
    return {RealSeconds(static_cast<float>(millisecondsDelay) / 1000), Share()};
  }

  // False once the mode's manager has released it.
  bool Enable = true;

 protected:
  virtual std::shared_ptr<const SubSystemTM> Share() const = 0;
};

template <class T>
class GlobalSystemTM : public SubSystemTM, public IGlobal<T> {
 private:
  std::shared_ptr<const SubSystemTM> Share() const final { return this->shared_from_this(); }
};

}  // namespace velmora
