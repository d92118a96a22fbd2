#include <fmt/format.h>

#include <algorithm>

#include "configs/global_config_manager.h"
#include "drive/gallery/exhibits.h"
#include "drive/item_pile.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/resource_id.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/layout/layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timing/time.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ui_home_main_controller.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/fsm/rc_states.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/meta/store/rc_replace_shop.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "modes/triplematch/screens/rc_loading.h"
#include "modes/triplematch/screens/ui_waiting_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr int64_t kSeed = 20;
constexpr int kPileSize = 150;
constexpr const char* kIcons = "ZoderurAzedozo/RcMain/RcItemIcon/IcoRc_";
constexpr const char* kMeshes = "ZoderurAzedozo/RcMain/Rc3DPlant/Meshes/";

// Turns its node about the vertical, once in four seconds.
class Turntable : public Component {
  void Update() override { OwnNode().Rotate({0, 90 * Time::DeltaTime(), 0}); }
};

Ref<SolidRenderer> Placed(std::string_view mesh, Node& parent, Vec3 at) {
  const Ref<SolidRenderer> renderer = Node::Create(std::string(mesh), &parent)->Add<SolidRenderer>();
  renderer->SetMesh(Assets::Find<SolidMesh>(mesh));
  renderer->SetMaterial(Material::Parse(fmt::format("{}; _Saturation = 0.92; _Contrast = 1.12", kItemShader)));
  renderer->OwnNode().SetLocalPosition(at);
  return renderer;
}

// The pressed look that a level gives the item under the finger.
void Press(SolidRenderer& item) {
  const MaterialPtr& material = item.OwnMaterial();
  material->SetShader(kPressedItemShader);
  material->SetColor("_OutlineColor", Color{1, 1, 0.32941177f, 1});
  material->SetFloat("_OutlineSize", 0.05f);
  item.OwnNode().SetLocalScale(1.1f);
}

// A camera looking at a row of things on a board from the front and above.
Ref<Node> Stage(float halfWidth) {
  const Ref<Node> stage = Node::Create("Stage");
  stage->Add<SolidLighting>();
  const Ref<Camera> camera = Node::Create("Camera", stage)->Add<Camera>();
  camera->OwnNode().SetPosition({0, 9, -9});
  camera->OwnNode().SetEulerAngles({42, 0, 0});
  camera->SetOrthographicSize(halfWidth * 16 / 9);
  camera->SetCullingMask(~(1u << 5));
  camera->SetBackgroundColor(Color::Rgb(0x7CCBF2));
  const Ref<SolidRenderer> floor = Placed(std::string(kMeshes) + "FLOOR", *stage, {0, 0, 0});
  floor->SetCastsShadow(false);
  return stage;
}

void AddPile(Gallery& gallery) {
  gallery.AddAlone("triplematch-Pile", [](Driver& game) {
    const Ref<Node> scene = ItemPile::OpenScene();
    const std::vector<Ref<Node>> items = ItemPile::Drop(*scene, kPileSize, kSeed, [&] { game.Step(); });
    // The topmost item under the middle of the screen is pressed; another has been struck by the lightning.
    const Ref<Camera> camera = scene->Child<Camera>("TMatchCamera");
    const Ray ray = camera->ScreenPointToRay({camera->PixelWidth() / 2.f, camera->PixelHeight() * 0.55f});
    if (const auto hit = Physics::Raycast(ray, 100, NodeLayers::Mask({kItemLayer}))) {
      Press(*hit->collider->OwnNode().Require<SolidRenderer>());
    }
    items[3]->Require<SolidRenderer>()->OwnMaterial()->SetColor("_Color", Color{0.5019608f, 0.5019608f, 0.5019608f, 1});
  });
}

// Every model on a turntable, in rows of eight.
void AddModels(Gallery& gallery) {
  gallery.AddAlone("triplematch-Models", [](Driver&) {
    constexpr int kColumns = 8;
    constexpr float kSpacing = 1.6f;
    const std::vector<ItemPile::Model> models = ItemPile::Models();
    const int rows = (static_cast<int>(models.size()) + kColumns - 1) / kColumns;
    const Ref<Node> stage = Stage(kColumns * kSpacing / 2);
    const Ref<Node> shelf = Node::Create("Shelf", stage);
    shelf->SetLocalPosition({0, 0, 0});
    for (size_t i = 0; i < models.size(); ++i) {
      const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      const Vec3 at{(column - (kColumns - 1) / 2.f) * kSpacing, 0.7f, ((rows - 1) / 2.f - row) * kSpacing * 1.3f};
      const Ref<SolidRenderer> item = Placed(std::string(ItemPile::kPrefabs) + models[i].name, *shelf, at);
      item->GetNode()->Add<Turntable>();
      item->OwnNode().SetLocalEulerAngles({0, 25.f * static_cast<float>(i), 0});
    }
  });
}

// One item as the level shows it: plain, struck grey, without colour, with more contrast, and pressed.
void AddLooks(Gallery& gallery) {
  gallery.AddAlone("triplematch-Looks", [](Driver&) {
    const Ref<Node> stage = Stage(5);
    const char* kinds[] = {"APPLE", "DUCK", "TEDDY"};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 5; ++column) {
        const Ref<SolidRenderer> item =
            Placed(std::string(ItemPile::kPrefabs) + kinds[row], *stage, {(column - 2) * 1.9f, 0.7f, (1 - row) * 2.2f});
        const MaterialPtr& material = item->OwnMaterial();
        if (column == 1) material->SetColor("_Color", Color{0.5019608f, 0.5019608f, 0.5019608f, 1});
        if (column == 2) material->SetFloat("_Saturation", 0);
        if (column == 3) material->SetFloat("_Contrast", 1.6f);
        if (column == 4) Press(*item);
      }
    }
  });
}

// The icons of all the items at the size the level's panels show them.
void AddIcons(Gallery& gallery) {
  gallery.AddAlone("triplematch-Icons", [](Driver&) {
    constexpr int kColumns = 7;
    const Ref<Camera> camera = Node::Create("Icons")->Add<Camera>();
    camera->OwnNode().SetPosition({0, 0, -10});
    camera->SetOrthographicSize(6.83f);
    camera->SetCullingMask(1);
    camera->SetBackgroundColor(Color::Rgb(0xFFEBC8));
    const std::vector<ItemPile::Model> models = ItemPile::Models();
    // The rows close up as kinds are added, so that the last row stays on the screen.
    const int rows = (static_cast<int>(models.size()) + kColumns - 1) / kColumns;
    const float rowStep = rows > 1 ? std::min(1.25f, 11.8f / static_cast<float>(rows - 1)) : 1.25f;
    for (size_t i = 0; i < models.size(); ++i) {
      const Ref<SpriteRenderer> icon = Node::Create(models[i].name, camera->GetNode())->Add<SpriteRenderer>();
      icon->SetSprite(Assets::Find<Sprite>(std::string(kIcons) + models[i].name));
      const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
      icon->OwnNode().SetLocalPosition({(column - (kColumns - 1) / 2.f) * 1.05f, 5.6f - row * rowStep, 10});
    }
  });
}

void AddLobby(Gallery& gallery) {
  gallery.AddAlone("triplematch-RcLobby",
                   [](Driver&) { Assets::Find<Layout>("ZoderurAzedozo/RcMain/Rc3DPlant/RcLobby")->Instantiate(); });
}

// The waiting screen, the curtain once it has appeared, and the loading window counting the downloads.
void AddLoading(Gallery& gallery) {
  gallery.AddAlone("triplematch-UIWaiting", [](Driver&) { UIWaitingController::Open(60, 0, nullptr); });
  gallery.AddAlone("triplematch-TMatchLoadingTransition", [](Driver& game) {
    RcLoadingTransMgr::Open(nullptr);
    game.Wait(0.5);
  });
  gallery.AddAlone("triplematch-RcUILoading", [](Driver& game) {
    auto data = std::make_shared<RcUILoading::Data>();
    data->isNeedDownLoad = true;
    UIManagerForRcOnly::Instance().OpenWindow<RcUILoading>(RcUILoading::kPath, data);
    game.Step();
  });
}

// The mode's confirm dialog, with one button, and with both in reverse in a wide frame lower than it may be.
void AddNotice(Gallery& gallery) {
  gallery.AddAlone("triplematch-UITMatchNotice", [](Driver& game) {
    auto data = std::make_shared<UITMatchNoticeData>();
    data->DescString = Localized("UI_loading_desc");
    UITMatchNotice::Open(data);
    game.Wait(0.5);
  });
  gallery.AddAlone("triplematch-UITMatchNoticeAsks", [](Driver& game) {
    auto data = std::make_shared<UITMatchNoticeData>();
    data->TitleString = Localized("UI_common_notice");
    data->DescString = Localized("UI_loading_desc");
    data->HasCancelButton = true;
    data->HasCloseButton = false;
    data->ReverseButton = true;
    data->Width = 860;
    data->Height = 300;
    UITMatchNotice::Open(data);
    game.Wait(0.5);
  });
}

// Rewards as the mode's windows show them: coins, a boost, a ticket unlimited for a while, and a timed buff.
void AddRewards(Gallery& gallery) {
  gallery.AddAlone("triplematch-RcItemRow", [](Driver& game) {
    // On the clear blocker, which gives it a canvas.
    const Ref<RcLayerBlock> block = RcLayerBlock::Open();
    const Ref<Node> row =
        Assets::Find<Layout>("ZoderurAzedozo/RcSystem/IfRcCommon/RcItemRow")->Instantiate(block->GetNode());
    const std::pair<const char*, RcItemData> cells[] = {
        {"Coins", {50001, 300}}, {"Magnet", {50010, 2}}, {"Ticket", {50029, 1}}, {"Double", {50305, 1}}};
    for (const auto& [cell, item] : cells)
      row->Child<RcItemView>(std::string("Row/") + cell)->Refresh(RcItemViewPars(item));
    game.Step();
  });
}

// A level in play: its pile settled in the box, the plain player's taps in the bar, and the burst of their first
// merge.
void AddLevel(Gallery& gallery) {
  gallery.AddAlone("triplematch-Level", [](Driver& game) {
    static RcSystem* level = nullptr;
    delete level;
    level = new RcSystem();
    RcModel::StorageTMatch().SetMainLevel(12);
    FsmParsForRc enter;
    enter.level = 12;
    enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(12);
    level->Enter(enter);
    game.BeforeEachFrame([] {
      if (RcSystem::LevelCtl) level->Update(Time::DeltaTime());
    });
    game.StepUntil([] {
      return MatchStateSystemTM::HasInstance() && MatchStateSystemTM::Instance().CurrentState() &&
             MatchStateSystemTM::Instance().CurrentState()->Types() == TcStateTypes::Play;
    });
    const auto next = [&] { game.Step(); };
    const auto merging = [] {
      const auto& items = MatchItemSystemTM::Instance().Items();
      return std::ranges::any_of(items,
                                 [](const auto& item) { return item->OperState == RcBaseItem::OperStateType::Triple; });
    };
    for (int taps = 0; taps < 12 && !merging(); ++taps) {
      TMatchPlayer::TapBest({}, next);
      game.StepUntil(merging, 0.5);
    }
    game.Wait(0.3);
    TMatchPlayer::TapBest({}, next);
    game.Wait(0.1);
  });
}

// The mode's lobby on the home's page, with its level button.
void InLobby(Driver& game, int level) {
  // The golden pass's guides lead a newcomer to its entrance and would lie over these windows.
  TMatchLobby::SkipThePassGuides();
  RcModel::StorageTMatch().SetMainLevel(level);
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.Wait(1);
  // The lobby's chain may offer a player of this level the e-mail binding, the golden pass or the gift packs; these
  // pictures are of the mode's own windows, so each offer is closed as it comes.
  const auto offered = [] {
    return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIEmailAccountMain) || TMGoldenPassOffered() ||
           UIManagerForRcOnly::Instance().IsWindowOpened<RcWeeklyChallenge>() || TMGiftOffered();
  };
  for (int offers = 0; offers < 5; ++offers) {
    game.WaitUntil("the lobby's steps", [&] {
      return !RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().IsRunning() || offered();
    });
    if (!offered()) break;
    UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountMain);
    CloseTMGoldenPassOffer();
    UIManagerForRcOnly::Instance().CloseWindow<RcWeeklyChallenge>();
    CloseTMGiftOffers();
    game.Wait(1);
  }
}

// A 3D level in play, entered from the mode's lobby, its pile at rest under the HUD.
void InLevel(Driver& game, int level) {
  InLobby(game, level);
  RcModel::Instance().EnterMatchGame();
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  game.Wait(1);
}

// Until the revive windows' video may play: videos are offered from a tile level on, once one has loaded.
void WaitForAVideo(Driver& game) {
  LevelGroupSystem::Instance().DebugJumpLevel(GlobalConfigManager::Instance().GetNumValue("reward_video_unlock"));
  game.WaitUntil(
      "a video", [] { return AdSubSystem::Instance().CanPlayRV(IFRcReviveController::kFirstPlacement); }, 30);
}

// The lobby's reward windows, its store and its resource bar, over the mode's lobby.
void AddMeta(Gallery& gallery) {
  const auto reward = [](std::vector<RcItemData> items) {
    auto pars = std::make_shared<RcGetRewardPars>();
    pars->itemDatas = std::move(items);
    return pars;
  };
  gallery.Add("triplematch-TMatchCommonReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetReward::Open(reward({{50001, 300}, {50010, 2}, {50029, 2}}));
    game.Wait(1);
  });
  gallery.Add("triplematch-TMatchStarsReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetStarsReward::Open(reward({{50001, 120}, {50011, 1}}));
    game.Wait(1);
  });
  gallery.Add("triplematch-TMatchGradeReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetGradeReward::Open(reward({{50012, 1}}));
    game.Wait(1);
    game.Tap("TMatchGradeReward/Root/ClaimButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UIStarsBox", [](Driver& game) {
    RcModel::StorageTMatch().StarChestTM().SetTotalStars(6);
    InLobby(game, 6);
    RcStarChestPopUp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGradeBox", [](Driver& game) {
    InLobby(game, 6);
    RcLevelGiftBoxPopUp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIShopMain", [](Driver& game) {
    InLobby(game, 6);
    IFRcLobbyStore::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIShopPopup", [](Driver& game) {
    InLobby(game, 6);
    IfRcStorePartPopup::Open();
    game.Wait(1);
  });
  // The item store with both sales of the local server running; a buy-get-free card bought far enough to claim.
  gallery.Add("triplematch-UIStore", [](Driver& game) {
    InLobby(game, 6);
    Store::Model::Instance().FetchSales();
    game.WaitUntil("the sales", [] { return Store::Model::Instance().GetSaleConfigByShopId(2753) != nullptr; });
    for (int i = 0; i < 2; ++i) Store::Model::Instance().CountPurchase(2753);
    Store::UIStore::Open();
    game.Wait(2);
  });
  // Opened for coins, it scrolls to the grid that holds them.
  gallery.Add("triplematch-UIStore-gold", [](Driver& game) {
    InLobby(game, 6);
    Store::Model::Instance().FetchSales();
    game.Wait(1);
    auto data = std::make_shared<Store::UIStoreData>();
    data->itemType = Store::eStoreItemType::Gold;
    Store::UIStore::Open(data);
    game.Wait(2);
  });
  gallery.Add("triplematch-UIStore-home", [](Driver& game) {
    InLobby(game, 6);
    auto data = std::make_shared<Store::UIStoreData>();
    data->Page = eStorePage::Home;
    Store::UIStore::Open(data);
    game.Wait(2);
  });
  gallery.Add("triplematch-UIShopPopup-whole", [](Driver& game) {
    InLobby(game, 6);
    IfRcStorePartPopup::Open();
    game.Wait(1);
    game.Tap("UIShopPopup/Root/MoreButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UICredits", [](Driver& game) {
    InLobby(game, 6);
    RcReplaceShop::Open();
    game.Wait(1);
  });
}

void AddLevelWindows(Gallery& gallery) {
  gallery.Add("triplematch-UITMatchMain", [](Driver& game) { InLevel(game, 2); });
  // Late enough for every booster of the bar.
  gallery.Add("triplematch-UITMatchMain-boosters", [](Driver& game) { InLevel(game, 12); });
  gallery.Add("triplematch-UISettlementTimeout", [](Driver& game) {
    InLevel(game, 2);
    RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
    game.Wait(1);
  });
  // Past the revive pack's level and the guides of the boosters, with the pack's offer beside the continue.
  gallery.Add("triplematch-UISettlementTimeout-pack", [](Driver& game) {
    InLevel(game, 7);
    RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInsufficientSpace-pack", [](Driver& game) {
    InLevel(game, 7);
    tripleMatchScreens->OpenSpaceOut([](bool) {});
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInsufficientSpace", [](Driver& game) {
    InLevel(game, 2);
    tripleMatchScreens->OpenSpaceOut([](bool) {});
    game.Wait(1);
  });
  // Once a video has loaded, the revive windows offer it under their continue, with the pack's offer past level 7.
  for (const int level : {2, 7}) {
    gallery.Add(level == 2 ? "triplematch-UISettlementInsufficientSpace-video"
                           : "triplematch-UISettlementInsufficientSpace-pack-video",
                [level](Driver& game) {
                  InLevel(game, level);
                  WaitForAVideo(game);
                  tripleMatchScreens->OpenSpaceOut([](bool) {});
                  game.Wait(1);
                });
    gallery.Add(level == 2 ? "triplematch-UISettlementTimeout-video" : "triplematch-UISettlementTimeout-pack-video",
                [level](Driver& game) {
                  InLevel(game, level);
                  WaitForAVideo(game);
                  RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
                  game.Wait(1);
                });
  }
  gallery.Add("triplematch-UISettlementSuccess", [](Driver& game) {
    InLevel(game, 2);
    RcSystem::LevelCtl->LevelData().LastTimes = 70;
    IFRcWinController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementFail", [](Driver& game) {
    InLevel(game, 12);
    IFRcFailController::Open(1);
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInterrupt", [](Driver& game) {
    InLevel(game, 2);
    IFRcLevelInterruptController::Open({});
    game.Wait(1);
  });
  gallery.Add("triplematch-UISuspend", [](Driver& game) {
    InLevel(game, 2);
    IFRcLevelPauseController::Open();
    game.Wait(1);
  });
}

void AddLobbyWindows(Gallery& gallery) {
  gallery.Add("triplematch-UIMain", [](Driver& game) { InLobby(game, 5); });
  // Tickets unlimited for two hours: the ticket's counter shows the time left, the longest text it has.
  gallery.Add("triplematch-UIMain-unlimited", [](Driver& game) {
    constexpr int kQuarters = 8;
    InLobby(game, 5);
    ItemModel::Instance().PayAndGet(ToInt(ResourceId::TMTicket_Infinity), kQuarters);
    game.Wait(1.5);
  });
  // Every activity's entrance in the left column, below the e-mail binding: more than a phone's column shows at once.
  gallery.Add("triplematch-UIMain-entrances", [](Driver& game) {
    InLobby(game, 9);
    BindTMWinStreak(3'600'000);
    game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMatchWinStreak", 5);
    UIManagerForRcOnly::Instance().CloseWindow<RcWinStreak::UIWaitForRc>();
    game.Wait(1.5);
  });
  gallery.Add("triplematch-UIMain-hard", [](Driver& game) {
    int hard = 2;
    while (hard < 60 && RcModel::Instance().GetDifficulty(hard) == 1) ++hard;
    InLobby(game, hard);
  });
  // The bare lobby as a page of the mode's tab, in the place of the lobby: the home's own bar is put away there.
  gallery.Add("triplematch-UIMainForHome", [](Driver& game) {
    InLobby(game, 5);
    UIManagerForRcOnly::Instance().CloseWindow<IfRcRootCtl>();
    IFRcRootForHomeCtl::Open();
    game.Wait(0.5);
  });
  gallery.Add("triplematch-UILevelPreparation", [](Driver& game) {
    InLobby(game, 3);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UILevelPreparation-hatter", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(2);
    InLobby(game, 14);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UILevelPuffHelp", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(1);
    IFRcYwllowHatHelp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIBuyProps", [](Driver& game) {
    InLevel(game, 5);
    IFRcBuyProps::Open(RcModel::kMagnet, {});
    game.Wait(1);
  });
  gallery.Add("triplematch-UIOutLives", [](Driver& game) {
    ItemModel::Instance().Cost(RcModel::kTMTicket, ItemModel::Instance().GetNum(RcModel::kTMTicket) - 1);
    IFRcOutLivesController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIAds", [](Driver& game) {
    IFRcADSController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, 1);
    game.WaitUntil("the first guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  // The lessons on an item that lands in the pile: the golden hatter's first, after two wins in a row, and the week's
  // item on the level where the weekly challenge opens.
  gallery.Add("triplematch-UIGuide-hatter", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(2);
    InLevel(game, 10);
    game.WaitUntil("the golden hatter's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-weekly", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, RcModel::Instance().WeeklyChallengeUnlcok());
    game.WaitUntil("the weekly item's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-booster", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, 4);
    game.WaitUntil("the magnet's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
}

// The weekly challenge at its unlock level, two steps granted and some of the third gathered.
TMatchWeeklyChallengeModel& InWeek(Driver& game) {
  InLobby(game, RcModel::Instance().WeeklyChallengeUnlcok());
  TMatchWeeklyChallengeModel& model = WeeklyChallengeController::Instance().model();
  game.WaitUntil("the week", [&] { return model.storage().CurWeekId() != 0; }, 10);
  const auto steps = model.GetCurWeekRewards();
  StorageWeeklyChallenge_TM& record = model.storage();
  record.SetCurLevel(3);
  record.SetCurClaimCnt(2);
  record.SetCurCollectItemNum(steps[0]->CollectNum + steps[1]->CollectNum + steps[2]->CollectNum / 2);
  EventDispatcher::Instance().DispatchEventImmediately(WeeklyChallengeController::kStateResetEvent);
  game.Wait(1);
  return model;
}

void AddWeekly(Gallery& gallery) {
  gallery.Add("triplematch-WeeklyGate", [](Driver& game) { InWeek(game); });
  gallery.Add("triplematch-WeeklyGate-locked", [](Driver& game) { InLobby(game, 6); });
  // The prepare window's part of the week, with the collection buff running.
  gallery.Add("triplematch-UILevelPreparation-weekly", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    ItemModel::Instance().PayAndGet(50305, 1, ItemChangeReasonArgs(ItemChangeReason::MatchWeeklyChallenge));
    InWeek(game);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallenge", [](Driver& game) {
    InWeek(game);
    RcWeeklyChallenge::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallengeHelp", [](Driver& game) {
    InWeek(game);
    RcWeeklyChallengeHelp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallengeLock", [](Driver& game) {
    InLobby(game, 6);
    auto pars = std::make_shared<RcWeeklyChallengePars>();
    pars->expectWeekId = 2;
    RcWeeklyChallengeLock::Open(pars);
    game.Wait(1);
  });
  // A buff step granted, with the next step's reward to fly back.
  gallery.Add("triplematch-UICommonWeeklyChallegeReward", [](Driver& game) {
    TMatchWeeklyChallengeModel& model = InWeek(game);
    const auto week = model.GetCurWeeklyChallengeCfg();
    const auto steps = model.GetCurWeekRewards();
    auto pars = std::make_shared<RcWeeklyChallengeGetRewardPars>();
    const auto buff = std::ranges::find_if(steps, [](const auto& step) {
      return ItemModel::Instance().IsItemType(step->RewardId, ItemType::WeeklyChallengeBuff);
    });
    pars->curItem = RcWeeklyChallengePrgs::CreateViewParam(buff == steps.end() ? *steps[0] : **buff, week.get());
    pars->nextItem = RcWeeklyChallengePrgs::CreateViewParam(*steps.back(), week.get());
    RcWeeklyChallengeGetReward::Open(pars);
    game.Wait(1);
  });
}

}  // namespace

void AddTripleMatchExhibits(Gallery& gallery) {
  AddWeekly(gallery);
  AddLobbyWindows(gallery);
  AddLevelWindows(gallery);
  AddLoading(gallery);
  AddNotice(gallery);
  AddRewards(gallery);
  AddMeta(gallery);
  AddLevel(gallery);
  AddPile(gallery);
  AddModels(gallery);
  AddLooks(gallery);
  AddIcons(gallery);
  AddLobby(gallery);
}

}  // namespace velmora
