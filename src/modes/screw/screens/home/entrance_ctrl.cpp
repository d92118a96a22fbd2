/*
 * Builds the fixed buttons of the screw home's two columns and keeps what they show in step with
 * the game. Start creates the entrances from their layouts, subscribes to events and then
 * refreshes them all. After that an event leads to UpdateEntrance, which asks the entrance's
 * CanShow and goes on to the red dot and state if it shows, while the second's event runs the
 * state update alone. The controller shares ownership of the entrances and their buttons hold weak
 * pointers, so a tap does nothing once its entrance is gone.
 */
#include "modes/screw/screens/home/entrance_ctrl.h"

#include <algorithm>

#include "account/email/email_model.h"
#include "account/mail/mail_data_model.h"
#include "assets/resources_manager.h"
#include "configs/rows/global_rows.h"
#include "engine/canvas/button.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kInlets = "ScrewExport/ScrewMatch/Prefabs/UI/Inlet/";
// The number setting of the screw levels passed before the remove-ads button shows.
constexpr int kRemoveAdsFromLevel = 20;

std::string_view TypeName(EntranceType type) {
  switch (type) {
    case EntranceType::AdRemove: return "AdRemove";
    case EntranceType::AdRemovePack: return "AdRemovePack";
    case EntranceType::Mail: return "Mail";
    case EntranceType::DailySign: return "DailySign";
    case EntranceType::EmailBind: return "EmailBind";
  }
  // Reached by a value outside the enum, which a cast from an int can produce; a new enum value
  // needs its own case above.
  return "?";
}

// Skips a missing node and one already in the wanted state, so the call made every second does not
// switch nodes needlessly.
void SetShown(const Ref<Node>& node, bool shown) {
  if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

class RemoveAdEntrance : public EntranceDataBase {
  // The constant 20 is the setting's key, not a level. If the setting holds 5, the button is
  // hidden at CurLevel 4 and shows from 5 until no-ads is owned. Without a configuration or a
  // value the threshold falls back to 0.
  bool CanShow() const override {
    return !StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds() &&
           StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() >=
               (GameGlobal::ConfigMgr()
                    ? GameGlobal::ConfigMgr()->GetConstConfig(kRemoveAdsFromLevel, false).value_or(0)
                    : 0);
  }
  bool CanShowRedPoint() const override { return false; }
  std::string GetPath() const override { return std::string(kInlets) + "UIAdsInlet"; }
  void OnClickBtn() override {
    // Both remove-ads entrances open this same window; the number passed, 1 here and 2 for the
    // pack, tells it which button was tapped.
    UIManager::Instance().OpenHomeWindow(SMUINameConst::UISKIPADS, {static_cast<int>(EntranceType::AdRemove)});
  }
};

// Kept, but never shown.
class RemoveAdPackEntrance : public EntranceDataBase {
  bool CanShowRedPoint() const override { return false; }
  std::string GetPath() const override { return std::string(kInlets) + "UIAdsCoinInlet"; }
  void OnClickBtn() override {
    UIManager::Instance().OpenHomeWindow(SMUINameConst::UISKIPADS, {static_cast<int>(EntranceType::AdRemovePack)});
  }
};

class MailEntrance : public EntranceDataBase {
  bool CanShow() const override { return MailDataModel::Instance().HasNoReadMails(); }
  bool CanShowRedPoint() const override { return false; }
  std::string GetPath() const override { return std::string(kInlets) + "UIMailInlet"; }
  void OnClickBtn() override { UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupMail); }
};

class DailySignEntrance : public EntranceDataBase {
  bool CanShow() const override { return screwDailyModules->CanShowEntrance(); }
  bool CanShowRedPoint() const override { return false; }
  std::string GetPath() const override { return std::string(kInlets) + "UIDailySignButton"; }
  void InitUINode(Node& button) override {
    // The base call finds the red dot, hides the button and connects the tap; this override adds
    // just the claim and countdown nodes.
    EntranceDataBase::InitUINode(button);
    goBtnClaim = button.Find("Root/UIImg_Claim");
    goCountDown = button.Find("Root/UIImg_Time");
    textCountDown = button.Find<LocalizeTextMeshProUGUI>("Root/UIImg_Time/UITxt_Time");
  }
  void UpdateState() override {
    const ScrewDailyModulesPort& signIn = *screwDailyModules;
    // The second's update also reaches hidden entrances, so the sign-in may not be open here.
    if (!signIn.IsOpen()) return;
    // A claimable reward counts as no time left, which makes the claim mark and the countdown
    // exclude each other: with 90 seconds to go the countdown shows, and at 0 or with a reward
    // waiting the claim mark does.
    const int64_t left = signIn.HasCanClaimReward() ? 0 : std::max<int64_t>(signIn.GetEntranceTime(), 0);
    SetShown(goCountDown, left > 0);
    SetShown(goBtnClaim, left == 0);
    if (left > 0 && textCountDown) textCountDown->SetText(CommonUtils::DisplayTimeStr(static_cast<int>(left)));
  }
  void OnClickBtn() override { UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupDailySign); }
};

class EntranceEmailAccountForScrewMatch : public EntranceDataBase {
  bool CanShow() const override { return EmailAccount::Model::Instance().CanShow(EmailAccount::EmGameTab::Screw); }
  bool CanShowRedPoint() const override { return false; }
  std::string GetPath() const override {
    return std::string(EmailAccount::Model::EntranceResPath) + "_" + std::string("Screw");
  }
  // Its button is its own node; it keeps no red dot and is not hidden here.
  void InitUINode(Node& button) override {
    if (const Ref<Button> tap = button.Get<Button>()) {
      // Clearing first leaves one handler however often this runs, and also drops whatever the
      // layout's button already had.
      tap->onClick.Clear();
      tap->onClick += [self = weak_from_this()] {
        if (const auto entrance = self.lock()) entrance->OnClickBtn();
      };
    }
  }
  void OnClickBtn() override { EmailAccount::Model::Instance().OnClickEntrance(EmailAccount::EmGameTab::Screw); }
};

}  // namespace

void EntranceDataBase::CreatEntrance(Node& parent) {
  // The node is made once and reused on a later call. If the path is empty or the layout does not
  // load, goEntrance stays empty and UpdateEntrance returns early for this entrance.
  if (!goEntrance) {
    const std::string path = GetPath();
    if (path.empty()) {
      DebugUtil::LogError("Can not find entrance res!");
      return;
    }
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
    if (!layout) return;
    goEntrance = layout->Instantiate(&parent);
  }
  InitUINode(*goEntrance);
}

void EntranceDataBase::InitUINode(Node& button) {
  goRedPoint = button.Find("Root/Reddots");
  // Hidden until the first UpdateEntrance has asked CanShow, so a button that must not show does
  // not appear in between.
  button.SetActive(false);
  if (const Ref<Button> tap = button.Find<Button>("Root/UIBtn_BG")) {
    // weak_from_this works only if a shared_ptr already owns the entrance, hence the make_shared
    // before CreatEntrance. Capturing a strong pointer would let the button keep its own entrance
    // alive.
    tap->onClick += [self = weak_from_this()] {
      if (const auto entrance = self.lock()) entrance->OnClickBtn();
    };
  }
}

void EntranceDataBase::UpdateEntrance() {
  if (!goEntrance) return;
  const bool show = CanShow();
  // Visibility is settled first; a hidden entrance skips its red dot and state, and gets both
  // refreshed when it shows again.
  goEntrance->SetActive(show);
  if (!show) return;
  UpdateRedPoint();
  UpdateState();
}

void EntranceDataBase::UpdateRedPoint() {
  if (goRedPoint) goRedPoint->SetActive(CanShowRedPoint());
}

EntranceCtrl::EntranceCtrl(Node& leftColumn, Node& rightColumn)
    : rightRootNode(&rightColumn), leftRootNode(&leftColumn) {}

void EntranceCtrl::Start() {
  // Entrances come before events so that a handler finds them, and the refresh comes last because
  // creation leaves the buttons hidden.
  RegisterEntrances();
  RegisterEvents();
  UpdateEntrances();
}

void EntranceCtrl::RegisterEntrances() {
  entrancesDatas.clear();
  // Both columns need their list up front, since AddEntrance looks the place up and does not
  // create a missing one.
  entrancesLayoutData = {{PlaceNode::RightNode, {}}, {PlaceNode::LeftNode, {}}};
  const auto add = [this](std::shared_ptr<EntranceDataBase> entrance, EntranceType type, PlaceNode place, int order) {
    // Type and order must be set before AddEntrance and the sort, which read them.
    entrance->entranceType = type;
    entrance->order = order;
    const Ref<Node>& column = place == PlaceNode::RightNode ? rightRootNode : leftRootNode;
    if (column) entrance->CreatEntrance(*column);
    AddEntrance(place, entrance);
  };
  add(std::make_shared<RemoveAdEntrance>(), EntranceType::AdRemove, PlaceNode::RightNode, 2);
  add(std::make_shared<RemoveAdPackEntrance>(), EntranceType::AdRemovePack, PlaceNode::RightNode, 1);
  add(std::make_shared<MailEntrance>(), EntranceType::Mail, PlaceNode::RightNode, 3);
  add(std::make_shared<DailySignEntrance>(), EntranceType::DailySign, PlaceNode::LeftNode, 1);
  add(std::make_shared<EntranceEmailAccountForScrewMatch>(), EntranceType::EmailBind, PlaceNode::LeftNode, 2);
  // Sorts the lists that Column returns, lowest order first: on the right the pack (1), remove-ads
  // (2), mail (3). The nodes themselves were created earlier, in the order of the add calls.
  for (const PlaceNode place : {PlaceNode::LeftNode, PlaceNode::RightNode})
    std::ranges::stable_sort(entrancesLayoutData[place], {}, &EntranceDataBase::order);
}

void EntranceCtrl::AddEntrance(PlaceNode place, const std::shared_ptr<EntranceDataBase>& entrance) {
  const auto column = entrancesLayoutData.find(place);
  if (column != entrancesLayoutData.end()) {
    // Compares pointers, so it catches the same object added twice to a column; the check by type
    // follows below.
    if (std::ranges::find(column->second, entrance) != column->second.end()) {
      DebugUtil::LogError("存在重复数据,Type:{0}", TypeName(entrance->entranceType));
      return;
    }
    column->second.push_back(entrance);
  }
  // Keeps one entrance per type in entrancesDatas, so Find has a single answer.
  if (Find(entrance->entranceType)) {
    DebugUtil::LogError("重复Entrance数据添加,Type:{0}", TypeName(entrance->entranceType));
    return;
  }
  entrancesDatas.push_back(entrance);
}

std::shared_ptr<EntranceDataBase> EntranceCtrl::Find(EntranceType type) const {
  const auto found = std::ranges::find(entrancesDatas, type, &EntranceDataBase::entranceType);
  return found == entrancesDatas.end() ? nullptr : *found;
}

void EntranceCtrl::RegisterEvents() {
  // Throws if no shared_ptr owns the controller yet, which is why this cannot run from the
  // constructor.
  const auto self = shared_from_this();
  _listening.Add(EventEnum::UPDATE_ENTRANCE_BY_TYPE, Bind(self, &EntranceCtrl::OnUpdateByType));
  _listening.Add(EventEnum::ON_INTER_AD_PLAY, Bind(self, &EntranceCtrl::OnInterstitial));
  _listening.Add(EventEnum::ON_BACK_MAIN_HOME, Bind(self, &EntranceCtrl::UpdateEntrances));
  _listening.Add(EventEnum::ON_TIME_UPDATE_PER_SECOND, Bind(self, &EntranceCtrl::OnSecond));
  _listening.Add(EventEnum::OnLevelIndexChange, Bind(self, &EntranceCtrl::UpdateEntrances));
  _listening.Add(EventEnum::OnIAPItemPaidForSM, Bind(self, &EntranceCtrl::OnPaid));
  // The mail entrance shows while a mail is unread: it follows the mailbox, which fills and empties while the home is
  // shown. Otherwise a claimed last mail left the entrance leading to an empty window.
  _onMail = Bind(self, &EntranceCtrl::OnMailChanged);
  Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::GLOBAL_MAIL_UPDATED, _onMail);
}

void EntranceCtrl::Dispose() {
  _listening.Clear();
  // The mail handler sits on another dispatcher, outside _listening, and must be removed by the
  // same stored action. The test lets Dispose run twice or before Start.
  if (_onMail)
    Game::EventManager::Instance().GlobalDispatcher().RemoveEvent(Game::GlobalEvent::GLOBAL_MAIL_UPDATED, _onMail);
  _onMail = {};
  entrancesDatas.clear();
  entrancesLayoutData.clear();
  rightRootNode = nullptr;
  leftRootNode = nullptr;
}

void EntranceCtrl::UpdateEntrances() {
  // Walks a copy, because an entrance's own code runs inside the loop and a change to the list
  // would invalidate the iteration; the copy also keeps each entrance alive until the end.
  for (const auto& entrance : std::vector(entrancesDatas)) entrance->UpdateEntrance();
}

void EntranceCtrl::UpdateEntrance(EntranceType type) {
  if (const auto entrance = Find(type)) entrance->UpdateEntrance();
}

void EntranceCtrl::OnUpdateByType(const BaseEvent& event) {
  // An event without a number becomes 0, which no EntranceType uses, so Find returns null and
  // nothing is refreshed.
  UpdateEntrance(static_cast<EntranceType>(event.datas.TryGet<int>(0).value_or(0)));
}

void EntranceCtrl::OnInterstitial() {
  for (const EntranceType type : removeAdEntrances) UpdateEntrance(type);
}

// The screw store's purchases, of which a no-ads row ends both remove-ads entrances.
void EntranceCtrl::OnPaid(const BaseEvent& event) {
  constexpr int kNoAds = 8;
  // The event may carry no row or a null one, so both are tested before the product type is read.
  const auto row = event.datas.TryGet<RowPtr<velmora::TableShop>>(0);
  if (row && *row && (*row)->productType == kNoAds) OnInterstitial();
}

void EntranceCtrl::OnMailChanged(const Game::EventData&) { UpdateEntrance(EntranceType::Mail); }

void EntranceCtrl::OnSecond() {
  // Does not ask CanShow again: a button whose rule changes appears or disappears at the next
  // event that calls UpdateEntrance.
  for (const auto& entrance : std::vector(entrancesDatas)) entrance->UpdateEntranceState();
}

}  // namespace velmora::ScrewScripts
