#pragma once

#include "modes/asmr/actions/action_base.h"

// The makers of each group of kinds, for the factory. Each gives null for a type that is not its own.
namespace velmora::ASMR::ActionKinds {

using Maker = std::shared_ptr<ActionBase> (*)(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                              RowPtr<ASMRAction> row, bool wait);

std::shared_ptr<ActionBase> MakeScripted(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                         RowPtr<ASMRAction> row, bool wait);
std::shared_ptr<ActionBase> MakeGesture(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                        RowPtr<ASMRAction> row, bool wait);
std::shared_ptr<ActionBase> MakeShowAndVideo(const std::shared_ptr<ASMRCustomerTimeLineFacade>& run, ASMRLevel& level,
                                             RowPtr<ASMRAction> row, bool wait);

}  // namespace velmora::ASMR::ActionKinds
