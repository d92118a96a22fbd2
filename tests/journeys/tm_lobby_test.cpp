#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "drive/node_search.h"
#include "drive/screw_play.h"
#include "drive/tm_lobby.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/text.h"
#include "engine/core/frame_notes.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_device.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/rooms/room.h"
#include "home/rooms/room_manager.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/chests/yellow_hat.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "support/engine_test.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr int kCoins = RcModel::kTMCash;

int Held(int id) { return ItemModel::Instance().GetNum(id); }
StorageStarChest_TM& Stars() { return RcModel::StorageTMatch().StarChestTM(); }
StorageLevelChest_TM& Levels() { return RcModel::StorageTMatch().LevelChestTM(); }
int Streak() { return RcModel::StorageTMatch().GoldenHatter().WinningStreakCnt(); }

std::string ChestText(std::string_view chest) {
  const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
  return lobby->Child(std::string("Root/") + std::string(chest))->Find<LocalizeTextMeshProUGUI>("BG/Text")->GetText();
}

class TMLobbyJourney : public EngineTest {
 protected:
  TMLobbyJourney() { game.EnterLobby(); }

  // Taps a full chest, opens its box and takes what it holds.
  void OpenTheChest(std::string_view chest, std::string_view window) {
    game.Tap(std::string("UIMain/Root/") + std::string(chest) + "/ClaimButton");
    game.Tap(std::string(window) + "/Root/ClaimButton", 5);
    game.Tap(std::string(window) + "/Root/ContinueButton", 5);
    game.WaitForGone(window);
    game.Wait(1.5);
  }

  Driver game;
};

TEST_F(TMLobbyJourney, AWinFillsBothChestsWhichOpenByTapsAndCarryTheRestOver) {
  Stars().SetTotalStars(9);
  Levels().SetTotalLevel(4);
  TMatchLobby::Enter(game, 7);
  EXPECT_EQ(ChestText("ButtonStars"), "9/10");
  EXPECT_EQ(ChestText("ButtonGradeBox"), "4/5");
  EXPECT_FALSE(game.Sees("UIMain/Root/ButtonStars/ClaimButton"));
  // A chest that is not full tells what it still needs.
  game.Tap("UIMain/Root/ButtonStars");
  game.Tap("UIStarsBox/Root/CloseButton", 5);
  game.WaitForGone("UIStarsBox");

  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  const int stars = Stars().TotalStars() - 9;
  EXPECT_GE(stars, 1);
  EXPECT_EQ(ChestText("ButtonStars"), std::to_string(9 + stars) + "/10");
  EXPECT_EQ(ChestText("ButtonGradeBox"), "5/5");

  // Both groups of the first rows always give coins.
  int coins = Held(kCoins);
  OpenTheChest("ButtonStars", "TMatchStarsReward");
  EXPECT_GE(Held(kCoins), coins + 50);
  EXPECT_EQ(Stars().CurIndex(), 1);
  EXPECT_EQ(ChestText("ButtonStars"), std::to_string(stars - 1) + "/20");
  EXPECT_FALSE(game.Sees("UIMain/Root/ButtonStars/ClaimButton"));

  coins = Held(kCoins);
  OpenTheChest("ButtonGradeBox", "TMatchGradeReward");
  EXPECT_GE(Held(kCoins), coins + 80);
  EXPECT_EQ(Levels().CurIndex(), 1);
  EXPECT_EQ(ChestText("ButtonGradeBox"), "0/8");

  // Back from the tile home the lobby's steps do not pay the same win again.
  game.Tap(LobbyPaths::kTileTab, 5);
  game.WaitUntil("the tile home", [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return home && home->curUIType == UIType::Home;
  });
  TMatchLobby::Enter(game, RcModel::StorageTMatch().MainLevel());
  EXPECT_EQ(ChestText("ButtonStars"), std::to_string(stars - 1) + "/20");
  EXPECT_EQ(ChestText("ButtonGradeBox"), "0/8");
}

// After the first level's win the lobby's steps take their touch block away, and the level button and the home's tabs
// answer again.
TEST_F(TMLobbyJourney, AfterTheFirstWinTheLobbyAndTheTabsTakeTapsAgain) {
  TMatchLobby::Enter(game, 1);
  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 2);
  game.Wait(1);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcLayerBlock>());
  // The next level's guide points at the level button, which takes the tap through its hole.
  game.Tap("UIMain/Root/LevelButton");
  // The boosts that open later read the level that opens them.
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton");
  const std::string cells = "UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/";
  EXPECT_EQ(game.TextOf(cells + "PropItem1/Lock/LockText"), "Lv.8");
  EXPECT_EQ(game.TextOf(cells + "PropItem2/Lock/LockText"), "Lv.10");
  game.Tap("UILevelPreparation/Root1/BGGroup/CloseButton", 5);
  game.WaitForGone("UILevelPreparation");
  EXPECT_FALSE(GuideView::Get());
  game.Tap(LobbyPaths::kTileTab, 5);
  game.WaitUntil("the tile home", [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return home && home->curUIType == UIType::Home;
  });
}

// A player who has just come into the lobby goes straight on to the other games by the home's tabs.
TEST_F(TMLobbyJourney, TheHomesTabsAnswerAsSoonAsTheLobbyHasArrived) {
  const auto shows = [](UIType type) {
    return [type] {
      const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
      return home && home->curUIType == type;
    };
  };
  TMatchLobby::Enter(game, 1);
  game.Tap(LobbyPaths::kTileTab);
  game.WaitUntil("the tile home", shows(UIType::Home), 3);
  TMatchLobby::Enter(game, 1);
  game.Tap(LobbyPaths::kScrewTab);
  game.WaitUntil("the screw home", shows(UIType::SMHome), 3);
}

// The lobby's back arrow goes home to the tiles as the tile tab does, where it put the lobby's buttons and bars away
// and left the island bare under the bar; the mode's tab then opens the lobby whole again.
TEST_F(TMLobbyJourney, TheBackArrowGoesHomeToTheTilesAndTheTabBringsTheLobbyBack) {
  TMatchLobby::Enter(game, 1);
  game.Tap("UIMain/Root/ButtonBack");
  game.WaitUntil("the tile home", [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return home && home->curUIType == UIType::Home;
  });
  game.WaitForGone("UIMain/Root/LevelButton");
  TMatchLobby::Enter(game, 1);
  EXPECT_TRUE(game.CanTap("UIMain/Root/LevelButton"));
}

// A reward of the mode's own that comes while its lobby shows flies from the lobby's level button to where it belongs,
// and the flight ends when it has landed there; before, nothing flew and the flight ended at once.
TEST_F(TMLobbyJourney, ItsOwnRewardsFlyFromTheLevelButtonToTheirPlace) {
  TMatchLobby::Enter(game, 1);
  ASSERT_TRUE(IFRcRootLevelButton::GetTopView());
  const Ref<Node> place = Node::Create("CashPlace", UIRoot::Instance().mRoot);
  int landed = 0, answers = 0;
  const Action<int> land = [&](int count) { landed += count; };
  ResFlyFunc::Instance().RegisterFlyTo(kCoins, place.Get(), land);
  BackHomeControl::StartResUpdateAnim({{static_cast<ResourceId>(kCoins), 3}}, [&] { ++answers; });
  game.WaitUntil("the flight to end", [&] { return answers > 0; });
  EXPECT_EQ(landed, 3);
  ResFlyFunc::Instance().UnregisterFlyTo(kCoins, place.Get(), land);
}

// The settings and the languages open over the mode's lobby below the layer of its bar of tickets and cash, which
// lay over their title ribbons on a phone: the bar steps aside while they show, and comes back after them.
TEST_F(TMLobbyJourney, TheSettingsAndTheLanguagesShowTheirTitlesClearOfTheModesBar) {
  constexpr auto kBar = "UIItemTop/Root/Top/LayoutLeft/Left1";
  constexpr auto kLanguages = "UIPopupSet/Root/BGGroup/BG/MiddleButtonGroup/LanguageButton";
  TMatchLobby::Enter(game, 3);
  ASSERT_TRUE(game.Sees(kBar));
  game.Tap("ButtonSetPar/ButtonSet");
  game.WaitFor(kLanguages, 5);
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees(kBar)) << "over the settings";
  game.Tap(kLanguages);
  game.WaitFor("UIPopupLanguage", 5);
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees(kBar)) << "over the languages";
  for (const char* window : {"UIPopupLanguage", "UIPopupSet"}) {
    if (!game.Sees(window)) continue;
    game.Back();
    game.WaitForGone(window);
    game.Wait(0.5);
  }
  EXPECT_TRUE(game.Sees(kBar));
}

// A window that comes over the level button while its guide shows, as the back key's question does, is answered by
// taps: the guide steps aside until it has gone, and then points at the button again.
TEST_F(TMLobbyJourney, TheLevelButtonsGuideStepsAsideForAWindowThatComesOverTheButton) {
  constexpr auto kGuide = "GUIDE_120";
  const auto showsTheGuide = [&] {
    const Ref<GuideView> view = GuideView::Get();
    return view && view->Row()->GuideId == kGuide;
  };
  TMatchLobby::Enter(game, 1);
  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  game.WaitUntil("the guide", showsTheGuide);
  // Under the guide's mask only the button takes a tap.
  EXPECT_FALSE(game.CanTap("UIHomeMain/Root/ButtonSetPar/ButtonSet"));

  game.Back();
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint");
  game.Tap("UIPopupNotice/Root/ButtonGroup/ButtonReturn");
  game.WaitForGone("UIPopupNotice");
  game.WaitUntil("the guide again", showsTheGuide);
  EXPECT_FALSE(MatchGuideSubSystemTM::Instance().IsFinished(kGuide));
  game.Tap("UIMain/Root/LevelButton");
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton");
  EXPECT_FALSE(GuideView::Get());
  EXPECT_TRUE(MatchGuideSubSystemTM::Instance().IsFinished(kGuide));
}

// The guide to the level button waits while a window lies over the button, and shows once the player has closed it.
TEST_F(TMLobbyJourney, TheLevelButtonsGuideWaitsForTheWindowOverTheButton) {
  constexpr auto kGuide = "GUIDE_120";
  RcModel::StorageTMatch().Guide().GuideFinished().Set(kGuide, kGuide);
  TMatchLobby::Enter(game, 2);
  game.Back();
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint");
  // The lobby's steps run again, now with the guide due.
  MatchGuideSubSystemTM::Instance().RemoveGuide(kGuide);
  RcLobTaskSystem::Instance().Star({});
  EXPECT_FALSE(game.StepUntil([] { return static_cast<bool>(GuideView::Get()); }, 4)) << "a guide over the prompt";
  EXPECT_TRUE(game.Sees("UIPopupNotice"));
  game.Back();
  game.WaitForGone("UIPopupNotice");
  game.WaitUntil("the guide", [&] {
    const Ref<GuideView> view = GuideView::Get();
    return view && view->Row()->GuideId == kGuide;
  });
  game.Tap("UIMain/Root/LevelButton");
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton");
  EXPECT_FALSE(GuideView::Get());
  EXPECT_TRUE(MatchGuideSubSystemTM::Instance().IsFinished(kGuide));
}

// The mode's island, drawn over the home's room by a camera that sees none of the room.
// What the room shows: each shown node's path with its picture.
std::multiset<std::string> RoomPictures(const Room& room) {
  std::multiset<std::string> pictures;
  const std::function<void(const Node&)> visit = [&](const Node& node) {
    if (!node.ActiveSelf()) return;
    const Ref<SpriteRenderer> picture = node.Get<SpriteRenderer>();
    pictures.insert(node.Path() + (picture && picture->GetSprite() ? "=" + picture->GetSprite()->name : ""));
    for (const Ref<Node>& child : node.Children()) visit(*child);
  };
  if (room.Transform()) visit(*room.Transform());
  return pictures;
}

const Camera* IslandCamera() {
  for (const Camera* camera : Camera::All()) {
    if (camera->GetNode()->Name() == "LobbyCamera" && camera->GetNode()->ActiveInHierarchy()) return camera;
  }
  return nullptr;
}

bool HoldsAtlas(const std::string& name) {
  const std::vector<std::string> held = ResourcesManager::Instance().GetAllCachedAtlasName();
  return std::ranges::find(held, name) != held.end();
}

// The island covers the whole screen, and none of the room's nodes shows through it: the room's pictures go while the
// island shows, and the room is back, as it was, before the island goes on the way to the tile home.
TEST_F(TMLobbyJourney, TheLobbyShowsItsIslandAndNoneOfTheHomesRoomWhichIsBackBeforeTheIslandGoes) {
  game.WaitUntil("the room", [] {
    const Ref<Room> room = RoomManager::Instance().CurrentInRoom();
    return room && room->IsCurrentRoomReady();
  });
  const Ref<Room> room = RoomManager::Instance().CurrentInRoom();
  const std::string page = std::to_string(room->Id());
  ASSERT_TRUE(HoldsAtlas(page));
  const std::multiset<std::string> pictures = RoomPictures(*room);
  ASSERT_GT(pictures.size(), 1u);
  std::set<int> layers;
  const std::function<void(const Node&)> visit = [&](const Node& node) {
    layers.insert(node.Layer());
    for (const Ref<Node>& child : node.Children()) visit(*child);
  };
  visit(*room->Transform());

  TMatchLobby::Enter(game, 5);
  const Camera* island = IslandCamera();
  ASSERT_TRUE(island);
  EXPECT_GT(island->Depth(), room->GetCamera()->Depth());
  for (const int layer : layers) EXPECT_FALSE(island->SeesLayer(layer)) << layer;
  EXPECT_EQ(RoomManager::Instance().CurrentInRoom(), room);
  EXPECT_TRUE(RoomPictures(*room).empty());
  EXPECT_FALSE(HoldsAtlas(page));

  // From the tap on, every frame shows the island or the whole room.
  int uncovered = 0;
  game.AfterEachFrame([&] {
    if (!IslandCamera() && !(room->Transform() && room->IsCurrentRoomReady())) ++uncovered;
  });
  game.Tap(LobbyPaths::kTileTab);
  game.WaitUntil("the tile home without the island", [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return !IslandCamera() && home && home->curUIType == UIType::Home;
  });
  game.AfterEachFrame({});
  EXPECT_EQ(uncovered, 0);
  EXPECT_TRUE(HoldsAtlas(page));
  EXPECT_EQ(RoomPictures(*room), pictures);
}

// Of each loaded atlas of the room, by its path, which of its pages the renderer holds.
std::map<std::string, std::vector<bool>> RoomPagesOnRenderer(const Room& room) {
  std::map<std::string, std::vector<bool>> held;
  const std::string folder = "/" + std::to_string(room.Id()) + "/";
  for (const ResourcesManager::LoadedAtlas& atlas : ResourcesManager::Instance().LoadedAtlases()) {
    if (atlas.path.find(folder) == std::string::npos) continue;
    for (const TexturePtr& page : atlas.atlas->Pages()) held[atlas.path].push_back(GpuDevice::Holds(*page));
  }
  return held;
}

class TMLobbyDrawnJourney : public EngineTest {
 protected:
  TMLobbyDrawnJourney() { game.EnterLobby(); }

  // The tile home's room once it is ready and has stood half a second.
  Ref<Room> ReadyRoom() {
    game.WaitUntil("the room", [] {
      const Ref<Room> room = RoomManager::Instance().CurrentInRoom();
      return room && room->IsCurrentRoomReady();
    });
    game.Wait(0.5);
    return RoomManager::Instance().CurrentInRoom();
  }

  Driver game{{.draws = true}};
};

// A room's atlas holds every style of its nodes, on pages that the home never shows until a style is tried: the room
// that comes back after the island has the renderer hold the pages that it held before, and no others.
TEST_F(TMLobbyDrawnJourney, TheHomesRoomComesBackFromTheIslandWithThePagesItShowedAndNoOthers) {
  const Ref<Room> room = ReadyRoom();
  const std::map<std::string, std::vector<bool>> shown = RoomPagesOnRenderer(*room);
  ASSERT_FALSE(shown.empty());
  const auto count = [](const std::map<std::string, std::vector<bool>>& pages, bool held) {
    int pagesHeld = 0;
    for (const auto& [path, each] : pages) pagesHeld += static_cast<int>(std::ranges::count(each, held));
    return pagesHeld;
  };
  ASSERT_GT(count(shown, true), 0);
  ASSERT_GT(count(shown, false), 0) << "a room whose every page shows";

  TMatchLobby::Enter(game, 5);
  game.WaitUntil("the room put away", [] { return RoomManager::Instance().IsPutAway(); });
  game.Tap(LobbyPaths::kTileTab);
  game.WaitUntil("the tile home without the island", [] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    return !IslandCamera() && home && home->curUIType == UIType::Home;
  });
  game.Wait(0.5);
  EXPECT_EQ(RoomPagesOnRenderer(*room), shown);
}

// The screw home's backdrop covers the whole screen as the island does: the room is put away while it shows, through
// a screw level played from it, and is back as it was before the tile tab's tap is taken. Its pages are decoded on the
// reading threads, so that no frame of the screw home decodes one as it hands it to the renderer.
class ScrewHomeDrawnJourney : public TMLobbyDrawnJourney {};

TEST_F(ScrewHomeDrawnJourney, PutsTheRoomAwayAndHasItBackWholeBeforeTheTileHomeShows) {
  const Ref<Room> room = ReadyRoom();
  const std::string page = std::to_string(room->Id());
  const std::multiset<std::string> pictures = RoomPictures(*room);
  const std::map<std::string, std::vector<bool>> shown = RoomPagesOnRenderer(*room);
  ASSERT_GT(pictures.size(), 1u);
  ASSERT_TRUE(HoldsAtlas(page));

  // The tabs answer once the home's arrival is over.
  game.Wait(1.5);
  game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.WaitUntil("the screw home", [] { return UIHomeMainController::mainController->curUIType == UIType::SMHome; });
  game.WaitUntil("the room put away", [] { return RoomManager::Instance().IsPutAway(); }, 0.1);
  EXPECT_TRUE(RoomPictures(*room).empty());
  EXPECT_FALSE(HoldsAtlas(page));
  // A screw level played from the home and left for it again leaves the room away.
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("level 1", [] { return PlayingScrewLevel() == 1; });
  PastScrewNotices(game);
  game.Tap(game.WaitFor("UIGame/Root/TopGroup/UIBtn_Setting"));
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  game.Tap(game.WaitFor("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"));
  game.WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  EXPECT_TRUE(RoomManager::Instance().IsPutAway());
  EXPECT_FALSE(HoldsAtlas(page));

  // From the tap on, every frame shows the screw home or the whole room, and none decodes a page of the room.
  int uncovered = 0;
  std::vector<std::string> decoded;
  const bool listening = FrameNotes::Listening();
  FrameNotes::Listen(true);
  FrameNotes::Take();
  game.AfterEachFrame([&] {
    const Ref<UIHomeMainController> home = UIHomeMainController::mainController;
    if (home->curUIType != UIType::SMHome && !(room->Transform() && room->IsCurrentRoomReady())) ++uncovered;
    for (const std::string& note : FrameNotes::Take()) {
      if (note.find(page + " ") != note.npos && note.find("read first") != note.npos) decoded.push_back(note);
    }
  });
  game.Tap(LobbyPaths::kTileTab);
  game.WaitUntil("the tile home", [] { return UIHomeMainController::mainController->curUIType == UIType::Home; }, 3);
  game.Wait(0.5);
  game.AfterEachFrame({});
  FrameNotes::Listen(listening);
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(decoded, std::vector<std::string>{});
  EXPECT_TRUE(HoldsAtlas(page));
  EXPECT_EQ(RoomPictures(*room), pictures);
  EXPECT_EQ(RoomPagesOnRenderer(*room), shown);
}

// From the unlock level on, each win carries the streak into the next level, whose pile gets the hatter's items a
// second after its start; a level lost leaves no streak.
TEST_F(TMLobbyJourney, TwoWinsDropTheHattersItemsIntoTheNextLevelsAndALossClearsTheStreak) {
  const int unlock = 12;
  const auto droppedKinds = [] {
    std::map<int, int> kinds;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) ++kinds[item->Id()];
    return kinds;
  };
  TMatchLobby::Enter(game, unlock);
  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  EXPECT_EQ(Streak(), 1);

  TMatchLobby::StartALevel(game);
  const std::map<int, int> before = droppedKinds();
  game.Wait(1.5);
  EXPECT_EQ(RcYellowHatStm::Instance().GoldenHatterMarkValue, 1);
  EXPECT_EQ(Streak(), 0);
  // The first row drops one lightning item.
  constexpr int kLightning = RcYellowHatStm::LightingItemId;
  EXPECT_EQ(droppedKinds()[kLightning], (before.contains(kLightning) ? before.at(kLightning) : 0) + 1);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  EXPECT_EQ(Streak(), 2);

  TMatchLobby::StartALevel(game);
  game.Wait(1.5);
  EXPECT_EQ(RcYellowHatStm::Instance().GoldenHatterMarkValue, 2);
  TMatchLobby::GiveUpAndReturn(game);
  EXPECT_EQ(Streak(), 0);
}

// The lobby's left column: the e-mail binding over the four activities that the server runs.
constexpr auto kLeft = "UIMain/Root/Left/LeftArea";
constexpr auto kLeftContent = "UIMain/Root/Left/LeftArea/Viewport/Content";
constexpr auto kRightContent = "UIMain/Root/Right/RightArea/Viewport/Content";

int EntrancesShown(Driver& game, std::string_view content) {
  int shown = 0;
  for (const Ref<Node>& child : game.Find(content)->Children()) shown += child->ActiveSelf() ? 1 : 0;
  return shown;
}

// What the node and those below it draw, in the world, or nothing. A bare graphic only takes touches.
std::optional<Rect> Drawn(Node& node) {
  if (!node.ActiveSelf()) return std::nullopt;
  std::optional<Rect> drawn;
  const Ref<Graphic> graphic = node.Get<Graphic>();
  if (graphic && graphic->Enabled() && &graphic->Class() != &ClassOf<Graphic>())
    drawn = node.Get<RectTransform>()->WorldRect();
  for (const Ref<Node>& child : node.Children()) {
    if (const auto below = Drawn(*child)) drawn = drawn ? drawn->Union(*below) : *below;
  }
  return drawn;
}

// A column's view in the world, and a unit of its layout there.
std::pair<Rect, float> ViewOf(Node& column) {
  const Ref<RectTransform> viewport = column.Child("Viewport")->Get<RectTransform>();
  const Rect view = viewport->WorldRect();
  return {view, view.height / viewport->Height()};
}

// What shows of each entrance of a column, its badge too, is what the view lets through.
std::vector<Rect> EntrancesShown(Node& column) {
  const auto [view, unit] = ViewOf(column);
  std::vector<Rect> shown;
  for (const Ref<Node>& entrance : column.Child("Viewport/Content")->Children()) {
    const auto drawn = Drawn(*entrance);
    if (drawn && drawn->y < view.YMax() - unit && drawn->YMax() > view.y + unit) shown.push_back(*drawn);
  }
  return shown;
}

// The entrances of a column that its view shows in part, by more than a unit of its layout.
std::vector<std::string> EntrancesCut(Node& column) {
  const auto [view, unit] = ViewOf(column);
  std::vector<std::string> cut;
  for (const Ref<Node>& entrance : column.Child("Viewport/Content")->Children()) {
    const auto drawn = Drawn(*entrance);
    const bool shows = drawn && drawn->y < view.YMax() - unit && drawn->YMax() > view.y + unit;
    if (shows && (drawn->y < view.y - unit || drawn->YMax() > view.YMax() + unit)) cut.push_back(entrance->Name());
  }
  return cut;
}

// A player past the unlocks of the pass, the win streak, the two gift offers and the e-mail binding, on the second day
// of logins, when the server's schedule brings the win streak too; every activity's entrance stands in the lobby.
class TMLobbyColumns : public EngineTest {
 protected:
  static int NoAdsLevel() { return GlobalConfigManager::Instance().GetNumValue("TMNoadUnlockLevel"); }

  // At level 9, or at the no-ads offer's own level, where the right column holds it.
  void ToTheFullLobby(DriveOptions options = {}, bool atTheNoAdsLevel = false) {
    const auto level = [atTheNoAdsLevel] { return atTheNoAdsLevel ? NoAdsLevel() : 9; };
    ASSERT_EXIT(([options, level] {
                  Driver first(options);
                  first.EnterLobby();
                  TMatchLobby::MakeAReturningPlayer(level());
                  _exit(0);
                }()),
                testing::ExitedWithCode(0), "");
    game.emplace(options);
    game->EnterLobby();
    TMatchLobby::Enter(*game, level());
    game->WaitUntil("five entrances in the left column", [&] { return EntrancesShown(*game, kLeftContent) == 5; });
    game->Wait(0.5);
  }

  // The down arrow shows at the column's top, the up arrow once a finger has scrolled it to its bottom, and the down
  // arrow again when the finger brings it back. Wherever the finger leaves it, the column comes to rest between two
  // entrances.
  void ExpectTheArrowsToFollowAFinger() {
    Driver& game = *this->game;
    const std::string left = kLeft;
    EXPECT_TRUE(game.Sees(left + "/ButtonGroup/Down"));
    EXPECT_FALSE(game.Sees(left + "/ButtonGroup/Up"));

    const Vec2 centre = game.PixelOf(game.Find(left));
    const auto drag = [&](float from, float to) {
      game.Drag({centre.x, centre.y + from}, {centre.x, centre.y + to}, 0.4);
      game.Wait(1);
      EXPECT_EQ(EntrancesCut(*game.Find(left)), std::vector<std::string>{})
          << "after a drag from " << from << " to " << to;
      for (const char* arrow : {"/ButtonGroup/Up", "/ButtonGroup/Down"}) {
        const Ref<Node> shown = game.Find(left + arrow);
        if (!shown) continue;
        const Rect area = shown->Get<RectTransform>()->WorldRect();
        for (const Rect& entrance : EntrancesShown(*game.Find(left)))
          EXPECT_FALSE(area.Overlaps(entrance)) << arrow << " covers an entrance after a drag from " << from;
        for (const char* beside : {"UIMain/Root/WeekChallengeGroup", "UIMain/Root/LevelShow"}) {
          const Ref<Node> other = game.Find(beside);
          if (const auto drawn = other ? Drawn(*other) : std::nullopt)
            EXPECT_FALSE(area.Overlaps(*drawn)) << arrow << " lies under " << beside;
        }
      }
    };
    drag(40, -30);
    for (int step = 0; step < 6 && game.Sees(left + "/ButtonGroup/Down"); ++step) drag(120, -160);
    EXPECT_TRUE(game.Sees(left + "/ButtonGroup/Up"));
    EXPECT_FALSE(game.Sees(left + "/ButtonGroup/Down"));

    drag(-40, 30);
    for (int step = 0; step < 6 && game.Sees(left + "/ButtonGroup/Up"); ++step) drag(-160, 120);
    EXPECT_TRUE(game.Sees(left + "/ButtonGroup/Down"));
    EXPECT_FALSE(game.Sees(left + "/ButtonGroup/Up"));
  }
  std::optional<Driver> game;
};

// Five entrances overfill a phone's column, whose arrows follow the finger that scrolls it.
TEST_F(TMLobbyColumns, FiveEntrancesInAColumnShowItsArrowsAsAFingerScrollsIt) {
  ToTheFullLobby({}, true);
  Driver& game = *this->game;
  for (const char* entrance : {"Entrance_EmailAccount_TM", "Entrance_TMBattlePass", "Entrance_TMatchWinStreak",
                               "Entrance_TMRechargeGiftPack", "UIPopupTMThreeGiftPackPack"}) {
    EXPECT_TRUE(game.Find(std::string(kLeftContent) + "/" + entrance)) << entrance;
  }
  // The right column holds the no-ads offer alone: no arrow.
  EXPECT_TRUE(game.Sees(std::string(kRightContent) + "/Entrance_TMAds"));
  EXPECT_EQ(EntrancesShown(game, kRightContent), 1);
  EXPECT_FALSE(game.Sees("UIMain/Root/Right/RightArea/ButtonGroup/Down"));
  EXPECT_FALSE(game.Sees("UIMain/Root/Right/RightArea/ButtonGroup/Up"));
  ExpectTheArrowsToFollowAFinger();

  // The binding's entry at the column's head offers the binding for the mode.
  game.Tap(std::string(kLeftContent) + "/Entrance_EmailAccount_TM");
  game.WaitFor("UIEmailAccountMain/CloseButton", 5);
}

// A tablet's column shows two entrances whole: the three below it hides are pointed to as well, though a tablet
// counts on a column of five.
TEST_F(TMLobbyColumns, OnATabletTheArrowsPointToTheEntrancesTheColumnHides) {
  ToTheFullLobby({.width = 1024, .height = 1366}, true);
  ExpectTheArrowsToFollowAFinger();
  EXPECT_FALSE(game->Sees("UIMain/Root/Right/RightArea/ButtonGroup/Down"));
}

// The wheel turns a column a notch at a time, and the guide's scroll brings it to an entrance: each leaves it at rest
// between two entrances, as a finger does, and the guide's shows its entrance whole.
TEST_F(TMLobbyColumns, TheWheelAndTheGuidesScrollLeaveTheColumnBetweenTwoEntrances) {
  ToTheFullLobby();
  Driver& game = *this->game;
  const Ref<Node> left = game.Find(kLeft);
  const Ref<RectTransform> content = game.Find(kLeftContent)->Get<RectTransform>();
  const Vec2 centre = game.PixelOf(left);
  // The wheel turns under the mouse, whose rows count upwards.
  Input::InjectPointerMove({centre.x, Screen::Size().y - centre.y});
  for (const float notches : {-1.f, -1.f, 2.f, -3.f, 1.f}) {
    const float before = content->AnchoredPosition().y;
    Input::InjectWheel({0, notches});
    game.Wait(1);
    EXPECT_NE(content->AnchoredPosition().y, before) << notches << " notches moved nothing";
    EXPECT_EQ(EntrancesCut(*left), std::vector<std::string>{}) << "after " << notches << " notches";
  }

  const Ref<IfEntranceArea> column = left->Get<IfEntranceArea>();
  ASSERT_TRUE(column);
  std::vector<EntranceEntityPtr> entrances = CtlCenterModel::Instance().GetEntrances(column->AreaId());
  ASSERT_GE(entrances.size(), 4u);
  for (const EntranceEntityPtr& entrance : {entrances.back(), entrances[0], entrances[2]}) {
    bool there = false;
    column->ScrollTo(entrance->t, 0.3f, [&there] { there = true; });
    game.Wait(1);
    EXPECT_TRUE(there) << entrance->t;
    EXPECT_EQ(EntrancesCut(*left), std::vector<std::string>{}) << "after the scroll to " << entrance->t;
    const auto [view, unit] = ViewOf(*left);
    const auto drawn = Drawn(entrance->trans->OwnNode());
    ASSERT_TRUE(drawn) << entrance->t;
    EXPECT_TRUE(drawn->y >= view.y - unit && drawn->YMax() <= view.YMax() + unit) << entrance->t << " is not whole";
  }
}

// The lobby at the shapes of phones and tablets.
class TMLobbyShapes : public EngineTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  TMLobbyShapes() : game({.width = GetParam().first, .height = GetParam().second}) { game.EnterLobby(); }

  Driver game;
};

TEST_P(TMLobbyShapes, TheColumnsShowWholeEntrancesOnlyTheFirstTwoAmongThemAndStayClearOfTheChests) {
  constexpr int64_t kHour = 3'600'000;
  // At the no-ads offer's own level, so that the right column holds it.
  TMatchLobby::Enter(game, GlobalConfigManager::Instance().GetNumValue("TMNoadUnlockLevel"));
  CloseTMLobbyPopups(game, 4);
  BindTMWinStreak(kHour);
  game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMatchWinStreak", 5);
  game.Wait(1);
  const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
  ASSERT_TRUE(lobby);
  std::vector<Rect> chests;
  for (const char* chest : {"Root/ButtonGradeBox", "Root/ButtonStars"})
    chests.push_back(lobby->Child(chest)->Get<RectTransform>()->WorldRect());
  int seen = 0;
  for (const char* column : {"Root/Left/LeftArea", "Root/Right/RightArea"}) {
    // What shows of an entrance is what its column's viewport lets through.
    const Rect viewport = lobby->Child(std::string(column) + "/Viewport")->Get<RectTransform>()->WorldRect();
    for (const Rect& chest : chests) EXPECT_FALSE(viewport.Overlaps(chest)) << column << " reaches under a chest";
    // It ends between two entrances: none shows in part.
    EXPECT_EQ(EntrancesCut(*lobby->Child(column)), std::vector<std::string>{}) << column;
    int place = 0;
    for (const Ref<Node>& entrance : lobby->Child(std::string(column) + "/Viewport/Content")->Children()) {
      if (!entrance->ActiveSelf()) continue;
      const Rect rect = entrance->Get<RectTransform>()->WorldRect();
      if (place++ >= 2) break;
      ++seen;
      EXPECT_TRUE(viewport.Contains({rect.XMin(), rect.YMin()}) &&
                  viewport.Contains({rect.XMax() - 1, rect.YMax() - 1}))
          << entrance->Name() << " of " << column << " is cut off";
    }
  }
  EXPECT_GE(seen, 3) << "the e-mail binding and the pass on the left, the no-ads offer on the right";
  EXPECT_TRUE(game.CanTap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TMLobbyShapes,
                         testing::Values(std::pair(768, 1366), std::pair(1024, 1366), std::pair(768, 1024),
                                         std::pair(768, 1664), std::pair(1280, 720)),
                         [](const auto& shape) { return fmt::format("{}x{}", shape.param.first, shape.param.second); });

// The guide to the level button points down at the button from above it, and its arrow leaves the words of the level
// plate above the button clear as it swings: it stood over the word "Level".
class TMLobbyGuide : public TMLobbyShapes {};

TEST_P(TMLobbyGuide, TheLevelButtonsArrowPointsAtTheButtonClearOfThePlatesWords) {
  TMatchLobby::Enter(game, 1);
  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchLobby::WinAndReturn(game));
  game.WaitUntil("the guide", [] {
    const Ref<GuideView> view = GuideView::Get();
    return view && view->Row()->GuideId == "GUIDE_120";
  });
  const Ref<Node> arrows = GuideView::Get()->OwnNode().Find("TARGET_ARROW_ROOT");
  ASSERT_TRUE(arrows && arrows->ChildCount() == 1);
  Node& arrow = *arrows->ChildAt(0);
  const Rect button = NodeSearch::ScreenArea(*game.Find("UIMain/Root/LevelButton"));
  int frames = 0;
  for (; frames < 40; ++frames, game.Step()) {
    const Rect swing = NodeSearch::ScreenArea(arrow);
    for (const char* words : {"UIMain/Root/LevelShow/Label", "UIMain/Root/LevelShow/LevelText"}) {
      Node& text = *game.Find(words);
      const Rect box = NodeSearch::ScreenArea(text);
      const Rect local = text.GetRect()->LocalRect();
      const Rect& lines = text.Get<Text>()->Layout().Bounds();
      const float scale = box.width / local.width;
      const Rect letters{box.x + (lines.x - local.x) * scale, box.y + (lines.y - local.y) * scale, lines.width * scale,
                         lines.height * scale};
      ASSERT_FALSE(swing.Overlaps(letters)) << words << " under the arrow at x " << swing.x << " to " << swing.XMax()
                                            << ", y " << swing.y << " to " << swing.YMax();
    }
    ASSERT_GT(swing.Center().x, button.x);
    ASSERT_LT(swing.Center().x, button.XMax());
    ASSERT_GE(swing.y, button.YMax() - 1) << "the arrow reaches into the button";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TMLobbyGuide,
                         testing::Values(std::pair(768, 1366), std::pair(1280, 720), std::pair(900, 900),
                                         std::pair(720, 1560)),
                         [](const auto& shape) { return fmt::format("{}x{}", shape.param.first, shape.param.second); });

}  // namespace
}  // namespace velmora
