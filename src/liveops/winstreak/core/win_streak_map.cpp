/*
 * Draws the win streak: the climb over the platforms, the waiting screen, the match-making
 * animation and the success window, from state read out of a WinStreakSource. The climb rests on
 * two numbers: while EnterLevel differs from Level, a result waits to be shown. Show paints the
 * standing before that result and returns true if there is a jump to play; PlayJump animates it
 * and only then has the source move on through UpdateLevelInfo. Bind must run before either, since
 * it fills the head and platform lists they index.
 */
#include "liveops/winstreak/core/win_streak_map.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/data/format.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_window_base.h"

namespace velmora {
namespace {

std::string WithNumber(std::string_view key, int number) {
  return LocalizationManager::FormatCSharp(Localized(key), {std::to_string(number)});
}
std::string Steps(int level) { return fmt::format("{}/{}", level, WinStreakMap::MaxLevel); }
std::string Players(int count) { return fmt::format("{}/100", count); }
float MsSeconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000; }

}  // namespace

void WinStreakMap::SetText(std::string_view path, std::string_view text) { _window->SetText(path, text); }

// A node that the layout lacks is passed over here, whereas Bind dereferences what it looks up, so
// its nodes must exist.
void WinStreakMap::SetActive(std::string_view path, bool active) {
  if (const Ref<Node> node = _window->FindObj(path)) node->SetActive(active);
}

// Appends to robotsHead and platList, so a map is bound once; a second call would add every head
// and platform again.
void WinStreakMap::Bind(UIWindowBase& window) {
  _window = &window;
  _me = window.FindObj("Root/PlatformGroup/NameGroup/NameItemOne")->Get<UIHead_Tile>();
  _bubble = window.FindObj("Root/Bubble")->GetOrAdd<UItips_Tile>();
  for (int i = 1; i <= MaxShowRobotCount; ++i)
    robotsHead.push_back(
        window.FindObj(fmt::format("Root/PlatformGroup/NameGroup/RobotGroup/{}", i))->Get<UIHead_Tile>());
  // Index 0 is the start and the last index is MaxLevel, so platList[level] is the platform the
  // player stands on.
  for (int i = 0; i <= MaxLevel; ++i) {
    const Ref<Node> node = window.FindObj(i == 0 ? std::string("Root/PlatformGroup/PlatStart")
                                                 : fmt::format("Root/PlatformGroup/Plat{}", i));
    const auto platform = node->GetOrAdd<UIPlat_Tile>();
    platform->initData(i);
    platform->SetClickAction(Guard(platform.Get(), [this](int index) { OnPlatformClick(index); }));
    platList.push_back(platform);
  }
  const Ref<Node> reward = window.FindObj("Root/PlatformGroup/FinalReward/Button");
  window.OnClick("Root/PlatformGroup/FinalReward/Button", [this, reward] {
    // While a result waits to be played, the final reward shows no tips.
    if (_source.Level() != _source.EnterLevel()) return;
    _bubble->ShowRewardTips(*reward);
  });
}

bool WinStreakMap::Show() {
  const int level = _source.Level();
  SetText("Root/TopGroup/Levels/NumberText", Steps(level));
  SetText("Root/TopGroup/Players/NumberText", Players(_source.RobotCount() + 1));
  SetText("Root/PlatformGroup/FinalReward/PrizeGroup/NumberText", Format("{0:N0}", _source.RewardCnt()));
  // Kept for PlayJump, whose player counter starts from the number shown here after the source has
  // already moved to the new one.
  robotCount = _source.RobotCount();
  const bool settled = _source.EnterLevel() == level;
  SetActive("Root/TopGroup/CloseBtn", settled);
  SetActive("Root/TopGroup/HelpBtn", settled);
  SetActive(_traits.closeTipPath, false);
  SetActive("Root/ButtonClose", false);
  SetActive("Root/TopGroup/Levels/VFX_Hint_Stars_001", false);
  SetActive("Root/TopGroup/Players/VFX_Hint_Stars_001", false);
  ShowTips();
  ShowPlatforms();
  ShowHeads();
  RefreshTimer();
  // At MaxLevel there is no platform to jump to: PlayJump would read platList[level + 1], one past
  // the end.
  if (settled || level >= MaxLevel) {
    PlayIdle(level);
    return false;
  }
  // Reported before the jump starts, so it does not depend on the animation being watched to its
  // end.
  _source.OnResultShown(_source.EnterLevel());
  return true;
}

// Runs before the jump and again after UpdateLevelInfo, so the same tests serve both moments.
// While a win is pending, Level is still the old one, hence level + 1: a win at MaxLevel - 1
// already gets the final text, and one further down gets the advance text.
void WinStreakMap::ShowTips() {
  const int level = _source.Level();
  std::string text;
  if (level == _source.EnterLevel()) {
    text = level < MaxLevel ? WithNumber("UI_lava_normal_desc2", MaxLevel - level) : Localized("UI_lava_win_desc");
  } else if (!_source.EnterLevelResult()) {
    text = Localized("UI_lava_fail_desc");
  } else {
    text = Localized(level + 1 >= MaxLevel ? "UI_lava_win_desc" : "UI_lava_advance_desc");
  }
  SetText("Root/TopGroup/TipText", text);
}

void WinStreakMap::ShowPlatforms() {
  const int level = _source.Level();
  const bool waiting = level != _source.EnterLevel();
  platList[0]->SetTappable(level == 0 && _source.EnterLevel() == 0);
  for (int i = 1; i <= MaxLevel; ++i) {
    // Platforms already passed are hidden: at level 3, platforms 1 and 2 go and 3 onward stay. At
    // MaxLevel the test fails for each of them, so the whole path is shown.
    if (i < level && level < MaxLevel) {
      platList[i]->Hide();
      continue;
    }
    platList[i]->Show();
    platList[i]->SetTappable(!waiting);
  }
}

// Turns a world position into the space of the player's head's local position, which is what Jump
// is given as a target.
Vec3 WinStreakMap::InHeadSpace(Vec3 world) const { return _me->OwnNode().Parent()->InverseTransformPoint(world); }

void WinStreakMap::ShowHeads() {
  const int level = _source.Level();
  // One head fewer is shown for each level climbed. The hidden ones are at the end of the list, so
  // indices below showRobotCount are the visible heads.
  showRobotCount = MaxShowRobotCount - level;
  for (int i = 1; i <= MaxShowRobotCount; ++i) {
    robotsHead[i - 1]->SetData(_source.GetRobotPortraitId(i - 1));
    robotsHead[i - 1]->SetActive(i <= showRobotCount);
  }
  const Ref<Node> group = _window->FindObj("Root/PlatformGroup/NameGroup");
  // Moves the whole group so that the player's head comes to the platform and the others keep
  // their places around it. Both points are taken in the space of the group's parent, the one its
  // local position is in. With the head at x 100, the platform at 300 and the group at 50, the
  // group goes to 250 plus the stand offset.
  const Vec3 platform =
      group->Parent()->InverseTransformPoint(platList[std::min(level, MaxLevel)]->OwnNode().Position());
  const Vec3 head = group->Parent()->InverseTransformPoint(_me->OwnNode().Position());
  const Vec3 stand = level == 0 ? _traits.startStand : _traits.platformStand;
  group->SetLocalPosition(group->LocalPosition() + (platform - head) + stand);
}

void WinStreakMap::PlayIdle(int platform) {
  // Neither the start nor the last platform has the idle loop: platList holds MaxLevel + 1
  // entries, so platform MaxLevel fails the second test. The heads stay still there too.
  if (platform < 1 || platform + 1 >= static_cast<int>(platList.size())) return;
  platList[platform]->playNormalLoop();
  for (const auto& head : robotsHead) head->PlayAni("normal_loop");
  _me->PlayAni("normal_loop");
}

Routine WinStreakMap::PlayJump() {
  constexpr int kWaitMs = 500, kSettleMs = 800, kPrizeMs = 500;
  // Held in a local because UpdateLevelInfo changes the source further down, while the old
  // platform is still needed.
  const int level = _source.Level();
  const bool counted = _source.EnterLevelResult();
  co_await Seconds(MsSeconds(kWaitMs));

  const Vec3 from = _me->OwnNode().LocalPosition();
  const Vec3 landing = level == 0 ? _traits.startLanding : _traits.platformLanding;
  const Vec3 target = InHeadSpace(platList[level + 1]->OwnNode().Position()) + landing;
  // The robots jump by the player's offset and not to the player's target, which keeps the
  // formation.
  const Vec3 offset = target - from;
  if (counted) {
    _me->Jump(target, UIHead_Tile::Win, 0, Guard(_me.Get(), [this, level] {
                SetText("Root/TopGroup/Levels/NumberText", Steps(level + 1));
                SetActive("Root/TopGroup/Levels/VFX_Hint_Stars_001", true);
              }));
  }
  // Three heads are meant to fall either way: three robots after a win, or two robots and the
  // player after a loss.
  const std::vector<int> falling = _source.GenerateRandom(counted ? 3 : 2, 0, showRobotCount);
  float longest = 0;
  for (int i = 0; i < showRobotCount; ++i) {
    if (std::ranges::find(falling, i) != falling.end()) continue;
    const auto& head = robotsHead[i];
    const float delay = 0.2f + Random::Range(0.f, 0.5f);
    longest = std::max(longest, delay);
    head->Jump(head->OwnNode().LocalPosition() + offset, UIHead_Tile::Win, delay);
  }
  _source.PlaySound("Yx_WinStreak_Move");
  // Waits for the last robot to start and then 0.8 seconds more. Delays run from 0.2 to 0.7, so
  // this takes about 1 to 1.5 seconds, or just 0.8 when no robot jumps on.
  co_await Seconds(MsSeconds(static_cast<int>(longest * 1000) + kSettleMs));

  // Starts the loop on every head, the falling ones included, so their fall is started after it.
  PlayIdle(level + 1);
  const Ref<UIPlat_Tile> current = platList[level];
  if (!counted) _me->Jump(InHeadSpace(current->GetFailedPos(0)), UIHead_Tile::Fail, 0);
  // There are three landing spots, 0 to 2. After a loss the player has taken 0 and the robots get
  // 1 and 2; after a win the robots get 0, 1 and 2. A skipped index uses up no spot, and any
  // further head shares spot 2.
  int spot = counted ? 0 : 1;
  for (const int index : falling) {
    if (index < 0 || index >= static_cast<int>(robotsHead.size()) || !robotsHead[index]) {
      DebugUtil::LogWarning("no find head, i = ", index);
      continue;
    }
    robotsHead[index]->Jump(InHeadSpace(current->GetFailedPos(std::min(spot++, 2))), UIHead_Tile::Fail, 0);
  }
  _source.PlaySound("Yx_WinStreak_Dissolve");
  // The start platform stays; only numbered ones dissolve behind the player.
  if (level > 0) current->playDisappearAni();

  // From here on the source describes the new standing, so the texts below read it again.
  const WinStreakStep step = _source.UpdateLevelInfo();
  if (counted) {
    SetText("Root/TopGroup/Levels/NumberText", Steps(_source.Level()));
    SetActive("Root/TopGroup/Levels/VFX_Hint_Stars_001", true);
  }
  // From the count shown, the player among them, so that the first step does not drop by one.
  const int to = _source.RobotCount() + (counted ? 1 : 0);
  // With 99 robots before and 60 after, a win counts from 100 to 61 and a loss from 100 to 60, the
  // player no longer being among them.
  Tweens::Int(robotCount + 1, to, 0.2f,
              Guard(_window, [this](int shown) { SetText("Root/TopGroup/Players/NumberText", Players(shown)); }))
      .SetEase(Ease::OutQuint)
      .SetTarget(_window->GetNode())
      .OnComplete(Guard(_window, [this] { SetActive("Root/TopGroup/Players/VFX_Hint_Stars_001", true); }));
  ShowTips();
  // Closing is offered only now that the result has been applied. A won streak keeps these nodes
  // hidden and goes on to the success window.
  if (step != WinStreakStep::Won) {
    SetActive(_traits.closeTipPath, true);
    SetActive("Root/ButtonClose", true);
    co_return;
  }
  co_await Seconds(MsSeconds(kPrizeMs));
  _source.OpenSuccess();
}

void WinStreakMap::RefreshTimer() {
  if (!_source.IsValid()) return;
  const int64_t left = _source.ChallengeLeftTime();
  SetText("Root/TopGroup/TimeGroup/TimeText", left < 1 ? Localized("UI_lava_finished") : _source.TimeText(left));
}

void WinStreakMap::OnPlatformClick(int index) {
  const std::string text = index == _source.Level() ? WithNumber("UI_lava_explain3", _source.RobotCount() + 1)
                                                    : Localized("UI_lava_explain2");
  _bubble->ShowTip(index, platList[index]->OwnNode(), text, _traits.tips);
}

bool WinStreakMap::BubbleShown() const { return _bubble && _bubble->IsShown(); }

void WinStreakWaiting::Show(UIWindowBase& window) {
  _window = &window;
  // Must be cleared before RefreshTimer below, which calls Show again for as long as it is set.
  ended = false;
  const std::string pool = Format("{0:N0}", _source.RewardCnt());
  // Both groups get the pool, because Evaluate can later switch from one to the other without
  // another Show.
  window.SetText("Root/BeginGroup/PrizeGroup/NumberText", pool);
  window.SetText("Root/FailedGroup/PrizeGroup/NumberText", pool);
  Evaluate();
  RefreshTimer();
}

void WinStreakWaiting::Evaluate() {
  canStart = _source.IsCanStartChallenge();
  _window->FindObj("Root/BeginGroup")->SetActive(canStart);
  _window->FindObj("Root/FailedGroup")->SetActive(!canStart);
  // Left stale while canStart holds, which does no harm: RefreshTimer returns from the canStart
  // branch before reading it.
  if (!canStart) canStartInCurrentTurn = _source.IsCanStartInCurrentTurn();
}

void WinStreakWaiting::Tick(float deltaTime) {
  _tick += deltaTime;
  if (_tick <= 1) return;
  // Reset to zero, not reduced by one, so a frame of 3 seconds causes one refresh and not three.
  _tick = 0;
  RefreshTimer();
}

void WinStreakWaiting::RefreshTimer() {
  if (!_source.IsValid()) return ShowEnded();
  // The next week's streak has started while the window stayed open: it invites to that one.
  if (ended) return Show(*_window);
  if (canStart) return _window->SetText("Root/BeginGroup/TimeGroup/TimeText", _source.TimeText(_source.TurnLeftTime()));
  if (!canStartInCurrentTurn)
    return _window->SetText("Root/FailedGroup/TimeGroup/TimeText", Localized("UI_lava_finished"));
  const int64_t left = _source.NextChallengeCountDown();
  if (left < 0) {
    // Once in the tick: a state that stays leaves the text as it was.
    Evaluate();
    // The text of the newly shown group is filled at once instead of a second later. The call does
    // not repeat itself: with canStart set, it returns before reaching this point.
    if (canStart) RefreshTimer();
    return;
  }
  _window->SetText("Root/FailedGroup/TimeGroup/TimeText", _source.TimeText(left));
}

// Sets the groups directly instead of through Evaluate, as the source is no longer valid. The
// ended flag is what makes RefreshTimer start afresh once it is valid again.
void WinStreakWaiting::ShowEnded() {
  ended = true;
  canStart = false;
  canStartInCurrentTurn = false;
  _window->FindObj("Root/BeginGroup")->SetActive(false);
  _window->FindObj("Root/FailedGroup")->SetActive(true);
  _window->SetText("Root/FailedGroup/TimeGroup/TimeText", Localized("UI_lava_finished"));
}

Routine PlayWinStreakMatch(UIWindowBase& window, WinStreakSource& source) {
  constexpr int kRows[] = {1, 5, 7, 8, 6, 5, 3};
  constexpr float kSpacing = 80, kRowHeight = 50, kJitterX = 24, kJitterY = 15.000001f, kCountSeconds = 3;
  co_await Seconds(MsSeconds(670));
  const Ref<Node> other = window.FindObj("Root/ButtomGroup/NameItemOther");
  const auto opponent = other->Get<UIHead_Tile>();
  window.FindObj("Root/ButtomGroup/NameItemOne")->Get<UIHead_Tile>()->DoHeadShowAni(0);
  opponent->DoHeadShowAni(0);
  opponent->SetData(source.GetRobotPortraitId(0));
  const Vec3 origin = other->LocalPosition();
  int number = 1;
  for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
    const int n = kRows[row];
    for (int k = 0; k < n; ++k, ++number) {
      const Ref<Node> copy = other->Clone(other->Parent().Get());
      copy->SetAsFirstSibling();
      copy->SetActive(false);
      // Centres the row on 0 before the jitter: for five heads 40 - 40 * 5 = -160, so they stand
      // at -160, -80, 0, 80 and 160.
      float x =
          static_cast<float>(k) * kSpacing + (40 - 40 * static_cast<float>(n)) + Random::Range(-kJitterX, kJitterX);
      // A lone head takes the mirror image of the template's x, without jitter.
      if (n == 1) x = -origin.x;
      const float y = origin.y + static_cast<float>(row) * kRowHeight + Random::Range(-kJitterY, kJitterY);
      copy->SetLocalPosition(Vec3(x, y, 0));
      const auto head = copy->Get<UIHead_Tile>();
      head->SetData(source.GetRobotPortraitId(number));
      // The 35 heads appear one after another: the first after 0.12 seconds and the last after
      // 2.16, each with up to 0.1 more, so all have started within the three seconds of the
      // counter.
      head->DoHeadShowAni(static_cast<float>(number + 1) * 0.06f + Random::Range(0.f, 0.1f));
    }
    opponent->SetData(source.GetRobotPortraitId(number));
  }
  source.PlaySound("Yx_WinStreak_Match");
  UIWindowBase* host = &window;
  // The routine ends as soon as this tween has been started, so the callbacks hold the window
  // pointer by value. The easing slows towards the end, so 100 can show, with its effect, before
  // the text and close button appear on completion.
  Tweens::Int(0, 100, kCountSeconds,
              Guard(host,
                    [host](int count) {
                      host->SetText("Root/MiddleGroup/NumberText", Players(count));
                      if (count >= 100) host->FindObj("Root/MiddleGroup/VFX_Hint_Stars_001")->SetActive(true);
                    }))
      .SetEase(Ease::OutQuint)
      .SetTarget(host->GetNode())
      .OnComplete(Guard(host, [host] {
        host->FindObj("Root/Text")->SetActive(true);
        host->FindObj("Root/ButtonClose")->SetActive(true);
      }));
}

void ShowWinStreakSuccess(UIWindowBase& window, WinStreakSource& source, int share) {
  constexpr int kShownHeads = 5;
  window.SetText("Root/MiddleGroup/TGroup/PrizeGroup/NumberText", Format("{0:N0}", source.RewardCnt()));
  window.SetText("Root/MiddleGroup/CoinGroup/CoinText", CommonUtils::FormatNumber(share));
  const int robots = source.RobotCount();
  window.SetText("Root/MiddleGroup/PlayersGroup/Text", WithNumber("&key.UI_lava_win1", robots));
  const Ref<Node> model = window.FindObj("Root/MiddleGroup/PlayersGroup/Others/NameItemOther");
  model->SetActive(false);
  // Three robots give three heads and forty give five, while the text above still states the full
  // number. Each call adds copies, so it is meant for a freshly opened window.
  for (int i = 0; i < std::min(robots, kShownHeads); ++i) {
    const Ref<Node> copy = model->Clone(model->Parent().Get());
    copy->SetActive(true);
    copy->Get<UIHead_Tile>()->SetData(source.GetRobotPortraitId(i));
  }
}

}  // namespace velmora
