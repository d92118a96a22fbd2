#include "drive/gallery/exhibits.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/battle_pass/pass_windows.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using namespace RcBattlePass;

// The mode's lobby at a level past the pass's unlock, once the pass's files have come.
Model& InLobby(Driver& game) {
  RcModel::StorageTMatch().SetMainLevel(6);
  // A player who has seen the pass's guides.
  for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"})
    RcModel::StorageTMatch().Guide().GuideFinished().Set(guide, "1");
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  Model& pass = Model::Instance();
  game.WaitUntil("the pass's files", [&pass] { return pass.IsActivityResAllDownloaded(); }, 15);
  // The day's prompt has shown.
  pass.GetData().SetLastPopupTime(std::to_string(APIManager::Instance().GetServerTime()));
  UIManagerForRcOnly::Instance().CloseWindow<UIBuyGoldenTicket>();
  // The gift offers, which have pictures of their own, go as they come.
  CloseTMLobbyPopups(game, 2);
  return pass;
}

// Some days in: levels 1 to 6 reached, 1 to 3 claimed.
void Midway(Model& pass, bool golden) {
  StorageTMBattlePass& data = pass.GetData();
  data.SetCollectPoint(160);
  data.SetLastShowPoint(160);
  for (int level : {0, 1, 2, 3}) {
    data.FreeRecord().Add(level);
    if (golden) data.PayRecord().Add(level);
  }
  data.SetIsBuy(golden);
}

void OpenMain(Driver& game) {
  UIMain::Open();
  game.WaitUntil(
      "the list at rest",
      [] {
        const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
        return main && main->ScrollStatus() == GoldenPassScrollStatus::Normal;
      },
      15);
  game.Wait(1);
}

// In the lobby with the pass's guides not yet seen, the first of them showing.
void WithThePassGuide(Driver& game) {
  InLobby(game);
  for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"})
    MatchGuideSubSystemTM::Instance().RemoveGuide(guide);
  MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::GoldenPass, "1");
  game.WaitUntil("the pass's guide", [] { return GuideView::Get() != nullptr; }, 10);
  game.Wait(1);
}

}  // namespace

void AddTMBattlePassExhibits(Gallery& gallery) {
  gallery.Add("tm_battle_pass-Entrance_TMBattlePass", [](Driver& game) {
    Midway(InLobby(game), false);
    // In the lobby's left column of entrances.
    constexpr auto kEntrance = "UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass";
    // Made again, so that it shows the progress set above.
    game.WaitFor(kEntrance, 5)->Destroy();
    game.Wait(0.1);
    CtlCenterModel::Instance().UpdateEntrances();
    game.WaitFor(kEntrance, 5);
    game.Wait(1.5);
  });
  gallery.Add("tm_battle_pass-UIBattlePassMain", [](Driver& game) {
    Midway(InLobby(game), false);
    OpenMain(game);
  });
  gallery.Add("tm_battle_pass-UIBattlePassMain-golden", [](Driver& game) {
    Midway(InLobby(game), true);
    OpenMain(game);
  });
  gallery.Add("tm_battle_pass-UIBattlePassMain-loop", [](Driver& game) {
    Model& pass = InLobby(game);
    StorageTMBattlePass& data = pass.GetData();
    const auto last = pass.GetNormalMaxRewardConfig();
    data.SetIsBuy(true);
    data.SetCollectPoint(last->Point + pass.NeedPoint());
    data.SetLastShowPoint(last->Point + pass.NeedPoint());
    for (const auto& row : pass.GetRewardsConfigList()) {
      data.FreeRecord().Add(row->Level);
      data.PayRecord().Add(row->Level);
    }
    OpenMain(game);
  });
  // A pass just begun, its first reward to claim; then the same with the pass's guide on its free reward.
  gallery.Add("tm_battle_pass-UIBattlePassMain-new", [](Driver& game) {
    InLobby(game);
    OpenMain(game);
  });
  gallery.Add("tm_battle_pass-UIGuide", [](Driver& game) { WithThePassGuide(game); });
  gallery.Add("tm_battle_pass-UIGuide-free", [](Driver& game) {
    WithThePassGuide(game);
    game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass");
    game.WaitUntil(
        "the guide on the free reward",
        [] { return GuideView::Get() && GuideView::Get()->Row()->GuideId == std::string("GUIDE_131"); }, 10);
    game.Wait(1.5);
  });
  gallery.Add("tm_battle_pass-UIBattlePassHelp", [](Driver& game) {
    InLobby(game);
    UIHelp::Open();
    game.Wait(1);
  });
  gallery.Add("tm_battle_pass-UIBattlePassBuy", [](Driver& game) {
    InLobby(game);
    UIBuyGoldenTicket::Open(std::make_shared<BuyGoldenTicketParams>(1));
    game.Wait(1);
  });
  gallery.Add("tm_battle_pass-UIBattlePassBuyReward", [](Driver& game) {
    InLobby(game);
    UIBuyGoldenReward::Open();
    game.Wait(1);
  });
  // A box opens from the pass's list, over the pass's window.
  gallery.Add("tm_battle_pass-UIGoldPassReward", [](Driver& game) {
    Midway(InLobby(game), true);
    OpenMain(game);
    auto data = std::make_shared<UIGoldPassRewardController::ACBattlePassGetRewardPars>();
    data->itemDatas = {{50001, 300}, {50029, 4}, {50010, 2}, {50011, 2}, {50012, 2}};
    data->boxType = 5;
    data->atlas = "RcBattlePass";
    UIGoldPassRewardController::Open(data, "UI/Activities/RcBattlePass/Prefabs/UIGoldPassReward");
    game.Wait(1);
  });
}

bool TMGoldenPassOffered() {
  return UIManagerForRcOnly::HasInstance() && UIManagerForRcOnly::Instance().IsWindowOpened<UIBuyGoldenTicket>();
}

void CloseTMGoldenPassOffer() {
  if (TMGoldenPassOffered()) UIManagerForRcOnly::Instance().CloseWindow<UIBuyGoldenTicket>();
}

}  // namespace velmora
