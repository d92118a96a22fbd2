/*
 * Turns a row into an action by asking the registered makers in slot order until one returns an
 * action, with a plain ActionBase as the result when none does or when one throws ActionDataError.
 */
#include "framework/core/debug_util.h"
#include "modes/asmr/runtime/action_base.h"

namespace velmora::ASMR::ASMRActionFactory {

std::shared_ptr<ActionBase> CreateAction(const std::shared_ptr<ASMRCustomerTimeLineFacade>& timeLineFacade,
                                         ASMRLevel& asmrLevel, RowPtr<ASMRAction> actionConfig,
                                         bool isNeedWaitFinished) {
  try {
    for (const ActionMaker make : actionKinds.Filled()) {
      // Each maker gets its own copy of the row pointer, since the error report and the fallback
      // still need it.
      if (auto action = make(timeLineFacade, asmrLevel, actionConfig, isNeedWaitFinished)) return action;
    }
  } catch (const ActionDataError& error) {
    DebugUtil::LogError("ASMR action {0} cannot run: {1}", actionConfig->Id, error.what());
  }
  return std::make_shared<ActionBase>(timeLineFacade, asmrLevel, std::move(actionConfig), isNeedWaitFinished);
}

}  // namespace velmora::ASMR::ASMRActionFactory
