/*
 * Runs one prop button: whether it is there, what count it shows, and what a press does. SetData
 * names the prop, and entering a level then refreshes the button, joins the prop's lesson and
 * decides whether it can be seen. Two switches work side by side: Refresh turns the whole node on
 * or off by unlock level and offer, while the canvas group hides a prop that is still to be
 * taught. A lesson's event lifts the second one and puts up the free tip, which the next accepted
 * press uses up.
 */
#include "game/tile/screens/hud/props_button.h"

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "framework/core/coroutine_manager.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/hud/game_main.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"

namespace velmora {

using namespace LevelScreens;
using namespace Game::M3GameEvent;

// How a prop is introduced.
struct PropLesson {
  // The prop is the key by which a button finds its lesson. Below the level the button is hidden,
  // on it the guide decides, and above it the button shows without a lesson.
  ResourceId prop;
  int level;
  int guideId;
  GuideTrigger trigger;
  GuideTargetType target;
  std::string_view revealEvent;
};

namespace {

// The shuffle, for example, is hidden up to level 4. On level 5 it shows once its guide is
// finished or its reveal event comes, and from level 6 on it shows at once.
constexpr PropLesson kLessons[] = {
    {ResourceId::Back, 3, 5, GuideTrigger::ClickBack, GuideTargetType::ClickBack, M3_PROPS_BACK_GUIDE},
    {ResourceId::Shuffle, 5, 9, GuideTrigger::Shuffle, GuideTargetType::Shuffle, M3_PROPS_SHUFFLE_GUIDE},
    {ResourceId::SuperBack, 7, 10, GuideTrigger::SuperBack, GuideTargetType::SuperBack, M3_PROPS_SUPER_BACK_GUIDE},
    {ResourceId::AddSeat, 9, 53, GuideTrigger::AddSeat, GuideTargetType::AddASeat, M3_PROPS_ADD_SEAT_GUIDE},
};

int LevelNumber() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }

}  // namespace

void UIGamePropsButton::SetData(ResourceId prop, Action<> callback) {
  _prop = prop;
  _onClickAction = std::move(callback);
  _boostData = GlobalConfigManager::Instance().GetTableBoost(ToInt(prop));
}

void UIGamePropsButton::Awake() {
  _button = Child<Button>("PropButton");
  _icon = Child("PropButton/PropsIcon");
  _countGroup = Child("PropButton/PropsCount");
  _freeTip = Child("PropButton/GuideTip");
  _freeTip->SetActive(false);
  // Clearing first leaves this class's handler as the only one, so one press can't use the prop
  // twice.
  _button->onClick.Clear();
  _button->onClick += Bind(this, &UIGamePropsButton::OnBtnUseProp);

  LevelEvents().AddEvent(M3_LEVEL_ENTER, Bind(this, &UIGamePropsButton::OnLevelEnter));
  LevelEvents().AddEvent(M3_PROPS_AUTOLOCK, Bind(this, &UIGamePropsButton::AutoLock));
  LevelEvents().AddEvent(M3_GAME_LASTM3ITEM, Bind(this, &UIGamePropsButton::OnLastTileTaken));
  LevelEvents().AddEvent(M3_GRID_USED_FIVE, Bind(this, &UIGamePropsButton::BreatheAnim, true));
  LevelEvents().AddEvent(M3_GRID_USED_LESS_FIVE, Bind(this, &UIGamePropsButton::BreatheAnim, false));
  GlobalEvents().AddEvent(Game::GlobalEvent::GLOBAL_Prop_Buy_Success, Bind(this, &UIGamePropsButton::OnPropBought));
  // Any change that names a resource refreshes the button, without a check that it is this prop's.
  GlobalEvents().AddEvent(Game::GlobalEvent::GLOBAL_BAG_CHANGED, Guard(this, [this](const Game::EventData& data) {
                            if (!data.Integers.empty()) Refresh();
                          }));
}

void UIGamePropsButton::Start() { OnLevelEnter(); }

void UIGamePropsButton::OnEnable() {
  // The node can be enabled before SetData has given it a prop, and there is nothing to show until
  // then.
  if (_boostData) Refresh();
}

// Runs from Start and again on each level entry, so every step has to bear repeating. JoinLesson
// must come before CheckIfShowProps, which reads the lesson that it finds.
void UIGamePropsButton::OnLevelEnter() {
  _boardTaken = false;
  BreatheAnim(false);
  Refresh();
  JoinLesson();
  CheckIfShowProps();
}

// Sent with false as the last tile goes to the tray, and with true by the victory.
void UIGamePropsButton::OnLastTileTaken(const Game::EventData& data) {
  if (!data.Boolean) _boardTaken = true;
}

bool UIGamePropsButton::IsOffered() const { return _prop != ResourceId::AddSeat || M3GameHelper::ShowAddSeat(); }

void UIGamePropsButton::Refresh() {
  // The row is tested first because a prop without one has no unlock level to read; its button is
  // switched off.
  SetActive(_boostData && LevelNumber() >= _boostData->unlockLevel && IsOffered());

  const int owned = UserData::Instance().GetRes(_prop);
  // With three in hand the text is "3"; with none it is empty and the add icon takes its place.
  _countGroup->Child<Text>("CountTxt")->SetText(owned < 1 ? "" : std::to_string(owned));
  _countGroup->Child("AddIcon")->SetActive(owned < 1);
}

void UIGamePropsButton::JoinLesson() {
  const auto lesson = std::ranges::find(kLessons, _prop, &PropLesson::prop);
  // A lesson already joined is kept, so the target and the event are registered once, however many
  // levels are entered. A prop not yet on offer is left without a lesson and is tried again on the
  // next level.
  if (_lesson || lesson == std::end(kLessons) || !IsOffered()) return;

  _lesson = lesson;
  GuideSubSystem::Instance().RegisterTarget(lesson->target, GetNode());
  LevelEvents().AddEvent(lesson->revealEvent, Bind(this, &UIGamePropsButton::SetCanvasShowWhenGuide));
}

void UIGamePropsButton::CheckIfShowProps() {
  if (!_lesson) return;
  const int level = LevelNumber();
  // On the lesson's own level a finished guide is what shows the button, so a replay of that level
  // doesn't hide a prop already taught.
  SetCanvasGroup(level > _lesson->level ||
                 (level == _lesson->level && IsOffered() && GuideSubSystem::Instance().isFinished(_lesson->trigger)));
}

void UIGamePropsButton::SetCanvasGroup(bool show) {
  _revealed = show;
  const auto group = Get<CanvasGroup>();
  group->SetAlpha(show ? 1 : 0);
  group->SetBlocksTouches(show);
  group->SetInteractable(show);
  // Showing the button puts the count back in place of the free tip, so a caller that wants the
  // tip must ask for it afterwards.
  if (show) ShowFreeTip(false);
}

void UIGamePropsButton::SetCanvasShowWhenGuide() {
  // A button already in view gets no free tip from a repeated event.
  if (_revealed) return;
  SetCanvasGroup(true);
  ShowFreeTip(true);
}

void UIGamePropsButton::ShowFreeTip(bool show) {
  _freeTip->SetActive(show);
  _countGroup->SetActive(!show);
}

void UIGamePropsButton::AutoLock() {
  constexpr float kLockSeconds = 1.2f;

  // A second lock has to drop the first one's timer. With locks at 0 and 1 second the button comes
  // back at 2.2 seconds; the old timer would have freed it at 1.2.
  _unlock.Kill();
  _button->SetInteractable(false);
  _unlock = Tweens::DelayedCall(kLockSeconds, Guard(this, [this] { _button->SetInteractable(true); }));
}

// Only the shuffle offers itself when the tray fills up.
void UIGamePropsButton::BreatheAnim(bool show) {
  constexpr float kSettleSeconds = 0.5f;

  // An unchanged state is ignored, so a repeated event doesn't start the animation over.
  if (_prop != ResourceId::Shuffle || show == _isBreathing) return;
  _isBreathing = show;
  // The running tween goes first, or two of them would pull at the icon's scale at once.
  _breath.Kill();
  if (show) return DoBreatheAnimation();
  _breath = Tweens::Scale(_icon, 1, kSettleSeconds);
}

void UIGamePropsButton::DoBreatheAnimation() {
  constexpr Vec3 kPunch{0.15f};
  constexpr float kPunchSeconds = 0.8f;
  constexpr int kVibrato = 2;
  constexpr float kRestSeconds = 1.5f;

  // One round takes 0.8 + 0.8 + 1.5 = 3.1 seconds, and the last step serves as a rest, since the
  // punches end where they began. Each round starts the next, so it goes on until BreatheAnim
  // kills it.
  _breath = Tweens::Sequence()
                .Append(Tweens::PunchScale(_icon, kPunch, kPunchSeconds, kVibrato))
                .Append(Tweens::PunchScale(_icon, kPunch, kPunchSeconds, kVibrato))
                .Append(Tweens::Scale(_icon, 1, kRestSeconds))
                .OnComplete(Bind(this, &UIGamePropsButton::DoBreatheAnimation));
}

void UIGamePropsButton::OnBtnUseProp() {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // While a prop guide is up, only the button that it teaches may be pressed.
  const bool isMyLesson = _lesson && guides.CurPropSkillsGuideIsSameWithMe(_lesson->guideId);
  if ((guides.IsShowingGuideSkills() && !isMyLesson) || Level().IsGamePause) return;
  // A level already won takes no prop, spends none and sells none: so is one whose last tile, or whose last target's
  // triple, is on its way.
  if (_boardTaken || Level().IsGameOver ||
      (M3GameManager::HasInstance() && M3GameManager::Instance().TargetsMetOnceTrayClears()))
    return;

  PlayButtonSound();
  // The visible tip is itself the mark of a free use, so it must be read here, before it is hidden
  // below.
  M3GameHelper::UseGameProp(ToInt(_prop), _onClickAction, _freeTip->ActiveSelf());
  guides.FinishCurrentPropsSkill();
  ShowFreeTip(false);
  StorageManager::GetStorage<StorageM3Game>()->SetLastUseCoinOrPropLevel(LevelNumber());
  winStreakScreens->AddUseBoostCount();
}

void UIGamePropsButton::OnPropBought(const Game::EventData& data) {
  if (data.Integers.size() < 2) return;
  const int bought = data.Integers[0];
  // Every prop button hears of every purchase. This one answers to its own id, bought singly, or
  // to that id plus the pack offset; the second integer is the amount.
  if (bought != ToInt(_prop) && bought != ToInt(_prop) + UIPopupPurchasePropController::kPackIdOffset) return;

  const auto hud = GetInParent<UIGameMainController>(true);
  // Refresh is handed to the item animation as its callback and is not called here.
  CoroutineManager::Run(BackHomeControl::GameItemAnimLogic(ResData(_prop, data.Integers[1]), hud->effectParent,
                                                           OwnNode().Position(),
                                                           Bind(this, &UIGamePropsButton::Refresh)));
}

}  // namespace velmora
