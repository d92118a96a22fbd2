/*
 * Holds the bodies of the duel windows and the side-bar entry, with M supplying the duel's
 * singleton, traits and look. Battle state, scores and fail count are read from the stored record,
 * while the windows keep passing state such as the search countdown, so a reopened main window
 * finds its view again. The main window starts a duel and sends the player into a level. After a
 * won level the matching window leads to the win window and that to the level's own victory; a won
 * duel ends in the collect window. The entry's tick drives the robot and the duel's end.
 */
#pragma once

// The duel windows of every mode, made for each mode's duel in that mode's file.

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/scene/component_class.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/contests/contest_look.h"
#include "liveops/golfvs/golf_windows.h"
#include "storage/records/activities/contest_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

namespace DuelWindows {

// The sprite is named by the id in decimal, so id 7 is looked up as "7".
inline SpritePtr Portrait(std::string_view atlas, int id) { return Contests::Sprite(atlas, std::to_string(id)); }
inline Game::EventDispatcher& GlobalEvents() { return Game::EventManager::Instance().GlobalDispatcher(); }

// 0.5 on equal scores, 0 while the robot leads and 1 while the player does.
inline float Balance(int player, int robot) { return player == robot ? 0.5f : player > robot ? 1.f : 0.f; }

// The try of a duel level: its text, and the balls that a win scores.
inline std::string TryText(int fails) {
  if (fails == 0) return Localized("&key.UI_Dart_level_Tip1");
  if (fails == 1) return Localized("&key.UI_GolfVS_secondtry");
  if (fails == 2) return Localized("&key.UI_GolfVS_thirdtry");
  // From the fourth try on, the number goes into a shared text: 3 fails give "4".
  return LocalizationManager::FormatCSharp(Localized("&key.UI_GolfVS_ntry"), {std::to_string(fails + 1)});
}
// 0 fails put 10 balls at stake, 1 fail 3, and 2 or more 1. The same three counts have an
// animation in DuelWinWindow::Animate, so a new value here needs one there too.
inline int BallsAtStake(int fails) { return fails == 0 ? 10 : fails == 1 ? 3 : 1; }

inline void FillRewards(const Node& firstRow, const Node& secondRow, std::string_view itemLayout,
                        std::string_view textPath, const std::optional<ResList>& rewards) {
  // The rows are emptied before the check for rewards, so a call without any still clears what an
  // earlier duel left.
  for (const Node* row : {&firstRow, &secondRow})
    for (const Ref<Node>& child : row->Children()) child->Destroy();
  const auto item = ResourcesManager::Instance().LoadResource<Layout>(itemLayout);
  if (!rewards || !item) return;
  constexpr size_t kInFirstRow = 3;
  for (size_t i = 0; i < rewards->size(); ++i) {
    // Three rewards fit the first row: of five, indices 0 to 2 go there and 3 and 4 into the
    // second.
    const Ref<Node> copy = item->Instantiate(const_cast<Node*>(i < kInFirstRow ? &firstRow : &secondRow));
    copy->Child<Image>("e_Icon")->SetSprite((*rewards)[i].GetIconSprite());
    Lobby::SetText(*copy, textPath, (*rewards)[i].GetTimesStr());
  }
}

}  // namespace DuelWindows

template <class M>
void DuelMainWindow<M>::PrivateAwake() {
  _girl = FindObj("Root/e_Gril/e_SkeletonGraphicGirl")->template Get<Figure>();
  _boy = FindObj("Root/e_Boy/e_SkeletonGraphicBoy")->template Get<Figure>();
  _two = FindObj("Root/e_Two/e_SkeletonGraphicTwo")->template Get<Figure>();
  // These parts stay off until Render has chosen a view.
  FindObj("Root/e_TitleBG_Off")->SetActive(false);
  FindObj("Root/e_MSlider")->SetActive(false);
  FindObj("Root/e_MVS/e_Matching")->SetActive(false);
  FindObj("Root/e_MVS/e_Time")->SetActive(false);
  OnClick("Root/e_CloseButton", [this] { CloseWithState("GolfVSMain_hide"); });
  OnClick("Root/e_InfoButton", [](Ref<Node>) { UIManager::Instance().OpenWindow(M::Instance().Path("UIGolfVSHelp")); });
  OnClick("Root/e_MSlider/e_Box", [this] { FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(true); });
  OnClick("Root/e_MSlider/e_BuyButton", [this] { OnClickBuyButton(); });
  OnClick("Root/e_MVS/e_BuyButton", [this] { OnClickBuyButton1(); });
  // A mode's layout may lack e_StartButton, hence the Find before it is wired. Both buttons run
  // the same handler, which works out for itself whether lives are due.
  if (Find("Root/e_MVS/e_StartButton")) OnClick("Root/e_MVS/e_StartButton", [this] { OnClickBuyButton1(); });
}

template <class M>
void DuelMainWindow<M>::OnOpenWindow(const Args&) {
  // An id below 1 counts as no portrait chosen yet, so one is set before the two panels read it.
  if (M::Instance().GolfVSStorange().PlayerIconId() < 1) M::Instance().SetPlayerIcon();
  ShowPortrait("Root/e_MSlider/VS/Red/e_Hero", M::Instance().GolfVSStorange().PlayerIconId());
  ShowPortrait("Root/e_MVS/Red/e_Hero", M::Instance().GolfVSStorange().PlayerIconId());
  RefreshTime();
  Render();
  FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(false);
  DuelWindows::GlobalEvents().AddEvent(M::kBattleEnd, Bind(this, &DuelMainWindow::OnBattleEnd));
}

template <class M>
void DuelMainWindow<M>::OnCloseWindow(bool) {
  // Undoes the AddEvent of OnOpenWindow and must name the same window and method, or a closed
  // window would go on being told of a duel's end.
  DuelWindows::GlobalEvents().RemoveEvent(M::kBattleEnd, Bind(this, &DuelMainWindow::OnBattleEnd));
}

template <class M>
void DuelMainWindow<M>::ShowPortrait(std::string_view path, int portraitId) {
  if (const auto image = FindObj(path)->template Get<Image>())
    image->SetSprite(DuelWindows::Portrait(M::kTraits.portraitAtlas, portraitId));
}

// Chooses the view from the record alone, so it can be called again after any change of state. A
// running duel comes before a waiting result, and with neither the start is shown. TimeGroup is
// switched on here because ShowResult hides it.
template <class M>
void DuelMainWindow<M>::Render() {
  FindObj("Root/TimeGroup")->SetActive(true);
  FindObj("Root/e_MVS/e_TextPhysical")->SetActive(false);
  if (M::Instance().GolfVSStorange().IsBattle()) return ShowBattle();
  if (M::Instance().GolfVSStorange().IsCanReceiveAward()) return ShowResult();
  ShowStart();
}

// With pair set, the two single figures are hidden and _two plays the animation passed as girl;
// boy is then ignored. The null tests let a layout do without a Figure on one of the nodes.
template <class M>
void DuelMainWindow<M>::ShowFigures(bool pair, std::string_view girl, std::string_view boy) {
  FindObj("Root/e_Gril")->SetActive(!pair);
  FindObj("Root/e_Boy")->SetActive(!pair);
  FindObj("Root/e_Two")->SetActive(pair);
  if (pair) {
    if (_two) _two->Play(girl, true);
    return;
  }
  if (_girl) _girl->Play(girl, true);
  if (_boy) _boy->Play(boy, true);
}

template <class M>
void DuelMainWindow<M>::ShowStart() {
  FindObj("Root/e_MVS")->SetActive(true);
  FindObj("Root/e_MVS/e_InfoText")->SetActive(true);
  bool given = false;
  const auto& record = M::Instance().GolfVSStorange();
  // A record type without IsAddStartEnergy still compiles here, and given then stays false.
  if constexpr (requires { record.IsAddStartEnergy(); })
    given = M::kTraits.rules.remembersStartEnergy && record.IsAddStartEnergy();
  const Ref<Node> plain = Find("Root/e_MVS/e_StartButton");
  // The plain button takes the place of e_BuyButton once the lives were given. In a layout without
  // it e_BuyButton stays on, since the duel could not be started otherwise.
  FindObj("Root/e_MVS/e_BuyButton")->SetActive(!(plain && given));
  if (plain) plain->SetActive(given);
  FindObj("Root/e_MVS/e_Matching")->SetActive(false);
  FindObj("Root/e_MVS/e_Time")->SetActive(false);
  FindObj("Root/e_MSlider")->SetActive(false);
  FindObj("Root/e_TitleBG_On")->SetActive(true);
  FindObj("Root/e_TitleBG_Off")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Red/e_K")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Blue/e_K")->SetActive(false);
  ShowFigures(false, M::kLook.start, M::kLook.start);
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_tittle"));
}

template <class M>
void DuelMainWindow<M>::ShowScores() {
  const auto& record = M::Instance().GolfVSStorange();
  SetText("Root/e_MSlider/VS/e_Slider/e_LSliderTxt", std::to_string(record.PlayerBallCount()));
  SetText("Root/e_MSlider/VS/e_Slider/e_RSliderTxt", std::to_string(record.RobotBallCount()));
  // The slider tells who leads and not by how much: 13 to 5 and 6 to 5 both set it to 1.
  FindObj("Root/e_MSlider/VS/e_Slider")
      ->template Get<Slider>()
      ->SetNormalizedValue(DuelWindows::Balance(record.PlayerBallCount(), record.RobotBallCount()));
}

template <class M>
void DuelMainWindow<M>::FillRewardTip() {
  const Ref<Node> form = FindObj("Root/e_MSlider/e_GolfVSMainForm/Root/e_ButtonForm");
  DuelWindows::FillRewards(*form->Child("GameObject/e_par1"), *form->Child("GameObject/e_par2"),
                           M::Instance().Path("e_FormItem"), "e_Text", M::Instance().GetCurReward());
}

// Sets the titles, both e_K nodes, the button text and the figures anew, because the window can
// come here from another view without being reopened. ShowResult uses it as its base as well.
template <class M>
void DuelMainWindow<M>::ShowBattle() {
  FillRewardTip();
  SetText("Root/e_MSlider/VS/Blue/e_Name", M::Instance().GetRobotName());
  ShowPortrait("Root/e_MSlider/VS/Blue/e_Hero", M::Instance().GolfVSStorange().RobotIconId());
  ShowScores();
  FindObj("Root/e_MSlider/e_Box/Off")->SetActive(true);
  FindObj("Root/e_MSlider/e_Box/On")->SetActive(false);
  FindObj("Root/e_MVS/e_Matching")->SetActive(false);
  FindObj("Root/e_MVS/e_Time")->SetActive(false);
  FindObj("Root/e_MSlider")->SetActive(true);
  FindObj("Root/e_MVS")->SetActive(false);
  FindObj("Root/e_TitleBG_On")->SetActive(true);
  FindObj("Root/e_TitleBG_Off")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Red/e_K")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Blue/e_K")->SetActive(false);
  ShowFigures(false, M::kLook.battle, M::kLook.battle);
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_tittle"));
  SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_play"));
  SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_vs_info"));
}

template <class M>
void DuelMainWindow<M>::ShowResult() {
  // The battle view has to be laid first: run later, it would hide the winner's e_K and put the
  // play text back on the button.
  ShowBattle();
  FindObj("Root/TimeGroup")->SetActive(false);
  if (!M::Instance().PlayerWins()) {
    // An empty lossPair means that the girl and the boy each have a loss animation of their own.
    if (M::kLook.lossPair.empty()) {
      ShowFigures(false, M::kLook.lossGirl, M::kLook.lossBoy);
    } else {
      ShowFigures(true, M::kLook.lossPair, M::kLook.lossPair);
    }
    FindObj("Root/e_MSlider/VS/Blue/e_K")->SetActive(true);
    FindObj("Root/e_TitleBG_Off")->SetActive(true);
    FindObj("Root/e_TitleBG_On")->SetActive(false);
    SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_confirm"));
    SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_fail_info"));
    return;
  }
  FindObj("Root/e_MSlider/VS/Red/e_K")->SetActive(true);
  ShowFigures(false, M::kLook.winGirl, M::kLook.winBoy);
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_win_tittle"));
  SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_claim"));
  SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_win_info"));
}

template <class M>
void DuelMainWindow<M>::RefreshTime() {
  const M& duel = M::Instance();
  // One label serves two clocks: the duel's while it runs, the activity's otherwise.
  SetText("Root/TimeGroup/e_TimerText", M::Instance().GolfVSStorange().IsBattle()
                                            ? duel.GetBattleTime()
                                            : CommonUtils::FormatLongToTimeStr(duel.GetActivityLeftTime()));
}

template <class M>
void DuelMainWindow<M>::Update() {
  // Any press hides the reward tip that e_Box opened.
  if (Input::MouseWentDown()) FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(false);
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  // The countdown restarts at a full second without carrying the rest over, so a frame of 3
  // seconds still makes one tick and takes one off the search count.
  updaRate = 1;
  const auto& record = M::Instance().GolfVSStorange();
  // A running duel or a waiting result holds the window open past the activity's end, so that the
  // player can still confirm or claim.
  if (M::kLook.closesAtActivityEnd && !record.IsBattle() && !record.IsCanReceiveAward() &&
      M::Instance().GetActivityLeftTime() <= 0)
    return CloseWithState("GolfVSMain_hide", {}, false);
  RefreshTime();
  SearchStep();
}

// Runs once a second from Update and counts down to matchTime. From 10 with a matchTime of 7, the
// ticks show 9s and 8s, and the third reaches 7 and brings up the battle.
template <class M>
void DuelMainWindow<M>::SearchStep() {
  if (!isStart) return;
  --showMatchTime;
  if (showMatchTime > matchTime) return SetText("Root/e_MVS/e_Time", fmt::format("{}s", showMatchTime));
  // Cleared before the battle is shown, so that later ticks return at the top and the box opens
  // once for a search.
  isStart = false;
  ShowBattle();
  const Ref<Node> box = FindObj("Root/e_MSlider/e_Box");
  StartRoutine(CommonUtils::PlayAnimation(box->template Get<Animator>(), "e_Box_open", "", {}, false));
}

// The start. Its free lives float up and are given with the duel, once however often it is tapped meanwhile; a mode
// that gives them once an activity starts at once the next time.
template <class M>
void DuelMainWindow<M>::OnClickBuyButton1() {
  constexpr float kRiseSeconds = 1, kRise = 150, kFadeAfter = 0.5f, kFadeSeconds = 0.5f;
  auto& record = M::Instance().GolfVSStorange();
  // The three tests cover the stages in turn: the text still floating, the search being shown, and
  // a duel already running.
  if (_starting || isStart || record.IsBattle()) return;
  bool given = false;
  if constexpr (requires { record.IsAddStartEnergy(); })
    given = M::kTraits.rules.remembersStartEnergy && record.IsAddStartEnergy();
  const Ref<Node> energy = FindObj("Root/e_MVS/e_TextPhysical");
  // With the lives already given there is nothing to float, so the search starts without the wait.
  if (given) {
    energy->SetActive(false);
    return StartSearch();
  }
  _starting = true;
  const int seconds = M::Instance().GetStartAddEnergyTime();
  if (M::kLook.bonusShowsDuration) SetText("Root/e_MVS/e_TextPhysical", TimeUtils::GetTimeString(seconds, true));
  energy->SetActive(true);
  const auto group = energy->GetOrAdd<CanvasGroup>();
  group->SetAlpha(1);
  // The resting place is kept so that the text can be put back after its rise; without that, the
  // next one would start 150 higher.
  const Vec3 from = energy->LocalPosition();
  Tweens::LocalMoveY(energy, from.y + kRise, kRiseSeconds);
  // The fade waits 0.5 seconds and lasts 0.5, so it ends together with the rise of 1 second, and
  // the duel starts at that point.
  Tweens::Fade(group, 0, kFadeSeconds).SetDelay(kFadeAfter).OnComplete(Guard(this, [this, energy, from, seconds] {
    _starting = false;
    energy->SetActive(false);
    energy->SetLocalPosition(from);
    StartSearch();
    // The lives follow StartSearch because it may fail to start a duel; then nothing is paid or
    // marked as given. A duration of 0 pays nothing either.
    if (!M::Instance().GolfVSStorange().IsBattle() || seconds <= 0) return;
    UserData::Instance().AddRes(M::kTraits.startEnergy, seconds, UserData::Reason(M::kTraits.reason));
    auto& started = M::Instance().GolfVSStorange();
    if constexpr (requires { started.SetIsAddStartEnergy(true); }) {
      // Marked after the payment, so that the next start finds given true and goes straight to the
      // search.
      if (M::kTraits.rules.remembersStartEnergy) started.SetIsAddStartEnergy(true);
    }
  }));
}

// The duel begins, and its opponent is sought for a few seconds.
template <class M>
void DuelMainWindow<M>::StartSearch() {
  // Where the duel can't begin, Render shows the view the record calls for and no countdown
  // starts. Otherwise the duel runs from here on and the search is mere display: a window closed
  // meanwhile opens on the battle.
  if (!M::Instance().SetBattleState(true)) return Render();
  M::Instance().BIJoinGame();
  FindObj("Root/e_MVS/e_InfoText")->SetActive(false);
  FindObj("Root/e_MVS/e_BuyButton")->SetActive(false);
  if (const Ref<Node> plain = Find("Root/e_MVS/e_StartButton")) plain->SetActive(false);
  FindObj("Root/e_MVS/e_Matching")->SetActive(true);
  FindObj("Root/e_MVS/e_Time")->SetActive(true);
  showMatchTime = M::Instance().GetMatchShowTime();
  SetText("Root/e_MVS/e_Time", fmt::format("{}s", showMatchTime));
  // Draws the count at which the search ends. With a show time of 10 and a match time of 4 the
  // lowest draw is 6, so the search takes at most 4 ticks.
  matchTime = Random::Range(showMatchTime - M::Instance().GetMatchTime(), showMatchTime);
  isStart = true;
  RefreshTime();
}

// One button with three meanings, chosen by the record: confirm a loss, claim a win, or play on in
// a running duel.
template <class M>
void DuelMainWindow<M>::OnClickBuyButton() {
  // While the window closes, a second tap would report the result again.
  if (IsClosing()) return;
  M& duel = M::Instance();
  if (M::Instance().GolfVSStorange().IsCanReceiveAward()) {
    if (!duel.PlayerWins()) {
      duel.BIBattleEnd(false);
      duel.ConfirmLoss();
      // After a confirmed loss the window stays open for the next duel, provided that duels are
      // left and the activity is still on.
      if (!duel.IsMaxCount() && duel.IsActive()) return Render();
      return CloseWithState("GolfVSMain_hide");
    }
    duel.BIBattleEnd(true);
    // The collect window opens through the close's callback, and the reward itself is paid from
    // there.
    return CloseWithState("GolfVSMain_hide",
                          [] { UIManager::Instance().OpenWindow(M::Instance().Path("GolfVSCollect"), true, {}); });
  }
  if (!M::Instance().GolfVSStorange().IsBattle()) return;
  // mayPlay is optional and tested for null, but play is called untested below, so a mode's look
  // has to set it.
  if (M::kLook.mayPlay && !M::kLook.mayPlay()) return;
  CloseWithState("GolfVSMain_hide", [] { M::kLook.play(); });
}

template <class M>
void DuelTipsWindow<M>::OnOpenWindow(const Args&) {
  constexpr float kShownSeconds = 1;
  const int fails = M::Instance().GolfVSStorange().CurFailCount();
  SetText("BG/e_St", DuelWindows::TryText(fails));
  SetText("BG/e_Count", std::to_string(DuelWindows::BallsAtStake(fails)));
  // The close sounds the notice's one click.
  CallAfter(kShownSeconds, Guard(this, [this] {
              // A mode without afterTips hands over an empty action, and the notice just closes.
              CloseWithState("GolfVSTips_hide", M::kLook.afterTips ? Action<>(M::kLook.afterTips) : Action<>{});
            }));
}

template <class M>
void DuelMatchingWindow<M>::PrivateAwake() {
  OnClick("Root/e_CloseButton", [this] {
    // The way on to the score runs through this button, whose close opens the win window.
    CloseWithState("UIGolfVSMatching_hide",
                   [] { UIManager::Instance().OpenWindow(M::Instance().Path("UIGolfVSWin"), true, {}); });
  });
}

template <class M>
void DuelMatchingWindow<M>::OnOpenWindow(const Args&) {
  const int fails = M::Instance().GolfVSStorange().CurFailCount();
  constexpr const char* kWinTexts[] = {"&key.UI_GolfVS_winend_info", "&key.UI_GolfVS_winend_info2",
                                       "&key.UI_GolfVS_winend_info3"};
  SetText("Root/InfoText1", DuelWindows::TryText(fails));
  // There are three texts, so the index is held at 2: 5 fails read the same as 2.
  SetText("Root/InfoText2", Localized(kWinTexts[std::clamp(fails, 0, 2)]));
  // Shows the balls the duel noted for this win, not a figure worked out from the fails.
  SetText("Root/Icon/e_Text", std::to_string(M::Instance().curAddPlayballCount));
}

template <class M>
void DuelWinWindow<M>::OnOpenWindow(const Args&) {
  const auto& record = M::Instance().GolfVSStorange();
  FindObj("Root/VS/Red/e_Hero")
      ->template Get<Image>()
      ->SetSprite(DuelWindows::Portrait(M::kTraits.portraitAtlas, record.PlayerIconId()));
  FindObj("Root/VS/Blue/e_Hero")
      ->template Get<Image>()
      ->SetSprite(DuelWindows::Portrait(M::kTraits.portraitAtlas, record.RobotIconId()));
  for (const char* hidden : {"Root/VS/Red/e_K", "Root/VS/Blue/e_K", "Root/ball", "Root/ball3", "Root/ball10"})
    FindObj(hidden)->SetActive(false);
  SetText("Root/VS/Blue/e_Name", M::Instance().GetRobotName());
  // The record already holds the new balls, so they are taken off to show the old score first.
  // With 13 now and 10 just won, the label starts at 3; against a robot on 5 the slider moves from
  // 0 to 1.
  const int before = record.PlayerBallCount() - M::Instance().curAddPlayballCount;
  SetText("Root/VS/e_Slider/e_RSliderTxt", std::to_string(record.RobotBallCount()));
  SetText("Root/VS/e_Slider/e_LSliderTxt", std::to_string(before));
  FindObj("Root/VS/e_Slider")
      ->template Get<Slider>()
      ->SetNormalizedValue(DuelWindows::Balance(before, record.RobotBallCount()));
  StartRoutine(Animate());
  // This timer runs beside Animate and doesn't wait for it. Of the 3.5 seconds the slide needs
  // 0.5, which leaves 3 for the ball's animation.
  CallAfter(kShownSeconds, Guard(this, [this] {
              AudioManager::Instance().PlaySound("sfx_button_m");
              CloseWindowWithinUIMgr(true, [] { M::kTraits.normalVictory(); });
            }));
}

template <class M>
Routine DuelWinWindow<M>::Animate() {
  constexpr float kSlideSeconds = 0.5f;
  const int balls = M::Instance().curAddPlayballCount;
  // The suffix picks both the node and the animation: 10 balls use "10", 3 use "3" and 1 uses the
  // bare name. Another count has neither, so the routine ends.
  const std::string suffix = balls == 10 ? "10" : balls == 3 ? "3" : balls == 1 ? "" : "-";
  if (suffix == "-") co_return;
  const Ref<Node> group = FindObj("Root/ball" + suffix);
  group->SetActive(true);
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "UIGolfVSWin_ball" + suffix, "", {}, false);
  group->SetActive(false);
  const auto& record = M::Instance().GolfVSStorange();
  const auto slider = FindObj("Root/VS/e_Slider")->template Get<Slider>();
  const float to = DuelWindows::Balance(record.PlayerBallCount(), record.RobotBallCount());
  // Starts where the slider stands and ends at the balance of the new scores. The number changes
  // once the slide is done, and the null test covers a slider that went away meanwhile.
  Tweens::Float(slider->NormalizedValue(), to, kSlideSeconds,
                Guard(this,
                      [slider](float value) {
                        if (slider) slider->SetNormalizedValue(value);
                      }))
      .OnComplete(Guard(this, [this] {
        SetText("Root/VS/e_Slider/e_LSliderTxt", std::to_string(M::Instance().GolfVSStorange().PlayerBallCount()));
      }));
}

template <class M>
const CollectLook& DuelCollectWindow<M>::Look() const {
  // A duel has one winner, who is shown the first place's box: its lid "golf_box1", base "golf_box8" and shadow
  // "golf_box9".
  static const std::string item = M::Instance().Path("GolfVSCollectItem");
  // Both statics are built on the first call, one pair per mode, so the returned reference stays
  // valid and the path is not put together again.
  static const CollectLook look{.itemLayout = item,
                                .atlas = M::kTraits.collectAtlas,
                                .chests = {.name = "golf_box{}", .firstLid = 1},
                                .shadow = "Root/Box/e_di/e_guan",
                                .lid = "Root/Box/e_di/e_kai",
                                .collectButton = "Root/e_CollectBtn/e_Btn",
                                .hideState = "disappear"};
  return look;
}

template <class M>
std::optional<ResList> DuelCollectWindow<M>::Rewards() const {
  // The same reward that the main window's tip lists during the duel.
  return M::Instance().GetCurReward();
}

template <class M>
void DuelCollectWindow<M>::Claim() {
  M::Instance().PlayReceiveAwardsAnim();
}

template <class M>
void DuelHelpWindow<M>::PrivateAwake() {
  OnClick("Root/e_ButtonClose", [this] { CloseWithState("disappear"); });
}

template <class M>
Ref<Component> DuelInlet<M>::CreateHomeUI(Node* parent) {
  // Whether the duel is active is passed along at creation; later changes come through UpdateUI
  // and OnSecond.
  return Create<DuelInlet<M>>(parent, M::Instance().Path("GolfVSInlet"), M::Instance().IsActive());
}

template <class M>
void DuelInlet<M>::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::GolfVS;
}

// Off once every duel is used and nothing waits; else while the duel is active.
template <class M>
bool DuelInlet<M>::IsShown() const {
  const auto& record = M::Instance().GolfVSStorange();
  // IsMaxCount alone isn't enough to hide the entry: the last duel may still be running or its
  // result unclaimed, and the entry is the player's way back to it.
  if (M::Instance().IsMaxCount() && !record.IsBattle() && !record.IsCanReceiveAward()) return false;
  return M::Instance().IsActive();
}

template <class M>
void DuelInlet<M>::ShowResult() {
  // Swaps the clock for a label, which reads claim after a win and confirm after a loss. OnSecond
  // swaps them back once no result waits.
  Child("TimeGroup")->SetActive(false);
  Child("TimeGroupcleam")->SetActive(true);
  Lobby::SetText(OwnNode(), "TimeGroupcleam/e_Text",
                 Localized(M::Instance().PlayerWins() ? "&key.UI_button_claim" : "&key.UI_button_confirm"));
}

template <class M>
void DuelInlet<M>::UpdateUI() {
  SetActive(IsShown());
  // Stopped before the visibility is looked at, so a hidden entry is left without a tick and a
  // shown one starts afresh.
  StopTicking();
  if (!OwnNode().ActiveSelf()) return;
  StartTicking();
}

template <class M>
bool DuelInlet<M>::OnSecond() {
  // Visibility is checked anew on each tick, so the entry goes away by itself when the activity
  // ends.
  SetActive(IsShown());
  if (!OwnNode().ActiveSelf()) return false;
  M& duel = M::Instance();
  if (M::Instance().GolfVSStorange().IsCanReceiveAward()) {
    ShowResult();
    return true;
  }
  Child("TimeGroup")->SetActive(true);
  Child("TimeGroupcleam")->SetActive(false);
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", CommonUtils::FormatLongToTimeStr(duel.GetActivityLeftTime()));
  if (!M::Instance().GolfVSStorange().IsBattle()) return true;
  // The robot shoots only while the entrance ticks, and a duel ends only in the lobby.
  if (duel.CheckIsCanAddRobot()) duel.AddRobotBall();
  // Comes after the robot's shot, so one due on this same tick still counts in the result. Away
  // from home the duel stays open and its clock is shown instead.
  if (SceneFsm::Instance().IsInHome() && duel.CheckIsCanReceiveAward()) {
    ShowResult();
    return true;
  }
  // Replaces the activity's time written above, as a running duel shows its own clock in the same
  // label.
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", duel.GetBattleTime());
  return true;
}

template <class M>
void DuelInlet<M>::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  // The entry may still be on screen when the activity has just ended, so a tap then opens
  // nothing.
  if (!M::Instance().IsActive()) return;
  StartRoutine(Click());
}

template <class M>
Routine DuelInlet<M>::Click() {
  // The window opens after the click animation has played out.
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "GolfVSInlet_click", "GolfVSInlet", {}, false);
  M::Instance().BIOnClicIcon();
  UIManager::Instance().OpenWindow(M::Instance().Path("GolfVSMain"), false, {});
}

}  // namespace velmora
