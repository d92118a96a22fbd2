#include "liveops/golfvs/golf_windows.h"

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
#include "framework/utils/common_animation.h"
#include "framework/utils/common_time.h"
#include "game/tile/props/m3_game_helper.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/contests/contest_look.h"
#include "liveops/golfvs/golf_manager.h"
#include "storage/records/activities/contest_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Golf = ActivityGolfVSManager;

Golf& Duel() { return Golf::Instance(); }
StorageGolfVSActivity& Record() { return Duel().GolfVSStorange(); }
std::string Localized(std::string_view key) { return LocalizationManager::Instance().GetLocalizedString(key); }
SpritePtr Portrait(int id) { return Contests::Sprite(Golf::PortraitAtlas, std::to_string(id)); }
Game::EventDispatcher& GlobalEvents() { return Game::EventManager::Instance().GlobalDispatcher(); }

// 0.5 on equal scores, 0 while the robot leads and 1 while the player does.
float Balance(int player, int robot) { return player == robot ? 0.5f : player > robot ? 1.f : 0.f; }

// The try of a duel level: its text, and the balls that a win scores.
std::string TryText(int fails) {
  if (fails == 0) return Localized("&key.UI_Dart_level_Tip1");
  if (fails == 1) return Localized("&key.UI_GolfVS_secondtry");
  if (fails == 2) return Localized("&key.UI_GolfVS_thirdtry");
  return LocalizationManager::FormatCSharp(Localized("&key.UI_GolfVS_ntry"), {std::to_string(fails + 1)});
}
int BallsAtStake(int fails) { return fails == 0 ? 10 : fails == 1 ? 3 : 1; }

void FillRewards(const Node& firstRow, const Node& secondRow, std::string_view itemLayout, std::string_view textPath,
                 const std::optional<ResList>& rewards) {
  for (const Node* row : {&firstRow, &secondRow})
    for (const Ref<Node>& child : row->Children()) child->Destroy();
  const auto item = ResourcesManager::Instance().LoadResource<Layout>(itemLayout);
  if (!rewards || !item) return;
  constexpr size_t kInFirstRow = 3;
  for (size_t i = 0; i < rewards->size(); ++i) {
    const Ref<Node> copy = item->Instantiate(const_cast<Node*>(i < kInFirstRow ? &firstRow : &secondRow));
    copy->Child<Image>("e_Icon")->SetSprite((*rewards)[i].GetIconSprite());
    Lobby::SetText(*copy, textPath, "x" + (*rewards)[i].GetNumStr());
  }
}

}  // namespace

void GolfVSMainController::PrivateAwake() {
  _girl = FindObj("Root/e_Gril/e_SkeletonGraphicGirl")->Get<Figure>();
  _boy = FindObj("Root/e_Boy/e_SkeletonGraphicBoy")->Get<Figure>();
  _two = FindObj("Root/e_Two/e_SkeletonGraphicTwo")->Get<Figure>();
  FindObj("Root/e_TitleBG_Off")->SetActive(false);
  FindObj("Root/e_MSlider")->SetActive(false);
  FindObj("Root/e_MVS/e_Matching")->SetActive(false);
  FindObj("Root/e_MVS/e_Time")->SetActive(false);
  OnClick("Root/e_CloseButton", [this] { CloseWithState("GolfVSMain_hide"); });
  OnClick("Root/e_InfoButton", [](Ref<Node>) { UIManager::Instance().OpenWindow(Golf::UIHelp); });
  OnClick("Root/e_MSlider/e_Box", [this] { FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(true); });
  OnClick("Root/e_MSlider/e_BuyButton", [this] { OnClick_BuyButton(); });
  OnClick("Root/e_MVS/e_BuyButton", [this] { OnClick_BuyButton_1_(); });
}

void GolfVSMainController::OnOpenWindow(const Args&) {
  if (Record().PlayerIconId() < 1) Duel().SetPlayerIcon();
  ShowPortrait("Root/e_MSlider/VS/Red/e_Hero", Record().PlayerIconId());
  ShowPortrait("Root/e_MVS/Red/e_Hero", Record().PlayerIconId());
  RefreshTime();
  Render();
  FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(false);
  GlobalEvents().AddEvent(Golf::kBattleEnd, Bind(this, &GolfVSMainController::OnBattleEnd));
}

void GolfVSMainController::OnCloseWindow(bool) {
  GlobalEvents().RemoveEvent(Golf::kBattleEnd, Bind(this, &GolfVSMainController::OnBattleEnd));
}

void GolfVSMainController::ShowPortrait(std::string_view path, int portraitId) {
  if (const auto image = FindObj(path)->Get<Image>()) image->SetSprite(Portrait(portraitId));
}

void GolfVSMainController::Render() {
  FindObj("Root/TimeGroup")->SetActive(true);
  FindObj("Root/e_MVS/e_TextPhysical")->SetActive(false);
  if (Record().IsBattle()) return ShowBattle();
  if (Record().IsCanReceiveAward()) return ShowResult();
  ShowStart();
}

void GolfVSMainController::ShowFigures(bool pair, std::string_view animation) {
  FindObj("Root/e_Gril")->SetActive(!pair);
  FindObj("Root/e_Boy")->SetActive(!pair);
  FindObj("Root/e_Two")->SetActive(pair);
  for (const Ref<Figure>& figure : pair ? std::vector{_two} : std::vector{_girl, _boy}) {
    if (figure) figure->Play(animation, true);
  }
}

void GolfVSMainController::ShowStart() {
  FindObj("Root/e_MVS")->SetActive(true);
  FindObj("Root/e_MVS/e_InfoText")->SetActive(true);
  FindObj("Root/e_MVS/e_BuyButton")->SetActive(true);
  FindObj("Root/e_MVS/e_Matching")->SetActive(false);
  FindObj("Root/e_MVS/e_Time")->SetActive(false);
  FindObj("Root/e_MSlider")->SetActive(false);
  FindObj("Root/e_TitleBG_On")->SetActive(true);
  FindObj("Root/e_TitleBG_Off")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Red/e_K")->SetActive(false);
  FindObj("Root/e_MSlider/VS/Blue/e_K")->SetActive(false);
  ShowFigures(false, "idle2");
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_tittle"));
}

void GolfVSMainController::ShowScores() {
  const StorageGolfVSActivity& record = Record();
  SetText("Root/e_MSlider/VS/e_Slider/e_LSliderTxt", std::to_string(record.PlayerBallCount()));
  SetText("Root/e_MSlider/VS/e_Slider/e_RSliderTxt", std::to_string(record.RobotBallCount()));
  FindObj("Root/e_MSlider/VS/e_Slider")
      ->Get<Slider>()
      ->SetNormalizedValue(Balance(record.PlayerBallCount(), record.RobotBallCount()));
}

void GolfVSMainController::FillRewardTip() {
  const Ref<Node> form = FindObj("Root/e_MSlider/e_GolfVSMainForm/Root/e_ButtonForm");
  FillRewards(*form->Child("GameObject/e_par1"), *form->Child("GameObject/e_par2"), Golf::UIFormItem, "e_Text",
              Duel().GetCurReward());
}

void GolfVSMainController::ShowBattle() {
  FillRewardTip();
  SetText("Root/e_MSlider/VS/Blue/e_Name", Duel().GetRobotName());
  ShowPortrait("Root/e_MSlider/VS/Blue/e_Hero", Record().RobotIconId());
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
  ShowFigures(false, "idle");
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_tittle"));
  SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_play"));
  SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_vs_info"));
}

void GolfVSMainController::ShowResult() {
  ShowBattle();
  FindObj("Root/TimeGroup")->SetActive(false);
  if (!Duel().PlayerWins()) {
    ShowFigures(true, "nanshengnvbai");
    FindObj("Root/e_MSlider/VS/Blue/e_K")->SetActive(true);
    FindObj("Root/e_TitleBG_Off")->SetActive(true);
    FindObj("Root/e_TitleBG_On")->SetActive(false);
    SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_confirm"));
    SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_fail_info"));
    return;
  }
  FindObj("Root/e_MSlider/VS/Red/e_K")->SetActive(true);
  ShowFigures(false, "idle3");
  SetText("Root/e_TitleBG_On/TitleText", Localized("&key.UI_GolfVS_win_tittle"));
  SetText("Root/e_MSlider/e_BuyButton/Text", Localized("&key.UI_button_claim"));
  SetText("Root/e_MSlider/e_InfoText", Localized("&key.UI_GolfVS_win_info"));
}

void GolfVSMainController::RefreshTime() {
  const Golf& duel = Duel();
  SetText("Root/TimeGroup/e_TimerText",
          Record().IsBattle() ? duel.GetBattleTime() : CommonUtils::FormatLongToTimeStr(duel.GetActivityLeftTime()));
}

void GolfVSMainController::Update() {
  if (Input::MouseWentDown()) FindObj("Root/e_MSlider/e_GolfVSMainForm")->SetActive(false);
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  updaRate = 1;
  RefreshTime();
  SearchStep();
}

void GolfVSMainController::SearchStep() {
  if (!isStart) return;
  --showMatchTime;
  if (showMatchTime > matchTime) return SetText("Root/e_MVS/e_Time", fmt::format("{}s", showMatchTime));
  isStart = false;
  ShowBattle();
  const Ref<Node> box = FindObj("Root/e_MSlider/e_Box");
  StartRoutine(CommonUtils::PlayAnimation(box->Get<Animator>(), "e_Box_open", "", {}, false));
}

// The start: the free hour of unlimited energy floats up and is given with the duel, once, however often it is
// tapped meanwhile.
void GolfVSMainController::OnClick_BuyButton_1_() {
  constexpr float kRiseSeconds = 1, kRise = 150, kFadeAfter = 0.5f, kFadeSeconds = 0.5f;
  if (_starting || isStart || Record().IsBattle()) return;
  _starting = true;
  const Ref<Node> energy = FindObj("Root/e_MVS/e_TextPhysical");
  energy->SetActive(true);
  const auto group = energy->GetOrAdd<CanvasGroup>();
  group->SetAlpha(1);
  const Vec3 from = energy->LocalPosition();
  Tweens::LocalMoveY(energy, from.y + kRise, kRiseSeconds);
  Tweens::Fade(group, 0, kFadeSeconds).SetDelay(kFadeAfter).OnComplete(Guard(this, [this, energy, from] {
    _starting = false;
    energy->SetActive(false);
    energy->SetLocalPosition(from);
    if (!Duel().SetBattleState(true)) return Render();
    UserData::Instance().AddRes(ResourceId::Infinity_Energy, Golf::kStartEnergySeconds,
                                UserData::Reason(ItemChangeReason::Golfvs));
    Duel().BIJoinGame();
    FindObj("Root/e_MVS/e_InfoText")->SetActive(false);
    FindObj("Root/e_MVS/e_BuyButton")->SetActive(false);
    FindObj("Root/e_MVS/e_Matching")->SetActive(true);
    FindObj("Root/e_MVS/e_Time")->SetActive(true);
    showMatchTime = Duel().GetMatchShowTime();
    SetText("Root/e_MVS/e_Time", fmt::format("{}s", showMatchTime));
    matchTime = Random::Range(showMatchTime - Duel().GetMatchTime(), showMatchTime);
    isStart = true;
    RefreshTime();
  }));
}

void GolfVSMainController::OnClick_BuyButton() {
  if (IsClosing()) return;
  Golf& duel = Duel();
  if (Record().IsCanReceiveAward()) {
    if (!duel.PlayerWins()) {
      duel.BIBattleEnd(false);
      duel.ConfirmLoss();
      if (!duel.IsMaxCount() && duel.IsActive()) return Render();
      return CloseWithState("GolfVSMain_hide");
    }
    duel.BIBattleEnd(true);
    return CloseWithState("GolfVSMain_hide", [] { UIManager::Instance().OpenWindow(Golf::UICollect, true, {}); });
  }
  if (!Record().IsBattle()) return;
  CloseWithState("GolfVSMain_hide", [] {
    if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  });
}

void GolfVSTipsController::OnOpenWindow(const Args&) {
  constexpr float kShownSeconds = 1;
  const int fails = Record().CurFailCount();
  SetText("BG/e_St", TryText(fails));
  SetText("BG/e_Count", std::to_string(BallsAtStake(fails)));
  CallAfter(kShownSeconds, Guard(this, [this] { CloseWithState("GolfVSTips_hide"); }));
}

void UIGolfVSMatchingController::PrivateAwake() {
  OnClick("Root/e_CloseButton", [this] {
    CloseWithState("UIGolfVSMatching_hide", [] { UIManager::Instance().OpenWindow(Golf::UIWin, true, {}); });
  });
}

void UIGolfVSMatchingController::OnOpenWindow(const Args&) {
  const int fails = Record().CurFailCount();
  constexpr const char* kWinTexts[] = {"&key.UI_GolfVS_winend_info", "&key.UI_GolfVS_winend_info2",
                                       "&key.UI_GolfVS_winend_info3"};
  SetText("Root/InfoText1", TryText(fails));
  SetText("Root/InfoText2", Localized(kWinTexts[std::clamp(fails, 0, 2)]));
  SetText("Root/Icon/e_Text", std::to_string(Duel().curAddPlayballCount));
}

void UIGolfVSWinController::OnOpenWindow(const Args&) {
  const StorageGolfVSActivity& record = Record();
  FindObj("Root/VS/Red/e_Hero")->Get<Image>()->SetSprite(Portrait(record.PlayerIconId()));
  FindObj("Root/VS/Blue/e_Hero")->Get<Image>()->SetSprite(Portrait(record.RobotIconId()));
  for (const char* hidden : {"Root/VS/Red/e_K", "Root/VS/Blue/e_K", "Root/ball", "Root/ball3", "Root/ball10"})
    FindObj(hidden)->SetActive(false);
  SetText("Root/VS/Blue/e_Name", Duel().GetRobotName());
  const int before = record.PlayerBallCount() - Duel().curAddPlayballCount;
  SetText("Root/VS/e_Slider/e_RSliderTxt", std::to_string(record.RobotBallCount()));
  SetText("Root/VS/e_Slider/e_LSliderTxt", std::to_string(before));
  FindObj("Root/VS/e_Slider")->Get<Slider>()->SetNormalizedValue(Balance(before, record.RobotBallCount()));
  StartRoutine(Animate());
  CallAfter(kShownSeconds, Guard(this, [this] {
              AudioManager::Instance().PlaySound("sfx_button_m");
              CloseWindowWithinUIMgr(true, [] {
                Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY);
              });
            }));
}

Routine UIGolfVSWinController::Animate() {
  constexpr float kSlideSeconds = 0.5f;
  const int balls = Duel().curAddPlayballCount;
  const std::string suffix = balls == 10 ? "10" : balls == 3 ? "3" : balls == 1 ? "" : "-";
  if (suffix == "-") co_return;
  const Ref<Node> group = FindObj("Root/ball" + suffix);
  group->SetActive(true);
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "UIGolfVSWin_ball" + suffix, "", {}, false);
  group->SetActive(false);
  const StorageGolfVSActivity& record = Record();
  const auto slider = FindObj("Root/VS/e_Slider")->Get<Slider>();
  const float to = Balance(record.PlayerBallCount(), record.RobotBallCount());
  Tweens::Float(slider->NormalizedValue(), to, kSlideSeconds,
                Guard(this,
                      [slider](float value) {
                        if (slider) slider->SetNormalizedValue(value);
                      }))
      .OnComplete(Guard(
          this, [this] { SetText("Root/VS/e_Slider/e_LSliderTxt", std::to_string(Record().PlayerBallCount())); }));
}

const CollectLook& GolfVSCollectController::Look() const {
  // A duel has one winner, who is shown the first place's box: its lid "golf_box1", base "golf_box8" and shadow
  // "golf_box9".
  static const CollectLook look{.itemLayout = Golf::UICollectItem,
                                .atlas = "golfvs",
                                .chests = {.name = "golf_box{}", .firstLid = 1},
                                .shadow = "Root/Box/e_di/e_guan",
                                .lid = "Root/Box/e_di/e_kai",
                                .collectButton = "Root/e_CollectBtn/e_Btn",
                                .hideState = "disappear"};
  return look;
}

std::optional<ResList> GolfVSCollectController::Rewards() const { return Duel().GetCurReward(); }

void GolfVSCollectController::Claim() { Duel().PlayReceiveAwardsAnim(); }

void UIGolfVSHelpController::PrivateAwake() {
  OnClick("Root/e_ButtonClose", [this] { CloseWithState("disappear"); });
}

Ref<Component> GolfVSInletController::CreateHomeUI(Node* parent) {
  return Create<GolfVSInletController>(parent, Golf::UIInlet, Duel().IsActive());
}

void GolfVSInletController::Awake() {
  ContestEntrance::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::GolfVS;
}

// Off once every duel is used and nothing waits; else while the duel is active.
bool GolfVSInletController::IsShown() const {
  const StorageGolfVSActivity& record = Record();
  if (Duel().IsMaxCount() && !record.IsBattle() && !record.IsCanReceiveAward()) return false;
  return Duel().IsActive();
}

void GolfVSInletController::ShowResult() {
  Child("TimeGroup")->SetActive(false);
  Child("TimeGroupcleam")->SetActive(true);
  Lobby::SetText(OwnNode(), "TimeGroupcleam/e_Text",
                 Localized(Duel().PlayerWins() ? "&key.UI_button_claim" : "&key.UI_button_confirm"));
}

void GolfVSInletController::UpdateUI() {
  SetActive(IsShown());
  StopTicking();
  if (!OwnNode().ActiveSelf()) return;
  StartTicking();
}

bool GolfVSInletController::OnSecond() {
  SetActive(IsShown());
  if (!OwnNode().ActiveSelf()) return false;
  Golf& duel = Duel();
  if (Record().IsCanReceiveAward()) {
    ShowResult();
    return true;
  }
  Child("TimeGroup")->SetActive(true);
  Child("TimeGroupcleam")->SetActive(false);
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", CommonUtils::FormatLongToTimeStr(duel.GetActivityLeftTime()));
  if (!Record().IsBattle()) return true;
  // The robot shoots only while the entrance ticks, and a duel ends only in the lobby.
  if (duel.CheckIsCanAddRobot()) duel.AddRobotBall();
  if (SceneFsm::Instance().IsInHome() && duel.CheckIsCanReceiveAward()) {
    ShowResult();
    return true;
  }
  Lobby::SetText(OwnNode(), "TimeGroup/e_TextTime", duel.GetBattleTime());
  return true;
}

void GolfVSInletController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  if (!Duel().IsActive()) return;
  StartRoutine(Click());
}

Routine GolfVSInletController::Click() {
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "GolfVSInlet_click", "GolfVSInlet", {}, false);
  Duel().BIOnClicIcon();
  UIManager::Instance().OpenWindow(Golf::UIMain, false, {});
}

void RegisterGolfVSWindows() {
  RegisterComponents<GolfVSMainController, GolfVSTipsController, UIGolfVSMatchingController, UIGolfVSWinController,
                     GolfVSCollectController, UIGolfVSHelpController, GolfVSInletController>();
}

}  // namespace velmora
