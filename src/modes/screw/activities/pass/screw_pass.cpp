/*
 * Sets up the screw mode's battle pass on top of the shared pass code. One table of traits,
 * kScrewPass, carries the screw mode's events, layouts, analytics and store calls, and the shared
 * activity, windows and cells are built from it. RegisterScrewPass then connects the activity to
 * the popup queue, the lives' cap, the right side bar and two ports, one for the failure window's
 * offer and one for the shop. The code written out here is the chest window, which shows a claim's
 * rewards and runs a follow-up as it closes.
 */
#include "modes/screw/activities/pass/screw_pass.h"

#include <fmt/format.h>

#include <string>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/common_utils.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_module.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kAtlas = "SMActivityBattlePassAtlas";
constexpr auto kClickSound = "sfx_button_m";
constexpr auto kHideClip = "BattlePassRewardBox_hide";
// The first row of the chest window takes this many rewards; the second the rest.
constexpr int kFirstRowRewards = 3;

// Chest 3 gives "ui_baoxiang_open_3" when opened and "ui_baoxiang_close_3" otherwise. The chest
// window builds its own names, with a layer number added.
std::string ChestSprite(int chestIcon, bool opened) {
  return fmt::format("ui_baoxiang_{0}_{1}", opened ? "open" : "close", chestIcon);
}

void FillLivesToRaisedCap() { EnergyModel::Instance().SetEnergyFull(); }

std::string ScrewPrice(int shopId) { return ShopModel::Instance().GetPrice(shopId); }
void ScrewPurchase(int shopId, Node* asker) { ShopModel::Instance().Purchase(shopId, std::nullopt, asker); }

}  // namespace

// The main and buy windows, the reward cell, the inlet and the activity all receive this same
// table, so a change here reaches all of them. The initialisers must keep the order in which
// PassTraits declares its fields, or the code does not compile. The functions in it are called
// later by the shared code, so they look up their singletons at that time and not while the table
// is built.
const PassTraits kScrewPass{
    .activityType = SMActivityTypes::BattlePass,
    .configModule = "sm_config_activity_battle_pass",
    .configFallback = "Configs/UserGroup/sm_activity_battle_pass",
    .releaseVersionMin = 50,
    .records = [](StorageActivity& activities) -> PassRecords& { return activities.ActivitySMBattlePass(); },
    .winEvent = Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM,
    .paidEvent = ShopModel::kPaidEvent,
    .goldPassProductType = static_cast<int>(StoreProductType::ActivityBattlePass),
    .winPreference = "TileResult_Win",
    .homeEvent = Game::M3GameEvent::M3_GAME_BACKHOMED,
    .events = {.bought = kGoldPassBoughtEvent,
               .claimed = "ActivityClaimedGoldenPassReward",
               .progress = "RefBattlePassProgressBar",
               .buyFailed = kGoldPassBuyFailedEvent},
    .layouts = {.main = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIBattlePassMain",
                .cell = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIBattlePassItem",
                .help = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIBattlePassPermit",
                .buy = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/SMUIBattlePassBuy",
                .inlet = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/BattlePassInlet",
                .flyItem = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/FlyItem",
                .bought = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIBattlePassBuyReward",
                .rewardBox = BattlePassRewardBoxController::kPath},
    .cellIdentifier = "ActivityBattlePassItem",
    .atlas = kAtlas,
    .claimReason = ItemChangeReason::SmitemChangeReasonBattlepass,
    .analytics = {.openMain = GameEventType::SmgameEventTileBpEntermain,
                  .claim = GameEventType::SmgameEventTileBpClaimrewards,
                  .openBuy = GameEventType::SmgameEventTileBpPopGoldpass,
                  .purchase = GameEventType::SmgameEventTileBpGoldpassPurchase},
    .freeIconGuide = GuideTrigger::BattlePassFreeIcon_SM,
    .freeIconTarget = GuideTargetType::BattlePassFreeIcon_SM,
    .helpGuide = GuideTrigger::BattlePassShowTip_SM,
    .helpTarget = GuideTargetType::BattlePassShowTip_SM,
    .guidesAtLevelOneOnly = false,
    .helpGuideAfterPlainClaim = true,
    .sortKey = RightAuxItemBaseSortType::BattlePass,
    .openCheck = &ActivityManager::SMCheckOpenType,
    .noClaimable = -1,
    .claimCarriesKind = true,
    .repin = PassRepin::AfterRewardEnd,
    .rewardTimeNeedsClaims = false,
    .popupOpensWindow = false,
    .onGoldPass = &FillLivesToRaisedCap,
    // The first claimable row, centred: its list shows two rows and a bit, so the row after it, centred, would cut it.
    .firstShowOffset = 1,
    .rowHeights = {.title = 170, .level = 257.4f, .chest = 310},
    .chestSprite = &ChestSprite,
    .closesAtOnce = true,
    .countsDownToEnd = true,
    .price = &ScrewPrice,
    .purchase = &ScrewPurchase,
};

PassActivity& ScrewPass() { return PassActivity::Of(kScrewPass); }

// The chest window

void BattlePassRewardBoxController::RegisterUI(UIWindowLayer layer, UIWindowType type) {
  UIManager::Instance().AddWindowMeta(kPath, layer, type);
}

void BattlePassRewardBoxController::Show(const Args& objs) { UIManager::Instance().OpenWindow(kPath, objs); }

void BattlePassRewardBoxController::PrivateAwake() {
  // The button's own sound is off because the handler plays the click itself, after its check for
  // repeated taps. With both on, a tap would sound twice.
  OnClick("Root/e_CollectBtn", Bind(this, &BattlePassRewardBoxController::OnClickCollectBtn), /*playAudio=*/false);
}

void BattlePassRewardBoxController::OnOpenWindow(const Args& args) {
  // The arguments go by position, so a follow-up can only be passed along with the three values
  // before it. A shorter list leaves the remaining members as they are: a lone 1 picks the big box
  // and changes neither the icon id nor the rewards.
  if (args.Size() > 0) showType = args[0].Get<int>();
  if (args.Size() > 1) chestIconId = args[1].Get<int>();
  if (args.Size() > 2) rewardList = args[2].Get<ResList>();
  if (args.Size() > 3) _onCloseCallBack = args[3].Get<Action<>>();

  const auto item = ResourcesManager::Instance().LoadResource<Layout>(kItemPath);
  const Ref<Node> firstRow = Child("GameObject/RewardGroup1/e_RewardGroup1");
  const Ref<Node> secondRow = Child("GameObject/RewardGroup2/e_RewardGroup2");
  // Five rewards put indices 0 to 2 in the first row and 3 and 4 in the second. If the item layout
  // does not load, the loop is skipped and the window still opens, with no rewards in its rows.
  for (size_t i = 0; item && i < rewardList.size(); ++i) {
    const Ref<Node> view = item->Instantiate(i < kFirstRowRewards ? firstRow.Get() : secondRow.Get());
    view->ResetLocalPose();
    view->Child<Image>("e_Icon")->SetSprite(rewardList[i].GetIconSprite());
    view->Child<LocalizeTextMeshProUGUI>("e_NumberText")->SetText(rewardList[i].GetTimesStr());
  }
  // Type 0 shows the small chest and type 1 the big one; with another value both are hidden.
  Child("Root/Box")->SetActive(showType == 0);
  Child("Root/BigBox")->SetActive(showType == 1);
  // Only the small chest is dressed by its icon id. The big box returns here and keeps the images
  // of its layout.
  if (showType != 0) return;
  auto& resources = ResourcesManager::Instance();
  // The layer is padded to two digits, so state "open", chest 2 and layer 1 give
  // "ui_baoxiang_open_2_01". The open chest is made of three such layers and the closed one of
  // two, and both sets are filled at once.
  const auto set = [&](std::string_view path, std::string_view state, int layer) {
    Child<Image>(path)->SetSprite(
        resources.GetSpriteVariant(kAtlas, fmt::format("ui_baoxiang_{0}_{1}_{2:02}", state, chestIconId, layer)));
  };
  set("Root/Box/e_di/e_kai/e_kai01", "open", 1);
  set("Root/Box/e_di/e_kai/e_kai02", "open", 2);
  set("Root/Box/e_di/e_kai/e_kai03", "open", 3);
  set("Root/Box/e_di/e_guan/e_guan01", "close", 1);
  set("Root/Box/e_di/e_guan/e_guan02", "close", 2);
}

void BattlePassRewardBoxController::OnClickCollectBtn() {
  // The exchange sets the flag and returns its old value in one step, so the first tap goes on and
  // further taps during the hide clip do nothing. Without it each tap would start another clip and
  // another close.
  if (std::exchange(isPlayingAnim, true)) return;
  AudioManager::Instance().PlaySound(kClickSound);
  // The window closes from the callback at the clip's end, not at the tap. The flag is cleared
  // first, so that a later tap on this controller is not ignored.
  StartRoutine(CommonUtils::PlayAnimation(OwnNode().Get<Animator>(), kHideClip, {}, Guard(this, [this] {
                                            isPlayingAnim = false;
                                            // The follow-up is moved into the close call, so this
                                            // window gives it up and does not hand the same one
                                            // over twice.
                                            CloseWindowWithinUIMgr(true, std::move(_onCloseCallBack));
                                          })));
}

void UIBattlePassBuyRewardController::PrivateAwake() {
  OnClick("Root", Guard(this, [this] { CloseWindowWithinUIMgr(); }));
}

// Wiring

namespace {

struct ScrewPassOffers final : ScrewPassOffersPort {
  bool IsShowBattlePassReviveItem() const override {
    const PassActivity& pass = ScrewPass();
    // The offer stands only while the pass is active for showing and the gold pass has not been
    // bought.
    return pass.ShowActive() && !pass.BuyGoldPass();
  }
  void CreatBattlePassReviveObj(Node& parent) override {
    // The check is repeated here, so a caller may ask for the offer without testing first; nothing
    // is added to the parent when the pass has nothing to sell.
    if (!IsShowBattlePassReviveItem()) return;
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(UIReviveGoldPass::kPath);
    if (!layout) return;
    const Ref<Node> offer = layout->Instantiate(&parent);
    offer->ResetLocalPose();
    // GetOrAdd lets the offer have its component whether or not the layout already carries one.
    offer->GetOrAdd<UIReviveGoldPass>();
    offer->SetActive(true);
    // The handler captures nothing and fetches the pass when tapped, so it does not depend on this
    // port object or on the pass's state when the offer was made.
    offer->Child<Button>("Root/e_BuyButton")->onClick.Add([] { ScrewPass().OpenBuyWindow(); });
  }
  std::optional<int> GoldPassShopId() const override { return ScrewPass().TryGetShopId(); }
};

// The same shop id and buy window, offered through a second port for the shop. Unlike the failure
// window's offer, nothing here looks at whether the gold pass is already owned.
struct ScrewPassShop final : PassShopPort {
  std::optional<int> TryGetShopId() const override { return ScrewPass().TryGetShopId(); }
  void OpenBuyWindow() override { ScrewPass().OpenBuyWindow(); }
};

}  // namespace

void RegisterScrewPass() {
  RegisterScrewWindows<UIBattlePassMainController, SMUIBattlePassBuyController, UIBattlePassPermitController,
                       BattlePassRewardBoxController, UIBattlePassBuyRewardController>();
  // Components are registered under strings of their own, which may differ from the class name:
  // ActivityBattlePassItem goes by "SMActivityBattlePassItem". Renaming a class leaves its string
  // as it was.
  RegisterComponent<ActivityBattlePassItem>("SMActivityBattlePassItem");
  RegisterComponent<SMBattlePassInletController>("SMBattlePassInletController");
  RegisterComponent<UIReviveGoldPass>("SMUIReviveGoldPass");
  RegisterComponent<UIActivityBattlePassShopItem>("ScrewScripts.UIActivityBattlePassShopItem");
  PassActivity& pass = ScrewPass();
  RegisterConfigModule(pass.ConfigModule());
  RegisterActivity(pass);
  // The check runs when the queue asks, not at registration, and the window is then opened with a
  // single argument, true.
  HomePopupSlots().Fill(SMUINameConst::UIBattlePassMain,
                        {.checkOpen = [] { return ScrewPass().CanShowUI(); }, .openParam = [] { return Args{true}; }});
  // The energy model asks this each time instead of storing an answer, so the raised cap needs the
  // pass enabled and the gold pass bought at that moment. It ends by itself once the pass is no
  // longer enabled, with nothing to reset.
  EnergyModel::isUseBattlePassMax = [] {
    const PassActivity& pass = ScrewPass();
    return pass.IsEnable() && pass.BuyGoldPass();
  };
  screwPassOffers.Emplace<ScrewPassOffers>();
  screwPassShop.Emplace<ScrewPassShop>();
  // Filed under the activity type, the name that the right bar's slots list for the pass. The sort
  // key here is the screw home's own, set on each button after it is made, apart from the sortKey
  // in the traits.
  SMActivityHelper::FillRightHomeEntry(SMActivityTypes::BattlePass, SMRightAuxItemBaseSortType::BattlePass,
                                       [](Node* parent) { return PassInlet::CreateHomeUI(kScrewPass, parent); });
}

}  // namespace velmora::ScrewScripts
