/*
 * Connects the rank contest to the rest of the game through ports, home slots and registries.
 * RankActivity and RankEntry keep no state: their methods forward to the one ActivityRankManager,
 * so callers need only the port interfaces. RegisterRank does the wiring, and the callbacks it
 * hands over ask the manager again whenever they run, so nothing about the contest's state is
 * decided at registration.
 */
#include "liveops/rank/register.h"

#include "app/home_popups.h"
#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "framework/utils/common_time.h"
#include "home/lobby/ports.h"
#include "home/sidebars/entries.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/rank/rank_windows.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

ActivityRankManager& Contest() { return ActivityRankManager::Instance(); }

struct RankActivity : RankActivityPort {
  bool ShowGameFailedUI(QuitEnum quit) override { return Contest().ShowGameFailedUI(quit); }
  bool CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& tiles) override {
    return Contest().CheckTileCollect(tiles);
  }
  std::shared_ptr<Layout> GetTileCollectFlyEffect() override { return Contest().GetTileCollectFlyEffect(); }
  Routine ActivityCollect(Action<> finishCall) override { return Contest().ActivityCollect(std::move(finishCall)); }
};

struct RankEntry : RankEntryPort {
  bool IsEnabled() const override { return Contest().IsRankEnable(); }
  // A join time of 0 stands for a player who has not joined; there is no separate flag.
  bool HasJoined() const override { return Contest().RankDataStorange().JoinTime() > 0; }
  int Rank() const override { return Contest().RankDataStorange().Rank(); }
  int64_t ContestSecondsLeft() const override { return Contest().GetRankCoolTime(); }
  std::string ActivityLeftTimeText() const override { return Contest().GetActivityLeftTimeString(); }
  std::string ActivityId() const override { return Contest().ActivityId; }
  void RefreshRobotScores() override { Contest().UpdateData(); }
  void OpenWindow() override { Contest().OpenRankUI(); }
};

// Made once the player may take part; the side bar asks again at each change, and the entry hides itself after.
Ref<Component> CreateHomeUI(Node* parent) {
  // Null is a normal answer here and means that no entry is made: either the contest is not
  // enabled, or its layout could not be loaded.
  if (!Contest().IsRankEnable()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ActivityRankManager::kEntry);
  return layout ? Ref<Component>(layout->Instantiate(parent)->Add<Aux_Rank>()) : nullptr;
}

}  // namespace

void RegisterRank() {
  RegisterConfigModule<RankConfigManager>();
  RegisterRankWindows();
  RegisterActivity(Contest());
  rankActivity.Emplace<RankActivity>();
  rankEntry.Emplace<RankEntry>();
  leftHomeEntries.Fill(ActivityRankManager::kType, &CreateHomeUI);
  // Both popup checks are captureless and go through Contest() when called, so they see the
  // contest as it is on that way home.
  backHomePopups.Fill("ActivityRankCanShowUI", [] { return Contest().CanShowUI(); });
  backHomePopups.Fill("RankCanShowFinishOrReward", [] { return Contest().CanShowFinishOrReward(); });
}

}  // namespace velmora
