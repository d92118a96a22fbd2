/*
 * Shows an item's count with its icon, add button and countdown, and decides which window's set of
 * such counters is on screen. Giving a bar its data drops the old listeners, draws the count at
 * once and then listens for item events and flights. Later changes of the count set a target,
 * which the per-frame update rolls towards. Windows push their requests on a stack; the newest
 * goes to the open item bar, and when it is dropped the one below it shows again.
 */
#include "economy/fx/res_bar.h"

#include <algorithm>

#include "app/modes.h"
#include "assets/resources_manager.h"
#include "economy/fx/res_util.h"
#include "economy/fx/ui_item_energy.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/utils/common_utils3.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/numbers.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/time_utils.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr int kTicket = ToInt(ResourceId::TMTicket);
constexpr int kEventTokenId = 501;
constexpr float kShortWidth = 145;
constexpr float kLongWidth = 185;
// A time left, such as "1 ч 59 мин", at its size.
constexpr float kTimeWidth = 220;
constexpr float kRollSeconds = 0.5f;

ItemModel& Items() { return ItemModel::Instance(); }

}  // namespace

Ref<ResBar> ResBar::LoadItemBar(Node* parent, std::optional<Data> data) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>("ZoderurAzedozo/RcSystem/Item/Prefabs/ItemBar");
  const auto bar = layout->Instantiate(parent)->Add<ResBar>();
  bar->SetData(std::move(data));
  return bar;
}

void ResBar::Awake() {
  _icon = Child<Image>("BgImage/Icon");
  _infinity = Child<Image>("BgImage/Icon/Infinity");
  _infinity->SetActive(false);
  _text = Child<LocalizeTextMeshProUGUI>("BgImage/textCount");
  _addButton = Child("BgImage/btnAdd");
  _addButton->Require<Button>()->onClick += Bind(this, &ResBar::OnAddClick);
  if (const auto whole = Get<Button>()) whole->onClick += Bind(this, &ResBar::OnAddClick);
  Refresh();
}

void ResBar::OnDestroy() {
  // At shutdown either manager may be gone already, and Clear needs them.
  if (ResFlyFunc::HasInstance() && EventDispatcher::HasInstance()) Clear();
}

void ResBar::SetData(std::optional<Data> data) {
  // Must come before the new data is shown: Listen does nothing while old subscriptions stand, so
  // the bar would stay a target for the old item.
  Clear();
  _data = std::move(data);
  _config = _data ? Items().GetConfigById(_data->Id) : nullptr;
  if (const auto whole = Get<Button>()) whole->SetEnabled(_config && _data->IsShowAddBtn);
  Refresh();
}

void ResBar::Refresh() {
  // Data may be set before Awake has found the children; Awake then calls this again.
  if (!_text) return;
  SetActive(_data.has_value());
  if (!_data) return;

  const int id = _data->Id;
  FitPill();
  SetAddBtnShow((_data->IsShowAddBtn || _data->OnAddBtnClick) && !Items().IsNumMax(id) && !Items().IsUnlimitedItem(id));

  // Here -1 means that no starting value is given. A given one is used once, so later calls read
  // the model. Items in flight are held back: with 12 in the model and 5 on their way, the bar
  // shows 7.
  const int given = std::exchange(_data->DefaultValue, -1);
  _rollTarget = (given == -1 ? Items().GetNum(id) : given) - std::exchange(_inFlight, 0);
  SetNum(_rollTarget);
  ShowIcon();
  Listen();
}

void ResBar::SetPlace(Node& place) {
  _place = place.GetRect();
  // This width is the base for FitPill, so it must be read before the place has been widened.
  _placeWidth = _place->Width();
}

// Works from the stored base width, so repeated calls do not add up. A ticket bar with a
// countdown, in a place 200 wide, gets a pill of 220 and a place of 200 + 220 - 145 = 275; without
// the countdown they are 145 and 200 again.
void ResBar::FitPill() {
  const int id = _data->Id;
  const bool isShort = ShowsMax() || id == kEventTokenId || id == ToInt(ResourceId::TMStar);
  const float count = isShort ? kShortWidth : kLongWidth;
  const float width = Items().GetCountdown(id) > 0 ? std::max(count, kTimeWidth) : count;
  Child("BgImage")->GetRect()->SetWidth(width);
  if (!_place) return;
  // The pill keeps its place's margins at both ends, the mark that hangs over its left end among them.
  _place->SetWidth(_placeWidth + width - count);
  GetRect()->SetWidth(_placeWidth + width - count);
}

void ResBar::ShowIcon() {
  const bool unlimited = Is(ItemType::TMTicket) && Items().IsUnlimitedItem(_data->Id);
  _icon->SetSprite(ResUtil::GetIcon(unlimited ? ToInt(ResourceId::TMTicket_Infinity) : _data->Id));
  _infinity->SetActive(unlimited);
}

void ResBar::Listen() {
  if (!_listening.Empty()) return;
  _listening.Add(ItemUpdateEvent::kName, Bind(this, &ResBar::OnItemUpdate));
  _listening.Add(ItemMaxUpdateEvent::kName, Bind(this, &ResBar::OnItemMaxUpdate));
  if (!_data->IsShowFlyAnim) return;

  _flyIds = {_data->Id};
  // The ticket bar is also the target for the other items of the ticket type, which fly to the
  // same icon.
  for (const auto& item : GameConfigManager::Instance().ItemConfigList()) {
    if (_data->Id == kTicket && item->Id != kTicket && Items().IsItemType(item->Id, ItemType::TMTicket))
      _flyIds.push_back(item->Id);
  }
  for (const int id : _flyIds) {
    ResFlyFunc::Instance().RegisterFlyTo(id, _icon->GetNode(), Bind(this, &ResBar::OnItemFly),
                                         Bind(this, &ResBar::OnItemArrive), Bind(this, &ResBar::OnItemBeforeFly));
    ResFlyFunc::Instance().RegisterFlyOut(id, _icon->GetNode(), Bind(this, &ResBar::OnItemFly));
  }
}

void ResBar::Clear() {
  if (_listening.Empty()) return;
  _listening.Clear();
  for (const int id : std::exchange(_flyIds, {})) {
    if (!_icon) break;
    ResFlyFunc::Instance().UnregisterFlyTo(id, _icon->GetNode(), Bind(this, &ResBar::OnItemFly));
    ResFlyFunc::Instance().UnregisterFlyOut(id, _icon->GetNode(), Bind(this, &ResBar::OnItemFly));
  }
}

void ResBar::SetNum(int num) {
  // The count is kept even while a countdown is shown, so that it can be drawn when the time runs
  // out.
  _num = num;
  if (const uint64_t left = Items().GetCountdown(_data->Id)) {
    _text->SetText(CommonUtils3::GetLimitTimeNumText(static_cast<int64_t>(left / kMillisecondsPerSecond)));
  } else {
    // A count above its most, as a gold pass leaves the tickets that it let in when it ends, is kept and shown alone.
    const int most = Items().GetItemMax(_data->Id);
    _text->SetText(ShowsMax() && num <= most ? fmt::format("{}/{}", num, most) : FormatValue(num, "N0"));
  }
}

void ResBar::SetTNum(int target) {
  _rollValue = static_cast<float>(_num);
  _rollTarget = target;
  _rollSpan = target - _num;
  if (_data->IsShowAddBtn) SetAddBtnShow(!Items().IsNumMax(_data->Id));
}

void ResBar::SetAddBtnShow(bool showAdd) {
  constexpr float kInsetBesideButton = -40, kInset = -20;
  _addButton->SetActive(showAdd);
  const auto rect = _text->GetRect();
  rect->SetOffsetMax({showAdd ? kInsetBesideButton : kInset, rect->OffsetMax().y});
}

void ResBar::Update() {
  if (_data && !(ShowsMax() && UpdateUnlimited())) UpdateRoll();
}

// Redraws once a second instead of each frame. When unlimited time ends, the rest of the current
// second passes first; then text, icon and width change together. The roll waits while this
// returns true, but its target is kept.
bool ResBar::UpdateUnlimited() {
  const bool unlimited = Items().IsUnlimitedItem(_data->Id);
  if (!unlimited && !_isInfinity) return false;
  _infinityRefreshIn -= Time::DeltaTime();
  if (_infinityRefreshIn > 0) return true;

  _infinityRefreshIn = unlimited ? 1 : 0;
  SetNum(_num);
  if (std::exchange(_isInfinity, unlimited) != unlimited) {
    ShowIcon();
    FitPill();
  }
  return unlimited;
}

// A change takes about half a second whatever its size: from 10 to 16 the value grows by 12 a
// second and is at 13 after 0.25 seconds. The clamp keeps a long frame from passing the target,
// upwards or downwards.
void ResBar::UpdateRoll() {
  if (_rollTarget == _num) return;
  _rollValue += Time::DeltaTime() * static_cast<float>(_rollSpan) / kRollSeconds;
  const int reached = Numbers::ToInt(_rollValue);
  const int shown = _rollSpan > 0 ? std::min(reached, _rollTarget) : std::max(reached, _rollTarget);
  if (shown != _num) SetNum(shown);
}

void ResBar::OnItemBeforeFly(int delayAddNum) {
  _flightCap = Items().GetNum(_data->Id);
  _inFlight = delayAddNum;
}

void ResBar::OnItemArrive() {
  constexpr float kPeak = 1.2f, kHalfPulse = 0.05f;
  constexpr int kPulses = 3;
  const Ref<Node> icon = _icon->GetNode();
  // Another icon can land during a pulse. Without this reset the new pulse would start from, and
  // return to, an enlarged icon.
  Tweens::Kill(icon);
  icon->SetLocalScale(1.f);
  // Six passes of 0.05 seconds make three pulses in 0.3 seconds, and an even number of passes ends
  // at the normal size.
  Tweens::Scale(icon, kPeak, kHalfPulse).SetLoops(2 * kPulses, LoopType::Yoyo);
}

void ResBar::OnItemFly(int delta) {
  _inFlight = 0;
  // Unlimited time flies here too, and adds nothing to the count, even when that is 0.
  const int cap = std::exchange(_flightCap, 0);
  // Adds to the target and not to the number shown, so a landing during a roll loses nothing. With
  // 7 shown, 5 landing and a cap of 12 the target is 12; if a refresh has already shown 12, the
  // cap keeps it from becoming 17.
  SetTNum(std::min(_rollTarget + delta, cap > 0 ? cap : Items().GetNum(_data->Id)));
}

void ResBar::OnItemUpdate(const BaseEvent& event) {
  _inFlight = 0;
  const auto& update = event.As<ItemUpdateEvent>();
  const bool showsLives = _data->Id == kTicket || _data->Id == ToInt(ResourceId::Energy);
  if (update.Id == _data->Id || (showsLives && Items().IsItemType(update.Id, ItemType::TMTicket)))
    SetTNum(update.Count);
}

void ResBar::OnItemMaxUpdate(const BaseEvent& event) {
  if (event.As<ItemMaxUpdateEvent>().Id != _data->Id) return;
  // The most is part of the text, so the text is drawn at once even if the count is the same; a
  // roll to an equal count would draw nothing.
  _rollTarget = Items().GetNum(_data->Id);
  SetNum(_rollTarget);
}

void ResBar::OnAddClick() {
  // The whole bar can be a button too and may be clicked while the add button is hidden, so the
  // limits are checked again here.
  if (!_data || Items().IsNumMax(_data->Id) || Items().IsUnlimitedItem(_data->Id)) return;
  if (_data->OnAddBtnClick) {
    _data->OnAddBtnClick();
  } else if (Is(ItemType::TMTicket)) {
    ModeOf(GameMode::TripleMatch).OpenOutLives();
  } else if (Is(ItemType::Energy)) {
    UIItemEnergy::Open();
  } else if (_data->Id == ToInt(ResourceId::TMCash)) {
    ModeOf(GameMode::TripleMatch).OpenLobbyStore();
  }
}

void ResBarFunc::Show(UIWindowForRcOnly* window, ItemBarRequest request, Node* parent) {
  if (!window) return DebugUtil::LogError("Show item bar failed! window is null!");
  _datas.push_back({window, window->OwnNode().Name(), std::move(request)});
  _isRefresh = true;
  if (!IfItemOnBar) ModeOf(GameMode::TripleMatch).OpenItemBar(parent);
}

void ResBarFunc::Hide(const UIWindowForRcOnly* window) {
  std::erase_if(_datas, [window](const ItemBarData& data) {
    if (!data.window) DebugUtil::LogError("Using item bar window is null, Window name: {0}", data.windowName);
    return !data.window || data.window == window;
  });
  _isRefresh = true;
}

bool ResBarFunc::Shows() const {
  if (!IfItemOnBar || _datas.empty()) return false;
  const ItemBarRequest& shown = _datas.back().request;
  return shown.left1 || shown.left2 || shown.left3 || shown.right || shown.right2 || shown.right3;
}

void ResBarFunc::Update() { Refresh(); }

void ResBarFunc::Refresh() {
  // The flag is taken down only when the bar is there, so a request made before the bar has opened
  // waits for it.
  if (!IfItemOnBar || !std::exchange(_isRefresh, false)) return;
  IfItemOnBar->RefreshItemBar(_datas.empty() ? ItemBarRequest() : _datas.back().request);
  // A starting value is for the first showing only.
  if (_datas.empty()) return;
  ItemBarRequest& shown = _datas.back().request;
  for (auto* place : {&shown.left1, &shown.left2, &shown.left3, &shown.right, &shown.right2, &shown.right3}) {
    if (*place) (*place)->DefaultValue = -1;
  }
}

}  // namespace velmora
