/*
 * Adds the pictures of the lobby and its rooms: the bars for lives and coins, the side columns,
 * the bubbles and styles of the room view, the room chooser, and several windows and loose
 * widgets. Many arrangements first furnish the living room up to a number of pieces left over, and
 * go on from there. Lives, coins and level progress live in shared managers, so they are set
 * before the lobby is shown or switched to the view that displays them.
 */
#include <fmt/format.h>

#include <limits>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "drive/decorating.h"
#include "drive/gallery/exhibits.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/layout/layout.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_group_system.h"
#include "home/decoration/drag_widgets.h"
#include "home/decoration/ui_progress.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/popups/reward_tracks.h"
#include "home/rooms/room_manager.h"
#include "home/sidebars/entries.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Dereferences the controller without a test, so it is only for exhibits that start in the lobby,
// not for those added with AddAlone.
UIHomeMainController& Home() { return *UIHomeMainController::mainController; }

// An activity's layouts come with its download, which only a server that schedules the activity sends.
Ref<Node> Make(std::string_view layout, Node* parent) {
  // A missing layout ends the arrangement with an error that names it, where going on would
  // dereference null.
  const auto found = ResourcesManager::Instance().LoadResource<Layout>(layout);
  if (!found) throw DriveError(fmt::format("there is no layout {}: its activity was never downloaded", layout));
  return found->Instantiate(parent);
}

// The room is visited again after furnishing, so that what stands on the screen matches the new
// state. A `leftOver` of 0 furnishes it wholly.
void ShowFurnished(Driver& game, int leftOver) {
  Furnish(kLivingRoom, leftOver);
  Revisit(game, kLivingRoom);
}

// With more entries than fit, so that the columns shrink and scroll.
void ShowBusyLobby(Driver& game) {
  // In milliseconds: 52 hours, or two days and four hours, make 187,200,000, and the offers' five
  // minutes and twelve seconds make 312,000.
  constexpr int64_t kContestLeft = (2 * 24 + 4) * 3600 * 1000;
  constexpr int64_t kOfferLeft = (5 * 60 + 12) * 1000;
  ShowFurnished(game, 0);
  LevelGroupSystem::Instance().SetProgressTo(42);
  EnergyModel::Instance().SetEnergy(8);
  Home().SwitchUI(UIType::Home, false);
  for (int i = 0; i < 10; ++i) {
    const Ref<Node> entry =
        Make(Aux_Rank::kLayout, Home().Child(LobbyPaths::kTileHome)->Child("LeftContentPar/LeftContent"));
    entry->Child("FlyGameScore")->SetActive(false);
    // Even entries hide `Lock` and odd ones `UnLock`, so the ten show five of each state.
    entry->Child(i % 2 == 0 ? "Lock" : "UnLock")->SetActive(false);
    Lobby::SetText(*entry, "TimeGroup/TextTime", CommonUtils::FormatLongToTimeStr(kContestLeft));
  }
  for (const auto& entry : Home().Child(LobbyPaths::kTileHome)->Child("RightContentPar/RightContent")->Children()) {
    entry->SetActive(true);
    // Some entries may have no timer, so it is looked for before it is written to.
    if (entry->Find("TimeGroup/TextTime"))
      Lobby::SetText(*entry, "TimeGroup/TextTime", CommonUtils::FormatLongToTimeStr(kOfferLeft));
  }
}

void ShowStyles(Driver& game, int leftOver, int nodeId) {
  ShowFurnished(game, leftOver);
  OpenRoomView(game);
  // A `nodeId` of 0 stands for the room's current piece. It is asked for only now, because
  // furnishing decides which piece that is.
  TapBubble(game, nodeId != 0 ? nodeId : RoomManager::Instance().GetCurRoomNodeId());
}

void ShowChooser(Driver& game) {
  ShowFurnished(game, 4);
  OpenRoomView(game);
  game.Tap("HomeButton/Button");
}

void ShowSpareWidgets(Driver& game) {
  // Below the currency bars on every screen.
  constexpr float kBelowTheTop = 150;
  ShowFurnished(game, 4);
  // Four pieces are left over, so the room has a current one whose price and name the widgets can
  // show.
  const auto piece = TableConfigManage::Instance().GetRoomNode(RoomManager::Instance().GetCurRoomNodeId());
  const Ref<Node> root = UIHomeMainController::GetRootTransform();
  const Ref<Node> node = Make("Prefabs/Home/Lobby/DragToBuy", root);
  node->SetLocalPosition(Vec2(-120, 200));
  UINodePurcharsePanel panel(node, Home().Child("Root/Views/UIDecorationMain/ScreenOrigin"));
  panel.SetInfo(ResData(piece->unLockResType, piece->unLockPrice), piece->nameKey);
  // No callbacks are given, since nothing is bought in the picture.
  panel.SetBuyCallback(nullptr, piece, nullptr);
  panel.SetOffset();
  panel.InitSelectUIFlagPosition();

  UIProgress progress(Make("Prefabs/Home/Lobby/RoomProgress", root));
  // Half the root's height less 150, counted up from the middle: on a root 1920 high that is 960 -
  // 150 = 810.
  progress.SetPosition(Vec2(0, root->GetRect()->Height() / 2 - kBelowTheTop), Space::Self);
  progress.ShowSlider(*piece);
}

void ShowVideoRewards(Driver& /*game*/) {
  const Ref<UIWindow> window = UIManager::Instance().OpenWindow(UINameConst::UIPopupRVReward);
  for (int index = 0; index < 3; ++index) {
    TableRvReward row;
    row.rewardId = {101, 3};
    // The ids and the amounts run in parallel. The three rows offer 50, 100 and 150 of id 101,
    // each with one of id 3, and the last row alone has type 2.
    row.rewardNum = {50 * (index + 1), 1};
    row.rewardType = index == 2 ? 2 : 1;
    const Ref<Node> slot = window->OwnNode().FindDescendant(fmt::format("item{}", index));
    slot->SetActive(true);
    slot->Add<UIPopupRVRewardItem>()->SetData(row, index, 1);
  }
}

}  // namespace

void AddLobbyExhibits(Gallery& gallery) {
  gallery.Add("lobby-UIHomeMain", [](Driver& game) { ShowFurnished(game, 3); });
  // A life short of full: the time to the next one beside the "+".
  gallery.Add("lobby-UIHomeMain-lives", [](Driver& game) {
    EnergyModel::Instance().SetEnergy(4);
    ShowFurnished(game, 3);
  });
  gallery.Add("lobby-side-bars", ShowBusyLobby);
  gallery.Add("lobby-screw-home", [](Driver&) { Home().SwitchUI(UIType::SMHome, true); });
  // Unlimited lives for a little under two hours, written in the lives pill of each lobby.
  constexpr int kUnlimitedSeconds = 2 * 3600 - 60;
  gallery.Add("lobby-UIHomeMain-unlimited", [](Driver& game) {
    // This resource is counted in seconds: 7200 - 60 = 7140, or 1 hour and 59 minutes. The screw
    // lobby has a separate resource for the same thing, so each picture grants its own.
    UserData::Instance().AddRes(ResourceId::Infinity_Energy, kUnlimitedSeconds, {});
    ShowFurnished(game, 3);
  });
  gallery.Add("lobby-screw-home-unlimited", [](Driver& game) {
    UserData::Instance().AddRes(ResourceId::SMInfinity_Energy, kUnlimitedSeconds, {});
    Home().SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
  });
  // As many coins as the wallet holds, in the coin bar.
  gallery.Add("lobby-screw-home-rich", [](Driver& game) {
    // 2,147,483,647 has ten digits, so the picture shows how the bar copes with the longest count.
    UserData::Instance().SetRes(ResourceId::SMCoin, std::numeric_limits<int>::max(), {});
    Home().SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
  });
  gallery.Add("lobby-bubbles", [](Driver& game) {
    ShowFurnished(game, 6);
    OpenRoomView(game);
  });
  // Later on, with the lamp's bubble among them.
  gallery.Add("lobby-bubbles-later", [](Driver& game) {
    ShowFurnished(game, 4);
    OpenRoomView(game);
  });
  gallery.Add("lobby-styles", [](Driver& game) { ShowStyles(game, 6, 0); });
  gallery.Add("lobby-styles-video", [](Driver& game) {
    // Videos are offered from a level on, once one has loaded.
    LevelGroupSystem::Instance().SetProgressTo(GlobalConfigManager::Instance().GetNumValue("reward_video_unlock"));
    // Gives a video time to load before the styles are opened.
    game.Wait(3);
    // The room is wholly furnished here, so the piece is named by its id and not taken as the
    // current one.
    ShowStyles(game, 0, 7900811);
  });
  gallery.Add("lobby-UIChooseRoom", ShowChooser);
  gallery.Add("lobby-UIChooseCollectionPreview", [](Driver& game) {
    ShowChooser(game);
    game.Tap("Room70004/HelpButton");
  });
  gallery.Add("lobby-UIUnlockRoom",
              [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupUnlockRoom, {kKitchen}); });
  // The exhibit is named after the part of the path behind the last slash. Without a slash,
  // `rfind` gives npos, which wraps to 0 when 1 is added, and the whole path is kept.
  for (const std::string path : {UINameConst::UIPopupUnlock, UINameConst::UICollectionGolden})
    gallery.AddAlone("lobby-" + path.substr(path.rfind('/') + 1),
                     [path](Driver&) { UIManager::Instance().OpenWindow(path); });
  // Its close button stands over the room, with the lobby's own buttons put away.
  gallery.Add("lobby-CloseRoomView", [](Driver& game) {
    ShowFurnished(game, 6);
    // Without the animation, so that no button is caught on its way out.
    UIHomeMainController::HideUI(/*isAnim=*/false);
    UIManager::Instance().OpenWindow(UINameConst::CloseRoomView);
  });
  gallery.AddAlone("lobby-UIPopupRVReward", ShowVideoRewards);
  gallery.Add("lobby-spare-widgets", ShowSpareWidgets);
  for (const std::string view : {"RoomListView", "LockView"}) {
    gallery.Add("lobby-" + view, [view](Driver&) {
      Home().Child(LobbyPaths::kTileBars)->SetActive(false);
      // These views are not opened through the window manager: the layout is placed under the
      // lobby's node and shown by the controller it carries.
      Make("Prefabs/Home/Lobby/" + view, Home().GetNode())->Require<SuperMainController>()->Show();
    });
  }
}

}  // namespace velmora
