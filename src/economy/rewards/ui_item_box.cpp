/*
 * Runs the reward box as a chain of routines. Opening copies the data, then the chest flies in if
 * it has an origin, and the items appear one by one before the touch button is enabled. A claim
 * grants the items where that is still due and sends them flying, and the last flight starts the
 * closing, which ends with OnFinish. The button's interactable state is the lock that keeps a
 * claim from running too early or twice. What differs between box types comes mostly from one
 * table of node paths and skins.
 */
#include "economy/rewards/ui_item_box.h"

#include "economy/fx/res_fly_func.h"
#include "economy/fx/res_util.h"
#include "economy/items/item_model.h"
#include "economy/profile/player_info.h"
#include "economy/utils/common_utils3.h"
#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr auto kGrid = "Root/Layout";
// Serves both as the pause after each item and as the opening wait when there is no chest.
constexpr float kItemSeconds = 0.3f;

// The node paths and skin for one box type. An empty chest means that none is shown, and an empty
// skin leaves the figure as it is.
struct Look {
  std::string_view chest = {};
  std::string_view skin = {};
  // What flies in its place.
  std::string_view flyer = "Root/BoxRedTemp";
  std::string_view layout = kGrid;
};

// In the order of BoxType.
constexpr std::array kLooks = {
    Look{"Root/Box", "", "Root/BoxTemp"},
    Look{"Root/Box", "", "Root/BoxTemp"},
    Look{"Root/BoxRed"},
    Look{"Root/BoxAfter"},
    Look{"Root/BoxRacing", "1"},
    Look{"Root/BoxRacing", "2"},
    Look{"Root/BoxRacing", "3"},
    Look{"Root/BoxWin"},
    Look{"Root/BoxWinningStreak", "1"},
    Look{"Root/BoxWinningStreak", "2"},
    Look{"Root/BoxWinningStreak", "3"},
    Look{.layout = "Root/LayoutMiddle"},
    Look{.layout = "Root/LayoutMiddle_Grid"},
};

// The enum value is the row number, so a new type needs its row at the same place: BoxRacingBlue
// is 5 and finds the racing chest with skin "2". A value past the table makes at() throw.
const Look& LookOf(UIItemBox::BoxType type) { return kLooks.at(static_cast<size_t>(type)); }

}  // namespace

Ref<UIItemBox> UIItemBox::Open(Data data) {
  return UIManagerForRcOnly::Instance().OpenWindow<UIItemBox>("Item/Prefabs/UIItemBox",
                                                              std::make_shared<Data>(std::move(data)));
}

Ref<UIItemBox> UIItemBox::Open(int id, int num, Action<> onFinish) {
  Data data;
  data.ItemIds = {id};
  data.ItemNums = {num};
  data.OnFinish = std::move(onFinish);
  return Open(std::move(data));
}

void UIItemBox::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  _touchButton = OnClick("Root/Touch", Bind(this, &UIItemBox::OnCloseClick));
  // Locked until Present has laid out the items, since a claim needs a slot for each of them.
  _touchButton->SetInteractable(false);
}

void UIItemBox::OnOpenWindow(const UIWindowDataPtr& data) {
  const auto given = std::dynamic_pointer_cast<Data>(data);
  if (!given) DebugUtil::LogError("ItemBox paramdata is null");
  // The window works on its own copy. Missing data becomes an empty Data, which Present logs and
  // closes.
  _data = given ? *given : Data();
  // Later loops run over the ids and read the number at the same index, so 3 ids with 2 numbers
  // are cut to 2 ids.
  _data.ItemIds.resize(std::min(_data.ItemIds.size(), _data.ItemNums.size()));
  _openTime = Time::RealtimeSinceStartup();
  // Has to be set before Present starts, because the routines there all work on this layout.
  _layout = Child(LookOf(_data.boxType).layout);
  SetText("Root/Count", "x" + CommonUtils::FormatNumber(_data.BoxNum));
  Child("Root/Count")->SetActive(_data.BoxNum >= 2);
  StartRoutine(Present());
}

Routine UIItemBox::Present() {
  constexpr float kChestSeconds = 1;

  if (_data.ItemIds.empty()) {
    DebugUtil::LogError("itembox itemdata is null");
    // Even a box without items goes through Finish, so its caller still gets OnFinish.
    co_await Finish();
    co_return;
  }
  const Look& look = LookOf(_data.boxType);
  if (!look.chest.empty()) {
    const Ref<Node> chest = Child(look.chest);
    if (_data.boxFlyOrgin) co_await FlyIn(chest, *_data.boxFlyOrgin);
    chest->SetActive(true);
    if (!look.skin.empty()) chest->Require<Figure>()->SetSkin(std::string(look.skin));
  }
  _layout->SetActive(true);
  Get<Animator>()->Play(look.chest.empty() ? "appear_04" : "appear_03");
  co_await Seconds(look.chest.empty() ? kItemSeconds : kChestSeconds);
  // Comes before the first item is laid out, so that the items appear at their final size. The two
  // middle layouts keep the cells they have.
  if (look.layout == kGrid) FitGrid();
  co_await LayOutItems();
  // From here on a claim can go through, as each item now has its slot.
  _touchButton->SetInteractable(true);
  Child("Root/Hint")->SetActive(true);
}

Routine UIItemBox::FlyIn(Ref<Node> chest, Vec3 origin) {
  constexpr float kSeconds = 0.7f;
  constexpr float kStartScale = 0.1f;
  constexpr Vec2 kSwing(4.5f, 2);

  const Ref<Node> flyer = Child(LookOf(_data.boxType).flyer);
  Get<Animator>()->Play("fly");
  flyer->SetActive(true);
  // Starts at the origin's x and y, but at the chest's depth.
  flyer->SetPosition(WithZ(origin, chest->Position().z));
  flyer->SetLocalScale(kStartScale);
  Tweens::Scale(flyer, 1.f, kSeconds).SetEase(Ease::InCirc);
  co_await CommonUtils3::FlyObj(flyer, chest->Position(), kSeconds, Vec2(origin) + kSwing);
  flyer->SetActive(false);
}

std::optional<Rect> UIItemBox::ShownArea() {
  const Ref<Node> root = FindObj("Root"), titleNode = FindObj("Root/Title"), hintNode = FindObj("Root/Hint");
  const RectTransform* title = titleNode ? titleNode->RectOrNull() : nullptr;
  const RectTransform* hint = hintNode ? hintNode->RectOrNull() : nullptr;
  if (!root || !title || !hint) return std::nullopt;
  // The ribbon and the hint stand about the middle of the root, which spans the window; a tablet's layout draws the
  // root smaller. What lies between them, and the stage's glow, need no room of their own.
  const float scale = root->LocalScale().y;
  // The pivot tells how much of the height lies above the anchored point. A title at 300, 100 high
  // with pivot 0.5, has its top at 350. A hint at -400, 60 high with the same pivot, has its foot
  // at -430. At scale 1 the area starts at -430 and is 780 high. Its width stays 0, as this
  // measures height alone.
  const float top = title->AnchoredPosition().y + title->Height() * (1 - title->Pivot().y);
  const float foot = hint->AnchoredPosition().y - hint->Height() * hint->Pivot().y;
  return Rect{0, foot * scale, 0, (top - foot) * scale};
}

// All the items stand in one row above the chest.
void UIItemBox::FitGrid() {
  const auto grid = _layout->Require<GridLayout>();
  const auto count = static_cast<float>(_data.ItemIds.size());
  // Five cells of 200 with gaps of 20 need 1080. A layout 540 wide gives a scale of 0.5, so cells
  // become 100 and gaps 10. The cap of 1 keeps a short row from being enlarged. There is at least
  // one item here, because Present leaves early on an empty list.
  const float scale =
      std::min(1.f, _layout->GetRect()->Width() / (grid->cell.x * count + grid->spacing.x * (count - 1)));
  grid->cell *= scale;
  grid->spacing *= scale;
}

Routine UIItemBox::LayOutItems() {
  co_await EndOfFrame();
  // The first child is both the template and the slot of item 0. Clones are taken after it has
  // been filled, so FillSlot has to overwrite what they inherit.
  const Ref<Node> first = _layout->ChildAt(0);
  for (size_t i = 0; i < _data.ItemIds.size(); ++i) {
    const Ref<Node> slot = i == 0 ? first : first->Clone(_layout);
    FillSlot(*slot, _data.ItemIds[i], _data.ItemNums[i]);
    slot->SetActive(true);
    // The pause follows the last item too, so the touch button comes on 0.3 seconds after it
    // appears.
    co_await Seconds(kItemSeconds);
  }
}

void UIItemBox::FillSlot(Node& slot, int id, int num) const {
  slot.Child<Image>("Icon")->SetSprite(ResUtil::GetIcon(id, ResourceIconTypeTMTM::Big));
  slot.Child<LocalizeTextMeshProUGUI>("txtNum")->SetText(CommonUtils3::GetItemText(id, num));
  // Slots of this type get just an icon and an amount. The nodes for worn items below are left
  // alone.
  if (_data.boxType == BoxType::NoneNewLine) return;

  const ItemModel& items = ItemModel::Instance();
  const bool isWorn = items.IsAvatar(id) || items.IsPortraitFrame(id);
  const auto left = static_cast<int64_t>(items.GetCountdown(id));
  slot.Child("BG")->SetActive(isWorn);
  const PlayerInfo::Model& profile = PlayerInfo::Model::Instance();
  // The time shows for an avatar or portrait frame that the profile reports as owned with a
  // countdown. Its text is set below in either case.
  slot.Child("Time")->SetActive(isWorn && (profile.IsCountDownAvatarOwned(id) || profile.IsCountDownPortraitOwned(id)));
  slot.Child<LocalizeTextMeshProUGUI>("Time/Text")->SetText(CommonUtils3::FormatLongToTimeStr(left));
}

void UIItemBox::OnCloseClick() {
  constexpr float kLeastSeconds = 1;
  // OnBack calls this without going through the button, so the lock is checked here as well. The
  // box must also have been open for at least a second.
  if (!_touchButton->Interactable() || Time::RealtimeSinceStartup() - _openTime < kLeastSeconds) return;
  // Locks before granting, so that a second touch during the flights can't grant the items again.
  _touchButton->SetInteractable(false);
  Child("Root/Hint")->SetActive(false);

  if (!_data.HasReceive || _data.boxType == BoxType::NoneNewLine)
    ItemModel::Instance().PayAndGet(_data.ItemIds, _data.ItemNums, _data.args);
  const int count = static_cast<int>(_data.ItemIds.size());
  for (int i = 0; i < count; ++i) {
    const Ref<Node> slot = _layout->ChildAt(i);
    if (const auto animator = slot->Get<Animator>()) animator->Play(UIAnimationConst::DisAppear);
    // The closing waits for the last item: with 3 items, those at 0 and 1 pass no callback and the
    // one at 2 passes this.
    const Action<> finish = Guard(this, [this] { StartRoutine(Finish()); });
    ResFlyFunc::Instance().PlayItemAdd(_data.ItemIds[i], _data.ItemNums[i], slot, i == count - 1 ? finish : nullptr);
  }
}

bool UIItemBox::OnBack() {
  OnCloseClick();
  // Reports true even when the claim was refused because it came too early.
  return true;
}

// Reached from the last item's flight or straight from Present when there are no items. The
// caller's callback comes after the closing animation and the request to close.
Routine UIItemBox::Finish() {
  constexpr float kSeconds = 0.5f;
  _layout->SetActive(false);
  Get<Animator>()->Play("disappear_01");
  co_await Seconds(kSeconds);
  CloseWindowWithinUIMgr();
  _data.OnFinish();
}

}  // namespace velmora
