#pragma once

#include "modes/asmr/runtime/action_base.h"

// The makers of each group of kinds, which fill the slots of `actionKinds`. Each gives null for a type that is not its
// own.
namespace velmora::ASMR::ActionKinds {

std::shared_ptr<ActionBase> MakeScripted(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                         RowPtr<ASMRAction> row, bool wait);
std::shared_ptr<ActionBase> MakeGesture(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                        RowPtr<ASMRAction> row, bool wait);
std::shared_ptr<ActionBase> MakeShowAndVideo(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                             RowPtr<ASMRAction> row, bool wait);

}  // namespace velmora::ASMR::ActionKinds
