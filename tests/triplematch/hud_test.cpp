#include <gtest/gtest.h>

#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/boosts/match_boost_system.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/level/collect_item_view.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "triplematch/level_fixture.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using TMatchHud = TMatchLevelTest;

TEST_F(TMatchHud, TheClockRunsOutOnceToZeroAndHoldsWhileAPauseKeyIsHeld) {
  Enter(2);
  Count(TMatchEvents::kTimeout);
  EXPECT_TRUE(_hud->TimeEnabled());

  // A key held twice runs again only after two releases.
  Send(std::make_shared<MatchGameTimePauseEvent>("Guide", true));
  Send(std::make_shared<MatchGameTimePauseEvent>("Guide", true));
  const float held = Left();
  StepSeconds(1);
  EXPECT_EQ(Left(), held);
  Send(std::make_shared<MatchGameTimePauseEvent>("Guide", false));
  StepSeconds(1);
  EXPECT_EQ(Left(), held);
  Send(std::make_shared<MatchGameTimePauseEvent>("Guide", false));
  // A release with no hold leaves no key behind.
  Send(std::make_shared<MatchGameTimePauseEvent>("Other", false));
  EXPECT_FALSE(_hud->IsPaused());
  StepSeconds(1);
  EXPECT_LT(Left(), held);

  Left() = 0.01f;
  StepSeconds(0.5);
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(TimeText(), "00:00");
  EXPECT_EQ(Count(TMatchEvents::kTimeout), 1);
  EXPECT_FALSE(_hud->TimeEnabled());
  StepSeconds(1);
  EXPECT_EQ(Count(TMatchEvents::kTimeout), 1);
}

// A revive window drops the bar of tickets and cash in over the top of the screen: the title and the countdown give
// way to it while it shows, and come back once the window has gone.
TEST_F(TMatchHud, TheTitleAndCountdownGiveWayToTheBarThatARevivePutsUp) {
  Enter(2);
  const Ref<Node> top = _hud->OwnNode().Child("Root/TOPGroup");
  EXPECT_EQ(ShownAlphaOf(*top), 1);
  IFRcTimeOutController::Open([](bool) {});
  StepSeconds(0.5);
  EXPECT_EQ(ShownAlphaOf(*top), 0);
  UIManagerForRcOnly::Instance().CloseWindow<IFRcTimeOutController>();
  StepSeconds(0.5);
  EXPECT_EQ(ShownAlphaOf(*top), 1);
}

// A window resized mid-level from a phone's shape to one lying on its side lays the box out again: its side walls stand
// by the new screen's edges, as in a level begun at that shape, and not in the middle column the phone's shape gave
// them.
TEST_F(TMatchHud, AWindowResizedMidLevelSpreadsTheBoxToTheScreensEdges) {
  Enter(2);
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  ASSERT_TRUE(env.tMatchCamera && env.sceneInstant);
  const auto shareOfWidth = [&](const char* wall) {
    return env.tMatchCamera->WorldToScreenPoint(env.sceneInstant->Child(wall)->Position()).x / Screen::Size().x;
  };
  const float left = shareOfWidth("AirWalls/Left"), right = shareOfWidth("AirWalls/Right");
  Screen::SetSize(1280, 720);
  StepSeconds(0.5);
  EXPECT_NEAR(shareOfWidth("AirWalls/Left"), left, 0.05);
  EXPECT_NEAR(shareOfWidth("AirWalls/Right"), right, 0.05);
  // And back at the phone's shape, where they stood before.
  Screen::SetSize(768, 1366);
  StepSeconds(1.5);
  EXPECT_NEAR(shareOfWidth("AirWalls/Left"), left, 0.01);
  EXPECT_NEAR(shareOfWidth("AirWalls/Right"), right, 0.01);
}

// The tag that warns of a nearly full bar stands over the bar wherever a resize mid-level has moved it.
TEST_F(TMatchHud, TheLowSpaceTagStandsOverTheBarAfterAResize) {
  Enter(2);
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const auto offBar = [&] {
    const Vec3 bar = env.tMatchCamera->WorldToScreenPoint(env.CollectorTopPos);
    // In the interface's units, in which the tag's own parts are set out.
    return (ScreenRectOf(*_hud->OwnNode().Child("Root/TagGroup")).Center() - Vec2(bar)) /
           UIRoot::Instance().GetScreenCanvasScale();
  };
  const Vec2 before = offBar();
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{768, 1366}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::SetSize(width, height);
    StepSeconds(0.5);
    EXPECT_NEAR(offBar().x, before.x, 2);
    EXPECT_NEAR(offBar().y, before.y, 2);
  }
}

// A window resized mid-level moves the bar with the box: what it holds sits in its slots there, not where they were.
TEST_F(TMatchHud, WhatTheBarHoldsSitsInItsSlotsAfterAResize) {
  Screen::SetSize(1280, 720);
  Enter(2);
  RcItemPtr taken;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (!TMatchPlayer::TapPoint(item)) continue;
    taken = item;
    break;
  }
  ASSERT_TRUE(taken);
  TMatchPlayer::Tap(*TMatchPlayer::TapPoint(taken), [] { Step(); });
  ASSERT_TRUE(StepUntil([&] { return taken->OperState == RcBaseItem::OperStateType::Collector; }, 2));
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const Vec3 before = env.CollectorPos[0];
  Screen::SetSize(540, 960);
  StepSeconds(1.5);
  const Vec3 slot = env.CollectorPos[RcCoSystem::Instance().GetItemIndex(taken.get())];
  ASSERT_GT(Distance(slot, before), 0.05f) << "the bar has moved";
  // It bobs a fifth of a unit below its slot.
  EXPECT_LT(Distance(taken->obj()->Position(), slot), 0.25f);
  Screen::Reset();
}

// The level's bars keep clear of the banner along the screen's foot at every shape the window is resized to, as at the
// shape the level began at: the banner's height in the interface's units goes with the shape.
TEST_F(TMatchHud, TheBarsKeepClearOfTheBannerAtEveryShapeTheWindowIsResizedTo) {
  Enter(2);
  const auto expectClear = [&](const char* shape) {
    SCOPED_TRACE(shape);
    const float banner = RcModel::Instance().GetAdaptiveBannerHeight() * UIRoot::Instance().GetScreenCanvasScale().y;
    ASSERT_GT(banner, 0) << "a level with a banner below it";
    EXPECT_NEAR(ScreenRectOf(*_hud->OwnNode().Child("Root")).y, banner, 1);
  };
  expectClear("begun at the phone's shape");
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366}}) {
    Screen::SetSize(width, height);
    StepSeconds(0.5);
    expectClear(fmt::format("{}x{}", width, height).c_str());
  }
}

TEST_F(TMatchHud, AddedTimeCountsUpOverTwoSecondsWhileTheClockRunsAgain) {
  Enter(2);
  Left() = 0.01f;
  StepSeconds(0.2);
  ASSERT_FALSE(_hud->TimeEnabled());
  // The revive offer holds the clock while it is open; the clock it gives comes after it has closed.
  tripleMatchScreens->CloseReviveWindows();
  Settle();
  tripleMatchScreens->AddTime(60);
  EXPECT_TRUE(_hud->TimeEnabled());
  StepSeconds(1);
  // Half way up the tween, while the clock already runs under it.
  const int shown = std::stoi(TimeText().substr(3)) + 60 * std::stoi(TimeText().substr(0, 2));
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 50);
  EXPECT_LT(Left(), 60);
  StepSeconds(1.2);
  // The tween has ended on 01:00, and the clock shows what is left.
  EXPECT_EQ(TimeText(), "00:57");

  // Two in a row: the first jumps to its end, the second runs from there.
  const float before = Left();
  tripleMatchScreens->AddTime(10);
  tripleMatchScreens->AddTime(10);
  StepSeconds(2.2);
  EXPECT_NEAR(Left(), before + 20 - 2.2, 0.1);
  EXPECT_EQ(TimeText(), fmt::format("01:{:02}", static_cast<int>(Left()) - 60));
}

TEST_F(TMatchHud, TargetsCountDownAndTheLastOneGoneWinsTheLevel) {
  Enter(2);
  const auto& layout = *_enter.LayoutRcCfg;
  ASSERT_FALSE(layout.TargetItemId.empty());
  ASSERT_EQ(_hud->Tasks.size(), layout.TargetItemId.size());
  // The cells stand side by side, each in its slot.
  StepSeconds(0.6);
  for (size_t i = 0; i < _hud->Tasks.size(); ++i) {
    const float w = _hud->Tasks[i].Obj->GetRect()->Width();
    EXPECT_NEAR(_hud->Tasks[i].Obj->LocalPosition().x, w * i + w / 2, 0.5f) << i;
  }
  Count(TMatchEvents::kTargetFinish);
  const int first = layout.TargetItemId[0];
  const int cnt = layout.TargetItemCnt[0];

  Send(std::make_shared<MatchTripleEvent>(first, -1));
  EXPECT_EQ(_hud->Tasks[0].Cnt, cnt - 1);
  EXPECT_EQ(_hud->Tasks[0].Obj->Child<Text>("Text")->GetText(), std::to_string(cnt - 1));
  // The broom gives one back; an item that is no target changes nothing.
  Send(std::make_shared<MatchTripleEvent>(first, +1));
  Send(std::make_shared<MatchTripleEvent>(-5, -1));
  EXPECT_EQ(_hud->Tasks[0].Cnt, cnt);
  EXPECT_EQ(tripleMatchScreens->HudTargets().front(), std::make_pair(first, cnt));

  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    for (int n = 0; n < layout.TargetItemCnt[i]; ++n)
      Send(std::make_shared<MatchTripleEvent>(layout.TargetItemId[i], -1));
  }
  EXPECT_TRUE(_hud->Tasks.empty());
  // A met target stays met.
  Send(std::make_shared<MatchTripleEvent>(first, +1));
  EXPECT_TRUE(_hud->Tasks.empty());
  EXPECT_EQ(Count(TMatchEvents::kTargetFinish), 0);
  StepSeconds(0.6);
  EXPECT_EQ(Count(TMatchEvents::kTargetFinish), 1);
  EXPECT_TRUE(RcSystem::LevelCtl->LevelData().isSettlement);
}

// How much of the low-space tag shows through its mask: the height of its background within the tag's own rectangle.
float TagShownHeight(const IFRcMainController& hud) {
  const Ref<Node> tag = hud.OwnNode().Child("Root/TagGroup");
  const Ref<Node> bg = tag->Child("BG");
  const Rect mask = tag->GetRect()->LocalRect();
  const Rect pill = bg->GetRect()->LocalRect();
  const float bottom = bg->LocalPosition().y + pill.YMin(), top = bg->LocalPosition().y + pill.YMax();
  return std::max(0.f, std::min(top, mask.YMax()) - std::max(bottom, mask.YMin()));
}

// The tag shows nothing from the HUD's opening, while the level is still being made, until the bar is almost full.
TEST_F(TMatchHud, TheLowSpaceTagShowsOnlyWhileTheBarIsAlmostFull) {
  tripleMatchScreens->OpenLevelHud();
  Step(2);
  const Ref<IFRcMainController> hud = IFRcMainController::Opened();
  ASSERT_TRUE(hud);
  EXPECT_LT(TagShownHeight(*hud), 1) << "before the game starts";
  EnterLevel(2);
  ASSERT_FALSE(HasFatalFailure());
  Step(2);
  EXPECT_LT(TagShownHeight(*hud), 1) << "at the game's start";
  const float whole = hud->OwnNode().Child("Root/TagGroup")->GetRect()->LocalRect().height;
  for (const auto [filled, shown] : {std::pair{5, false}, {6, true}, {7, true}, {5, false}, {0, false}}) {
    Send(std::make_shared<MatchCollectorItemChange>(filled));
    StepSeconds(IFRcMainController::kTagSeconds + 0.1);
    if (shown)
      EXPECT_GT(TagShownHeight(*hud), whole - 1) << filled << " in the bar";
    else
      EXPECT_LT(TagShownHeight(*hud), 1) << filled << " in the bar";
  }
}

TEST_F(TMatchHud, BoosterButtonsShowALockACountOrABuyMark) {
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  const int level = global.MatchLevelBoosterUnlock2;
  ASSERT_LT(global.MatchLevelBoosterUnlock1, level);
  ASSERT_GT(global.MatchLevelBoosterUnlock3, level);
  ItemModel::Instance().PayAndGet(RcModel::kMagnet, 2);
  ItemModel::Instance().Cost(RcModel::kBroom, ItemModel::Instance().GetNum(RcModel::kBroom));
  Enter(level);
  const auto button = [&](const char* name) {
    return _hud->OwnNode().Child(std::string("Root/PropGroup/Prop/Viewport/Content/") + name);
  };
  EXPECT_TRUE(button("Fan")->Child("Lock")->ActiveSelf());
  EXPECT_EQ(button("Fan")->Child<Text>("Lock/Text")->GetText(), fmt::format("Lv.{0}", global.MatchLevelBoosterUnlock3));
  // Unlocked at its own level.
  EXPECT_FALSE(button("Broom")->Child("Lock")->ActiveSelf());
  EXPECT_TRUE(button("Broom")->Child("Normal/BuyIcon")->ActiveSelf());
  EXPECT_FALSE(button("Broom")->Child("Normal/NumberText")->ActiveSelf());
  const int magnets = ItemModel::Instance().GetNum(RcModel::kMagnet);
  EXPECT_EQ(button("Adsorb")->Child<Text>("Normal/NumberText/Text")->GetText(), std::to_string(magnets));

  // The frozen clock: no second freeze while one runs.
  tripleMatchScreens->FrozenTime(2);
  EXPECT_TRUE(tripleMatchScreens->IsFrozen());
  const float frozen = Left();
  StepSeconds(1);
  EXPECT_EQ(Left(), frozen);
  StepSeconds(1.2);
  EXPECT_FALSE(tripleMatchScreens->IsFrozen());
  EXPECT_LT(Left(), frozen);
}

// The last target gathered settles the level: its cell still disappears and the win window waits its moment, and a
// booster tapped meanwhile is neither spent nor sold, and the pause stays shut.
TEST_F(TMatchHud, ABoosterOrThePauseTappedOnceTheTargetsAreMetIsNeitherSpentNorSold) {
  const int level = TMatchConfigManager::Instance().GlobalConfig().MatchLevelBoosterUnlock3;
  ItemModel& items = ItemModel::Instance();
  items.PayAndGet(RcModel::kWindmill, 2);
  items.Cost(RcModel::kBroom, items.GetNum(RcModel::kBroom));
  const int windmills = items.GetNum(RcModel::kWindmill);
  Enter(level);
  const auto& layout = *_enter.LayoutRcCfg;
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    for (int n = 0; n < layout.TargetItemCnt[i]; ++n)
      Send(std::make_shared<MatchTripleEvent>(layout.TargetItemId[i], -1));
  }
  ASSERT_TRUE(_hud->Tasks.empty());
  const std::string bar = "Root/PropGroup/Prop/Viewport/Content/";
  for (const double wait : {0.0, 0.6}) {
    SCOPED_TRACE(wait);
    StepSeconds(wait);
    Tap(_hud->OwnNode().Child(bar + "Fan").Get());
    Tap(_hud->OwnNode().Child(bar + "Broom").Get());
    Tap(_hud->OwnNode().Child("Root/PropGroup/Halt").Get());
    Step(2);
    EXPECT_EQ(items.GetNum(RcModel::kWindmill), windmills);
    EXPECT_FALSE(MatchBoostSystemTM::Instance().windmilling);
    EXPECT_FALSE(UIManagerForRcOnly::Instance().HasPopup()) << "no sale and no pause";
  }
  EXPECT_TRUE(RcSystem::LevelCtl->LevelData().isSettlement);
}

// A layout without targets is never met, so its boosters and its pause serve it to the end of its clock.
TEST_F(TMatchHud, ALevelWithoutTargetsKeepsItsBoostersAndItsPause) {
  const int level = TMatchConfigManager::Instance().GlobalConfig().MatchLevelBoosterUnlock3;
  ItemModel& items = ItemModel::Instance();
  items.PayAndGet(RcModel::kWindmill, 2);
  const int windmills = items.GetNum(RcModel::kWindmill);
  EnterLevel(level, [this] {
    auto bare = std::make_shared<Rc::LayoutRc>(*_enter.LayoutRcCfg);
    bare->TargetItemId.clear();
    bare->TargetItemCnt.clear();
    _enter.LayoutRcCfg = bare;
    tripleMatchScreens->OpenLevelHud();
  });
  ASSERT_FALSE(HasFatalFailure());
  Step(2);
  _hud = IFRcMainController::Opened();
  ASSERT_TRUE(_hud && _hud->Tasks.empty());
  Tap(_hud->OwnNode().Child("Root/PropGroup/Prop/Viewport/Content/Fan").Get());
  Step(2);
  EXPECT_EQ(items.GetNum(RcModel::kWindmill), windmills - 1);
  StepSeconds(1);
  Tap(_hud->OwnNode().Child("Root/PropGroup/Halt").Get());
  Step(2);
  EXPECT_TRUE(UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcLevelPauseController>()) << "the pause";
}

TEST_F(TMatchHud, ASpecialItemCountsOnTheStripAndItsTrailIsGoneOnceItLands) {
  Enter(2);
  constexpr int kSpecial = 50022;
  const Ref<Node> strip = _hud->OwnNode().Child("Root/TOPGroup/Prop/Viewport/Content");
  const int before = strip->ChildCount();
  Send(std::make_shared<MatchNeedCollectItemEvent>(kSpecial));
  // A kind that no activity registered shows nothing.
  Send(std::make_shared<MatchTripleBoostEvent>(kSpecial + 1, 3));
  EXPECT_EQ(strip->ChildCount(), before);
  Send(std::make_shared<MatchTripleBoostEvent>(kSpecial, 3));
  EXPECT_EQ(IFRcMainCollectItemView::collectItems.at(kSpecial), 1);
  StepSeconds(0.6);
  ASSERT_EQ(strip->ChildCount(), before + 1);
  const Ref<Node> counter = strip->ChildAt(0);
  EXPECT_EQ(counter->Child<Text>("NumberText")->GetText(), "1");
  Send(std::make_shared<MatchTripleBoostEvent>(kSpecial, 4));
  StepSeconds(0.6);
  EXPECT_EQ(strip->ChildCount(), before + 1);
  EXPECT_EQ(counter->Child<Text>("NumberText")->GetText(), "2");
  // Every trail that flew has been removed.
  for (const Ref<Node>& node : _hud->OwnNode().Subtree())
    EXPECT_EQ(node->Name().find("RcEfx_VFX_TRAIL"), std::string::npos);
}

}  // namespace
}  // namespace velmora
