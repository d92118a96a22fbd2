/*
 * Turns a won level's share of time left into stars, credits them and flies them to the lobby's
 * level button. It runs from the result event it subscribes to in Init until Release. The lobby's
 * chain waits on the star step, so each way through that step must lead to FinishCurrentLobbyTask,
 * at once or through the flight's callback.
 */
#include "modes/triplematch/core/stars/star_currency.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/core/resource_id.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/screens_port.h"

namespace velmora {

void TMatchStarCurrencyModel::Init() {
  // A second Init would otherwise subscribe twice and credit each win twice.
  if (!_listening.Empty()) return;
  _listening.Add(TMatchResultExecuteEvent::kType, [this](const BaseEvent& evt) { OnTMatchResultExecute(evt); });
}

void TMatchStarCurrencyModel::Release() { _listening.Clear(); }

int TMatchStarCurrencyModel::GetStarCnt(float allTimes, float lastTimes) const {
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  const auto& rates = global.MatchLevelWinStartRate;
  const auto& counts = global.MatchLevelWinStartCnt;
  if (rates.empty()) return 1;
  // With 0 / 0 the comparison inside std::min is false and NaN comes back, so the check below
  // still sees it.
  const float pct = std::min(lastTimes / allTimes * 100, 100.f);
  // A level of no time gives no share, and so the fallback.
  if (std::isnan(pct)) return 1;
  // The first threshold not below the share wins, so the rates must ascend: 30 of 120 seconds is
  // 25, which passes over a rate of 20 and takes the count beside 50.
  for (size_t i = 0; i < rates.size() && i < counts.size(); ++i) {
    if (pct <= static_cast<float>(rates[i])) return counts[i];
  }
  return 1;
}

void TMatchStarCurrencyModel::OnTMatchResultExecute(const BaseEvent& evt) {
  const auto* execute = evt.TryAs<TMatchResultExecuteEvent>();
  if (!execute || execute->ExecuteType != TMatchResultExecuteType::Star) return;
  const auto finish = [] { tripleMatchScreens->FinishCurrentLobbyTask(); };
  const std::shared_ptr<RcLevelData>& data = execute->LevelData;
  // Nothing to credit, but the chain must still move on.
  if (!data || !data->win) {
    finish();
    return;
  }
  const float allTimes = data->LayoutTMCfg ? static_cast<float>(data->LayoutTMCfg->LevelTimes) : 0.f;
  const int stars = GetStarCnt(allTimes, data->LastTimes);
  // Credited before the flight, so the balance does not depend on the animation.
  ItemModel::Instance().PayAndGet(static_cast<int>(ResourceId::TMStar), stars,
                                  ItemChangeReasonArgs(ItemChangeReason::MatchSucceeded, data->level), false, -1);
  ResFlyFunc::Instance().PlayItemAdd(static_cast<int>(ResourceId::TMStar), stars,
                                     tripleMatchScreens->LobbyLevelButtonTop(), finish);
}

}  // namespace velmora
