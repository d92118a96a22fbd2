/*
 * Drives a strip of six resource counters and the icons that fly to them. OnOpenWindow publishes
 * the window to ResFlyFunc and ResBarFunc, and OnCloseWindow withdraws it and kills the running
 * tweens. RefreshItemBar hands the counters their data, while PlayItemFlyAnimation takes icons
 * from a pool, sends them along curves with ItemInfo::Fly and parks each one again on arrival.
 * Update hides the strip while another window covers it and runs down the booster panel's timer.
 */
#include "modes/triplematch/meta/bar/if_item_on_bar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "assets/resources_manager.h"
#include "economy/fx/res_bar.h"
#include "economy/items/item_sprites.h"
#include "economy/profile/player_info.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/screens/safe_area_adapters.h"
#include "ui/audio/audio_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

Vec3 Bezier(Vec3 a, Vec3 control, Vec3 b, float t) {
  const float u = 1 - t;
  return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

}  // namespace

Ref<IFItemOnBar> IFItemOnBar::Open(Node* /*parent*/) {
  return UIManagerForRcOnly::Instance().OpenWindow<IFItemOnBar>(kPath);
}

Ref<IFItemOnBar> IFItemOnBar::Get() { return UIManagerForRcOnly::Instance().GetOpenedWindow<IFItemOnBar>(); }

void IFItemOnBar::PrivateAwake() {
  SetEffectUIAnimation(false);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  top = Find("Root/Top");
  item = Find("Root/Hide/ItemFly");
  mask = Find("Root/Mask");
  root = Find("Root");
  hide = Find("Root/Hide");
  leftPlaceHold = Find("Root/Top/LayoutLeft/PlaceHold");
  rightPlaceHold = Find("Root/Top/Layout/PlaceHold");
  leftPlaceHoldFly = Find("Root/Top/LayoutLeft/PlaceHold/fly");
  transBooster = Find("Root/RB/Boosters");
  if (const Ref<Node> group = Find("Root/Top/LayoutLeft")) _leftGroup = group->Get<RowLayout>();
  // A counter whose place is absent from the layout stays null, which is why the loops over the
  // bars test each one.
  const auto load = [this](std::string_view path) -> Ref<ResBar> {
    const Ref<Node> place = Find(path);
    if (!place) return nullptr;
    const Ref<ResBar> bar = ResBar::LoadItemBar(place.Get());
    bar->SetPlace(*place);
    return bar;
  };
  left1 = load("Root/Top/LayoutLeft/Left1");
  left2 = load("Root/Top/LayoutLeft/Left2");
  left3 = load("Root/Top/LayoutLeft/Left3");
  right = load("Root/Top/Layout/Right");
  right2 = load("Root/Top/Layout/Right2");
  right3 = load("Root/Top/Layout/Right3");
  // The layout's own icon is the pool's first entry and also the template that later entries are
  // cloned from.
  if (item) {
    auto first = std::make_shared<ItemInfo>();
    first->Item = item;
    first->_icon = item->Get<Image>();
    items.push_back(first);
  }
  if (root) {
    if (const auto general = root->Get<IFSafeArea>()) general->CloseSafeArea();
    root->GetOrAdd<IFRcSafeArea>()->FixSafeArea();
  }
}

void IFItemOnBar::OnOpenWindow(const UIWindowDataPtr&) {
  // Arms the drop-in again, so that the first RefreshItemBar after an opening plays it.
  isFirst = true;
  ResFlyFunc::Instance().IfItemOnBar = Ref<IItemOnBar>(this, Identity());
  ResBarFunc::Instance().IfItemOnBar = Ref<IItemOnBar>(this, Identity());
  _listening.Add(kUpgradeOpenClose, Bind(this, &IFItemOnBar::OnUpgradeOpenClose));
  // A won portrait frame flies to the place beside the bars.
  if (leftPlaceHoldFly && PlayerInfo::Model::HasInstance()) {
    for (const auto& frame : PlayerInfo::Model::Instance().PortraitFrameConfigs()) {
      ResFlyFunc::Instance().RegisterFlyTo(frame->Id, leftPlaceHoldFly.Get());
      // Remembered so that closing unregisters exactly the ids registered here, whatever the
      // configs hold by then.
      _frameFlyIds.push_back(frame->Id);
    }
  }
}

void IFItemOnBar::OnCloseWindow(bool) {
  for (const auto& bar : {left1, left2, left3, right, right2, right3}) {
    if (bar) bar->SetData(std::nullopt);
  }
  // Cleared only while the slot still points here, so another bar that has taken it meanwhile
  // keeps it.
  if (ResFlyFunc::Instance().IfItemOnBar.Get() == this) ResFlyFunc::Instance().IfItemOnBar = nullptr;
  if (ResBarFunc::Instance().IfItemOnBar.Get() == this) ResBarFunc::Instance().IfItemOnBar = nullptr;
  tweener.Kill();
  tweener = {};
  itemTween.Kill();
  for (const auto& icon : items) icon->_sequence.Kill();
  _listening.Clear();
  // The exchange empties the list in the same step, so a second close has nothing left to
  // unregister.
  for (const int id : std::exchange(_frameFlyIds, {}))
    ResFlyFunc::Instance().UnregisterFlyTo(id, leftPlaceHoldFly.Get());
}

void IFItemOnBar::RefreshItemBar(const ItemBarRequest& request) {
  if (isFirst) PlayAnimation();
  const std::pair<Ref<ResBar>, const std::optional<ResBarData>*> places[] = {
      {left1, &request.left1}, {left2, &request.left2},   {left3, &request.left3},
      {right, &request.right}, {right2, &request.right2}, {right3, &request.right3}};
  for (const auto& [bar, data] : places) {
    // Passed on even when it is nullopt, so a new request replaces the earlier one in all six
    // places.
    if (bar) bar->SetData(*data);
  }
  // These hold for every style but TMatchRoot, which sets 0 and 10 instead. They are assigned on
  // each refresh, so leaving that style restores them.
  float margin = 32, spacing = 20;
  const auto place = [](const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
  };
  switch (request.style) {
    case ItemBarStyle::Normal: place(leftPlaceHold, false), place(rightPlaceHold, false); break;
    case ItemBarStyle::RightPlaceHold: place(leftPlaceHold, false), place(rightPlaceHold, true); break;
    case ItemBarStyle::LeftPlaceHold: place(leftPlaceHold, true), place(rightPlaceHold, false); break;
    case ItemBarStyle::LeftPlaceHoldAndRightPlaceHold: place(leftPlaceHold, true), place(rightPlaceHold, true); break;
    case ItemBarStyle::TMatchRoot:
      place(leftPlaceHold, false), place(rightPlaceHold, false);
      margin = 0;
      spacing = 10;
      break;
  }
  if (_leftGroup) {
    _leftGroup->padding.left = margin;
    _leftGroup->spacing = spacing;
  }
}

bool IFItemOnBar::ShowsACounter() const {
  return std::ranges::any_of(std::array{left1, left2, left3, right, right2, right3},
                             [](const Ref<ResBar>& bar) { return bar && bar->OwnNode().ActiveSelf(); });
}

float IFItemOnBar::LeftMargin() const { return _leftGroup ? _leftGroup->padding.left : 0; }
float IFItemOnBar::LeftSpacing() const { return _leftGroup ? _leftGroup->spacing : 0; }

void IFItemOnBar::PlayAnimation() {
  // Returning here leaves isFirst set, so a later refresh tries the drop again.
  if (tweener.IsActive() || !top) return;
  // The strip is put at y 220 first and then moved to -22 in 0.2 seconds, so it starts from the
  // same place whatever its position was.
  top->GetRect()->SetAnchoredPosition({0, 220});
  tweener = Tweens::AnchorMoveY(top, -22, 0.2f).OnComplete(Guard(this, [this] { tweener = {}; }));
  isFirst = false;
}

void IFItemOnBar::PlayItemFlyAnimation(int id, int count, Node* from, Node* to, Action<> onArrive,
                                       Action<> onComplete) {
  // Six icons at most, whatever the amount: a count of 50 flies six and a count of 3 flies three.
  // onArrive therefore runs once per icon, not once per item won.
  const int n = std::min(count, 6);
  // Nothing to fly is done at once, so that whoever waits for it goes on.
  if (n <= 0 || !from || !to || !root) {
    if (onComplete) onComplete();
    return;
  }
  try {
    for (int i = 0; i < n; ++i) {
      std::shared_ptr<ItemInfo> icon;
      for (const auto& candidate : items) {
        // Only an idle icon of the same id is taken. A first flight of six icons of a new non-zero
        // id adds six entries to the pool, and a repeat after they have landed adds none.
        if (!candidate->Using && candidate->Id == id && candidate->Item) {
          icon = candidate;
          break;
        }
      }
      if (!icon) {
        icon = std::make_shared<ItemInfo>();
        icon->Item = item->Clone(hide.Get());
        icon->_icon = icon->Item->Get<Image>();
        items.push_back(icon);
      }
      icon->Using = true;
      icon->SetId(id);
      icon->Item->SetParent(root.Get(), false);
      // onComplete is tied to the icon launched last; of six that is index 5, which starts 0.25
      // seconds after the first.
      const bool last = i == n - 1;
      const Ref<Node> parking = hide;
      // The callback captures the icon and the parking node instead of the window. Using is
      // cleared before onArrive and onComplete run, so a flight started from either of them can
      // take this same icon again.
      icon->Fly(*from, *to, i, [icon, parking, onArrive, onComplete, last] {
        icon->Using = false;
        if (icon->Item && parking) icon->Item->SetParent(parking.Get(), false);
        if (onArrive) onArrive();
        if (last && onComplete) onComplete();
      });
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError(std::string("Item fly failed: ") + error.what());
    // A failed launch still reports completion, so that the caller is not left waiting.
    if (onComplete) onComplete();
    if (mask) mask->SetActive(false);
  }
  AudioManager::Instance().PlaySound("sfx_ui_fly");
}

void IFItemOnBar::ItemInfo::SetId(int id) {
  Id = id;
  if (_icon) {
    _icon->SetSprite(CommonUtils3::GetItemSprite(id));
    _icon->SetColor(Color(1, 1, 1, 1));
    _icon->GetRect()->SetSizeDelta({70, 70});
  }
  // The trail is made once per icon and kept for its later flights. If the resource does not load,
  // the icon flies without one and the next SetId tries again.
  if (_effect || !Item) return;
  const auto trail = ResourcesManager::Instance().LoadResource<Layout>(std::string(kTrailFolder) + "vfx_item_trail_0");
  if (!trail) return;
  _effect = trail->Instantiate(Item.Get());
  _effect->SetLocalPosition({0, 0, 0});
  particles = _effect->GetAllInChildren<ParticleSystem>(true);
  if (const auto own = _effect->Get<ParticleSystem>()) particles.push_back(own);
  for (const auto& system : particles) system->Stop();
}

void IFItemOnBar::ItemInfo::Fly(Node& from, Node& to, int index, Action<> onComplete) {
  // Each icon starts up to 0.5 units off in x and y, so that several leaving the same node do not
  // lie exactly on top of each other.
  const Vec3 start = from.Position() + Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), 0);
  Item->SetPosition(start);
  const Vec3 end = to.Position();
  const Vec3 mid = (start + end) * 0.5f;
  // The bend grows with the vertical distance: for d = 10 the control point moves 3 to 5 units on
  // each axis, towards lower x and y for even icons and higher for odd ones. With d = 0 it stays
  // at the midpoint and the path is straight.
  const float d = std::abs(end.y - start.y);
  const float ox = d * Random::Range(3.f, 5.f) / 10, oy = d * Random::Range(3.f, 5.f) / 10;
  const Vec3 control = index % 2 == 0 ? Vec3(mid.x - ox, mid.y - oy, mid.z) : Vec3(mid.x + ox, mid.y + oy, mid.z);
  std::vector<Vec3> path;
  float length = 0;
  Vec3 previous = start;
  // With count at 5 the curve is sampled at t = 0.2, 0.4, 0.6, 0.8 and 1. The start is left out of
  // the path, but its first stretch is counted in the length.
  for (int i = 1; i <= count; ++i) {
    const Vec3 point = Bezier(start, control, end, static_cast<float>(i) / count);
    length += glm::length(point - previous);
    previous = point;
    path.push_back(point);
  }
  // At a speed of 6, a path of 6 units takes 1 second. One of 12 units would take 2 seconds, which
  // is over 1.5 and so is cut to 1.6.
  float duration = length / speed;
  if (duration > 1.5f) duration *= 0.8f;
  Item->SetLocalScale({0, 0, 1});
  for (const auto& system : particles) system->Play();
  // Captures this as a raw pointer, so the entry must outlive its sequence. The callback from
  // PlayItemFlyAnimation sees to that by holding the entry's shared_ptr.
  const auto done = [this, onComplete] {
    _sequence = {};
    for (const auto& system : particles) {
      if (system) system->Stop();
    }
    if (onComplete) onComplete();
  };
  // The steps run one after another: the icon with index 3 waits 0.15 seconds, grows and settles
  // for 0.5, and so leaves at 0.65.
  _sequence = Tweens::Sequence()
                  .Append(Tweens::Scale(Item, Vec3(1.15f, 1.15f, 1), 0.3f).SetDelay(index * 0.05f))
                  .Append(Tweens::Scale(Item, Vec3(1, 1, 1), 0.2f))
                  .Append(Tweens::Path(Item, path, duration, PathType::CatmullRom).SetEase(Ease::InCubic))
                  .OnComplete(done);
}

void IFItemOnBar::PlayBoosterAnimation(bool isEnter, Action<> onComplete) {
  itemTween.Kill();
  const auto finish = [this, isEnter, onComplete] {
    itemTween = {};
    isShowBoosterFly = isEnter;
    preCloseBoosterFlyTimer = -1;
    if (onComplete) onComplete();
  };
  // Without the panel there is nothing to move, so the flags are set and the caller is answered at
  // once.
  if (!transBooster) return finish();
  itemTween = Tweens::AnchorMoveY(transBooster, isEnter ? 0.f : -250.f, isEnter ? 0.2f : 0.5f);
  // The flags change and onComplete runs 0.2 seconds after the call in both directions, although
  // the move out is given 0.5 seconds.
  CallAfter(0.2f, Guard(this, finish));
}

void IFItemOnBar::Update() {
  // The game's own windows that open over the mode, the settings and the languages among them, stand in a layer below
  // the bar's: the strip steps aside while one shows above the home's tabs, rather than lie over its title.
  if (top) {
    const bool covered = UIManager::HasInstance() && [] {
      const UIManager& windows = UIManager::Instance();
      const Ref<UIWindow> home = windows.GetOpenedWindowByPath(UINameConst::UIMainHome);
      // With no home open the limit is the lowest int, so a shown window of any higher order hides
      // the strip.
      const int below = home && home->canvas ? home->canvas->SortingOrder() : std::numeric_limits<int>::min();
      return windows.TopShownOrder() > below;
    }();
    // Hidden by alpha and touch flags rather than by deactivating the node, so the counters keep
    // their active state and ShowsACounter can still return true.
    const Ref<CanvasGroup> group = top->GetOrAdd<CanvasGroup>();
    group->SetAlpha(covered ? 0 : 1);
    group->SetBlocksTouches(!covered);
    group->SetInteractable(!covered);
  }
  // A timer of exactly -1 means that no countdown is running.
  if (!isShowBoosterFly || preCloseBoosterFlyTimer == -1) return;
  preCloseBoosterFlyTimer -= Time::DeltaTime();
  if (preCloseBoosterFlyTimer <= 0) PlayBoosterAnimation(false, {});
}

void IFItemOnBar::FixSafeArea(bool isFix) {
  if (!root) return;
  if (const auto general = root->Get<IFSafeArea>()) isFix ? general->FixSafeArea() : general->CloseSafeArea();
}

void IFItemOnBar::DeleteDelayNum() {
  for (const auto& bar : {left1, left2, left3, right, right2, right3}) {
    if (bar) bar->DeleteDelayNum();
  }
}

void IFItemOnBar::OnUpgradeOpenClose(const BaseEvent& event) {
  // An event without a bool at index 0 counts as closing, which turns the general safe area on
  // again.
  const bool opened = event.datas.GetOr<bool>(0, false);
  if (const Ref<Animator> animator = OwnNode().Get<Animator>()) animator->SetBool(IsInLevel, opened);
  FixSafeArea(!opened);
}

}  // namespace velmora
