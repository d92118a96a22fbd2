/*
 * Loads the control centre's tables by name and judges the lobby's open types against the player's
 * current level and other facts.
 */
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"

#include <stdexcept>

#include "modes/triplematch/core/model/rc_model.h"

namespace velmora {

void RcCtlCenterConfigMgr::tryLoad(std::string_view subModule) {
  // All() is called for its loading alone; the rows it returns are dropped here.
  if (subModule == "mainbase") return void(_base.All());
  if (subModule == "maincontrol") return void(_control.All());
  if (subModule == "mainui") return void(_ui.All());
  if (subModule == "mainuientrance") return void(_entrance.All());
  if (subModule == "maintasknode") return void(_taskNode.All());
  throw std::out_of_range("subModule");
}

namespace GameUtils {
namespace {

// Each rule pairs a type number with its test and the reason for a refusal. The bounds of 2 and 6
// meet without overlap: for parameter 10, level 10 passes type 2 and fails type 6. Types 4 and 5
// both include their bound, so at exactly 3600 seconds a parameter of 3600 passes either. Type 3
// lets everyone through when its parameter is neither 1 nor 2.
constexpr OpenTypeRule kLobbyRules[] = {
    {1, [](int, const OpenTypeFacts& f) { return f.level >= 1; }, OpenTypeReason::kLevelTooLow, false},
    {2, [](int p, const OpenTypeFacts& f) { return f.level >= p; }, OpenTypeReason::kLevelTooLow},
    {3, [](int p, const OpenTypeFacts& f) { return p == 1   ? f.hasPaid
                                                   : p == 2 ? !f.hasPaid
                                                            : true; },
     OpenTypeReason::kPaying},
    {4, [](int p, const OpenTypeFacts& f) { return f.secondsSinceInstall >= static_cast<uint64_t>(p); },
     OpenTypeReason::kTooYoung},
    {5, [](int p, const OpenTypeFacts& f) { return f.secondsSinceInstall <= static_cast<uint64_t>(p); },
     OpenTypeReason::kTooOld},
    {6, [](int p, const OpenTypeFacts& f) { return f.level < p; }, OpenTypeReason::kLevelTooHigh},
};
constexpr OpenTypeTable kLobbyTable{kLobbyRules, /*missingParameterFails=*/true};

}  // namespace

int GetLevelIdCur() { return RcModel::Instance().GetMainLevel(); }
bool IsLevelPass(int levelId) { return GetLevelIdCur() >= levelId; }
bool IsLevelArrive(int levelId) { return GetLevelIdCur() >= levelId; }

const OpenTypeTable& LobbyOpenTypes() { return kLobbyTable; }

bool TryCheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam, std::string& logStr) {
  // Cleared first, so the caller never reads the reasons of an earlier check. An empty type list
  // means no condition and passes.
  logStr.clear();
  if (openType.empty()) return true;
  return CheckOpenTypes(kLobbyTable, openType, openTypeParam, OpenTypeFacts::Current(GetLevelIdCur()), &logStr);
}

}  // namespace GameUtils
}  // namespace velmora
