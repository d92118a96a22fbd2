#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "drive/tm_play.h"
#include "economy/core/resource_id.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas.h"
#include "engine/core/frame_notes.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/solid_renderer.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/progress/level_group_system.h"
#include "modes/triplematch/core/boosts/match_boost_system.h"
#include "modes/triplematch/core/boosts/match_level_boost_system.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/chests/yellow_hat.h"
#include "modes/triplematch/screens/register.h"
#include "proto/profile.pb.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/content_test.h"
#include "support/interface_test.h"
#include "support/servers_copy.h"
#include "triplematch/level_fixture.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchBar : public ContentTest {
 protected:
  TMatchBar() { LaunchSubSystem<StorageSubSystem>(); }

  // A bar written as seven letters, '_' for an empty slot; each letter is a kind.
  RcCoSystem::Bar Bar(const std::string& text) {
    RcCoSystem::Bar bar{};
    for (int i = 0; i < RcCoSystem::kSlots; ++i) {
      if (text[i] != '_') bar[i] = Item(text[i]);
    }
    return bar;
  }
  RcItemPtr Item(char kind) {
    auto item = std::make_shared<RcBaseItem>(kind - 'A' + 1);
    _letters[item.get()] = kind;
    return item;
  }
  std::string Text(const RcCoSystem::Bar& bar) {
    std::string text;
    for (const auto& item : bar) text += item ? _letters.at(item.get()) : '_';
    return text;
  }
  std::string Text(const std::vector<RcItemPtr>& items) {
    std::string text;
    for (const auto& item : items) text += _letters.at(item.get());
    return text;
  }

 private:
  std::map<const RcBaseItem*, char> _letters;
};

TEST_F(TMatchBar, PlacesARequestBesideItsKindOrAfterTheLastFilledSlotOrNotAtAll) {
  struct Case {
    const char* bar;
    const char* request;
    const char* after;  // Empty: no room.
    const char* moving;
  };
  const Case cases[] = {
      {"AABBC__", "A", "AAABBC_", "CBBA"},  // The bar shifts right up to its first gap.
      {"___BCDE", "F", "", ""},             // The last slot is filled.
      {"___BCDE", "B", "", ""},             // No gap after the last B.
      {"______A", "A", "", ""},             // An equal item in the last slot.
      {"ABCDEF_", "G", "ABCDEFG", "G"},
      {"__B____", "C", "__BC___", "C"},  // After the highest filled slot, not into a gap on its left.
      {"AA_B___", "A", "AAAB___", "A"},  // Into the gap, without shifting B.
      {"D__E___", "AAA", "D__EAAA", "AAA"},
      {"D___E__", "AAA", "", ""},  // A request is placed whole or not at all.
      {"A_B____", "AA", "AAAB___", "ABA"},
      {"_______", "C", "C______", "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bar) + " + " + c.request);
    const RcCoSystem::Bar bar = Bar(c.bar);
    std::vector<RcItemPtr> request;
    for (const char* kind = c.request; *kind; ++kind) request.push_back(Item(*kind));
    RcCoSystem::Bar after;
    std::vector<RcItemPtr> moving;
    RcCoSystem::CollectCore(bar, request, after, moving);
    EXPECT_EQ(Text(moving), c.moving);
    EXPECT_EQ(Text(after), *c.after ? std::string(c.after) : Text(bar));
  }
}

TEST_F(TMatchBar, CountsARunOfThreeOrABoostAsRemovableAndFindsItsSlots) {
  RcCoSystem bar;
  bar.CollectItems = Bar("ABAB_CC");
  EXPECT_FALSE(bar.CanRemove());
  EXPECT_TRUE(bar.LeftSpace());
  EXPECT_EQ(bar.GetItemIndex(bar.CollectItems[5].get()), 5);
  EXPECT_EQ(bar.GetItemIndex(nullptr), RcCoSystem::kSlots - 1);
  bar.CollectItems[4] = Item('C');
  EXPECT_TRUE(bar.CanRemove());
  EXPECT_FALSE(bar.LeftSpace());
  EXPECT_FALSE(bar.CanCollect({Item('D')}));
  EXPECT_FALSE(bar.CanCollect({}));

  // A row with a boost id counts, wherever it lies.
  const auto& rows = TMatchConfigManager::Instance().ItemRcList();
  const auto boost = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row->BoosterId != 0; });
  ASSERT_NE(boost, rows.end());
  bar.CollectItems = Bar("ABCDEF_");
  EXPECT_FALSE(bar.CanRemove());
  bar.CollectItems[6] = std::make_shared<RcBaseItem>((*boost)->Id);
  EXPECT_TRUE(bar.CanRemove());
}

// A level of the game, played with taps on the screen, with the interface that its bursts show on.
class TMatchPlay : public TMatchLevelDriving {
 protected:
  void Enter(int levelNumber) {
    RcModel::StorageTMatch().SetMainLevel(levelNumber);
    RcModel::StorageTMatch().SetMainLevelFailCnt(0);
    EnterLevel(levelNumber);
    if (!HasFatalFailure()) Step();
  }

  // Level 12, whose pile is large, entered and driven frame by frame from the test's own steps.
  void EnterLevelTwelveDriven() {
    constexpr int kLevel = 12;
    RcModel::StorageTMatch().SetMainLevel(kLevel);
    _enter.level = kLevel;
    _enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(kLevel);
    ASSERT_TRUE(_enter.LayoutRcCfg);
    _level.Enter(_enter);
    _driving = StartGlobalRoutine(Drive(&_level));
  }
  static bool IsPlaying() {
    const auto* state = MatchStateSystemTM::Instance().CurrentState();
    return state && state->Types() == TcStateTypes::Play;
  }

  static std::optional<Vec2> TapPoint(const RcItemPtr& item) { return TMatchPlayer::TapPoint(item); }
  static void Tap(Vec2 point) {
    TMatchPlayer::Tap(point, [] { Step(); });
  }
  // The plain player's choice, with every target of the level still to take.
  bool TapBestItem() {
    std::map<int, int> targets;
    for (size_t i = 0; i < _enter.LayoutRcCfg->TargetItemId.size(); ++i) {
      targets[_enter.LayoutRcCfg->TargetItemId[i]] += _enter.LayoutRcCfg->TargetItemCnt[i];
    }
    return TMatchPlayer::TapBest(targets, [] { Step(); });
  }
};

TEST_F(TMatchPlay, ALargePileIsMadeOverFramesUnseenAndShownWholeOnceItHasFallen) {
  EnterLevelTwelveDriven();
  ASSERT_FALSE(HasFatalFailure());
  const auto playing = IsPlaying;
  // The world's steps in a frame of the fall and of the rest that follows.
  const auto steps = [](const std::vector<std::string>& notes, std::string_view what) {
    for (const std::string& note : notes) {
      if (!note.starts_with(what)) continue;
      const size_t times = note.find(" x");
      return times == std::string::npos ? 1 : std::stoi(note.substr(times + 2));
    }
    return 0;
  };
  std::vector<int> fall, rest;
  // Items made and items shown in each frame up to play.
  std::vector<std::pair<size_t, size_t>> frames;
  FrameNotes::Listen(true);
  while (!playing() && frames.size() < 300) {
    FrameNotes::Take();
    Step();
    const std::vector<std::string> notes = FrameNotes::Take();
    if (const int falling = steps(notes, "hidden settle steps")) fall.push_back(falling);
    if (const int resting = steps(notes, "hidden rest steps")) rest.push_back(resting);
    const auto& items = MatchItemSystemTM::Instance().Items();
    const auto shown = std::ranges::count_if(items, [](const RcItemPtr& item) {
      const Ref<SolidRenderer> renderer = item->obj()->Get<SolidRenderer>();
      return renderer && renderer->Enabled();
    });
    frames.emplace_back(items.size(), static_cast<size_t>(shown));
  }
  FrameNotes::Listen(false);
  ASSERT_TRUE(playing());
  // The first step of a pile tests every pair anew, and has a frame to itself.
  ASSERT_GT(fall.size(), 1u);
  ASSERT_GT(rest.size(), 1u);
  EXPECT_EQ(fall.front(), 1) << fmt::format("{}", fall);
  EXPECT_EQ(rest.front(), 1) << fmt::format("{}", rest);
  EXPECT_EQ(std::accumulate(fall.begin(), fall.end(), 0), 100);
  const size_t total = frames.back().first;
  ASSERT_GT(total, 50u) << "a pile made in more than one frame";
  const auto firstMade = std::ranges::find_if(frames, [](const auto& frame) { return frame.first > 0; });
  const auto lastMade = std::ranges::find(frames, total, &std::pair<size_t, size_t>::first);
  const auto firstShown = std::ranges::find_if(frames, [](const auto& frame) { return frame.second > 0; });
  EXPECT_LT(firstMade, lastMade) << "made in one frame";
  EXPECT_GT(firstShown - lastMade, 10) << "shown before it fell";
  for (auto frame = firstShown; frame != frames.end(); ++frame) EXPECT_EQ(frame->second, total);
}

// Once the pile rests, unseen, the screen holds the box as it stood for a few frames while the box's view, the pile in
// it, is drawn ahead a band a frame without its shadows; the world stands still meanwhile, and play begins once the
// view is back in the frames.
TEST_F(TMatchPlay, APileAtRestIsDrawnAheadUnderAHeldScreenBeforePlayBegins) {
  EnterLevelTwelveDriven();
  ASSERT_FALSE(HasFatalFailure());
  const auto playing = IsPlaying;
  int restSteps = 0, held = 0, heldAfterRest = 0;
  std::vector<Vec3> placesHeld;
  FrameNotes::Listen(true);
  for (int frame = 0; frame < 300 && !playing(); ++frame) {
    FrameNotes::Take();
    Step();
    const std::vector<std::string> notes = FrameNotes::Take();
    if (std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("hidden rest steps"); })) {
      ++restSteps;
      heldAfterRest = 0;
    }
    const Camera& camera = *MatchEnvSystemTM::Instance().tMatchCamera;
    if (!camera.HeldAhead()) continue;
    ++held;
    ++heldAfterRest;
    EXPECT_TRUE(Rendering::ScreenHeld()) << "frame " << frame;
    EXPECT_FALSE(camera.HeldAheadWithShadows());
    std::vector<Vec3> places;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) places.push_back(item->obj()->Position());
    if (!placesHeld.empty()) EXPECT_EQ(places, placesHeld) << "the world stands still, frame " << frame;
    placesHeld = places;
  }
  FrameNotes::Listen(false);
  ASSERT_TRUE(playing());
  EXPECT_GT(restSteps, 0);
  EXPECT_GE(held, Rendering::kViewBands);
  EXPECT_EQ(held, heldAfterRest) << "held only once the pile rests";
  EXPECT_FALSE(MatchEnvSystemTM::Instance().tMatchCamera->HeldAhead());
  EXPECT_FALSE(Rendering::ScreenHeld());
}

TEST_F(TMatchPlay, ATappedItemFliesIntoTheBarAndThreeOfAKindMerge) {
  Enter(2);
  auto& items = MatchItemSystemTM::Instance();
  ASSERT_FALSE(items.Items().empty());
  // The pile lies in the box, at rest and shown.
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  for (const auto& item : items.Items()) {
    const Vec3 p = item->obj()->Position();
    EXPECT_TRUE(p.x >= env.SceneBoundMin.x && p.x <= env.SceneBoundMax.x && p.z >= env.SceneBoundMin.z &&
                p.z <= env.SceneBoundMax.z)
        << item->Cfg().PrefabName;
  }
  std::vector<std::pair<int, int>> triples;
  int lastCount = -1;
  Listen(TMatchEvents::kTriple, [&](const BaseEvent& event) {
    const auto& triple = event.As<MatchTripleEvent>();
    triples.emplace_back(triple.id, triple.deltaCnt);
  });
  Listen(TMatchEvents::kCollectorItemsChange,
         [&](const BaseEvent& event) { lastCount = event.As<MatchCollectorItemChange>().cnt; });

  RcItemPtr first;
  for (const auto& item : items.Items()) {
    if (TapPoint(item)) {
      first = item;
      break;
    }
  }
  ASSERT_TRUE(first);
  Tap(*TapPoint(first));
  EXPECT_EQ(first->OperState, RcBaseItem::OperStateType::SceneToCollector);
  EXPECT_EQ(RcCoSystem::Instance().CollectItems[0], first);
  ASSERT_TRUE(StepUntil([&] { return first->OperState == RcBaseItem::OperStateType::Collector; }, 2));
  Step();
  EXPECT_EQ(triples, (std::vector<std::pair<int, int>>{{first->Id(), -1}}));
  EXPECT_EQ(lastCount, 1);
  EXPECT_NEAR(first->obj()->LocalScale().x, 0.5f, 1e-3f);
  // Seated, it faces the camera as its picture does, so that a flat cut-out shows its face and not its edge.
  const Quat camera = MatchEnvSystemTM::Instance().tMatchCamera->GetNode()->Rotation();
  const Vec3 facing = first->obj()->Rotation() * Vec3(0, 0, 1), view = camera * Vec3(0, 0, 1);
  EXPECT_GT(std::abs(glm::dot(facing, view)), 0.99f) << first->Cfg().PrefabName;

  // Tapping on until a kind merges: its three go from the bar and the level.
  for (int taps = 0; taps < 40 && items.CollectedItems().size() < 3; ++taps) {
    ASSERT_TRUE(TapBestItem());
    StepSeconds(0.6);
  }
  // The merge bursts over the bar, on the interface, for two seconds.
  Node& canvas = UIRoot::Instance().mRootCanvas->OwnNode();
  const Ref<Node> burst = canvas.Find(RcCoSystem::kMergeEffect);
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->Layer(), canvas.Layer());
  StepSeconds(0.3);
  ASSERT_EQ(items.CollectedItems().size(), 3u);
  const int merged = items.CollectedItems().front()->Id();
  for (const auto& gone : items.CollectedItems()) {
    EXPECT_EQ(gone->Id(), merged);
    EXPECT_FALSE(gone->obj()->ActiveSelf());
    EXPECT_EQ(std::count(items.Items().begin(), items.Items().end(), gone), 0);
  }
  int held = 0;
  for (const auto& item : RcCoSystem::Instance().CollectItems) {
    if (!item) continue;
    ++held;
    EXPECT_NE(item->Id(), merged);
  }
  // Compacted from the left.
  for (int i = 0; i < RcCoSystem::kSlots; ++i) EXPECT_EQ(RcCoSystem::Instance().CollectItems[i] != nullptr, i < held);
  EXPECT_EQ(lastCount, held);
  StepSeconds(2);
  EXPECT_FALSE(canvas.Find(RcCoSystem::kMergeEffect));
}

TEST_F(TMatchPlay, AKindWhoseModelIsMissingLiesInThePileAsAPlainBlockAndCanBeTaken) {
  Enter(2);
  // No row, and so no model: the stand-in takes its place.
  const RcItemPtr block = MatchItemSystemTM::Instance().Create(999999);
  ASSERT_TRUE(block);
  ASSERT_TRUE(block->obj());
  EXPECT_TRUE(block->Body());
  EXPECT_EQ(block->obj()->Name(), std::string("RcItem_") + std::string(RcBaseItem::kStandInModel));
  RcCoSystem::Instance().Collect({block}, true, false, 0.2f, Ease::OutQuad);
  EXPECT_EQ(RcCoSystem::Instance().CollectItems[0], block);
}

// The stray check puts back whatever lies outside the bounds; a pile at rest, flat things on the floor among it, lies
// inside them on every axis, and the check leaves it alone.
TEST_F(TMatchPlay, APileAtRestLiesWithinTheBoundsOfTheStrayCheck) {
  for (const int level : {2, 60}) {
    Enter(level);
    const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
    std::vector<Vec3> before;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      const Vec3 p = item->obj()->Position();
      before.push_back(p);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(p[axis] >= env.SceneBoundMin[axis] && p[axis] <= env.SceneBoundMax[axis])
            << "level " << level << ", " << item->Cfg().PrefabName << " at " << p.x << ", " << p.y << ", " << p.z;
      }
    }
    StepSeconds(MatchItemSystemTM::kKeepPositionSeconds + 0.2);
    const auto& items = MatchItemSystemTM::Instance().Items();
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_LT(glm::distance(items[i]->obj()->Position(), before[i]), 1.f) << items[i]->Cfg().PrefabName;
    }
    _driving.Stop();
    _level.Exit();
    Step();
  }
}

TEST_F(TMatchPlay, AnItemThatLeavesTheBoxIsPutBackWithinThreeSeconds) {
  Enter(2);
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const RcItemPtr stray = MatchItemSystemTM::Instance().Items().front();
  stray->obj()->SetPosition({env.SceneBoundMax.x + 3, 1, 0});
  StepSeconds(MatchItemSystemTM::kKeepPositionSeconds + 0.2);
  const Vec3 p = stray->obj()->Position();
  EXPECT_TRUE(p.x >= env.SceneBoundMin.x && p.x <= env.SceneBoundMax.x && p.y >= env.SceneBoundMin.y &&
              p.z >= env.SceneBoundMin.z && p.z <= env.SceneBoundMax.z)
      << p.x << ", " << p.y << ", " << p.z;
}

TEST_F(TMatchPlay, ALevelPlayedByTapsIsWonWhenItsTargetsAreTaken) {
  Enter(2);
  // Standing in for the HUD: it counts the targets down and says when none is left.
  std::map<int, int> left;
  for (size_t i = 0; i < _enter.LayoutRcCfg->TargetItemId.size(); ++i) {
    left[_enter.LayoutRcCfg->TargetItemId[i]] += _enter.LayoutRcCfg->TargetItemCnt[i];
  }
  int wins = 0, spaceouts = 0;
  Listen(TMatchEvents::kTriple, [&](const BaseEvent& event) {
    const auto& triple = event.As<MatchTripleEvent>();
    const auto target = left.find(triple.id);
    if (target == left.end()) return;
    if ((target->second += triple.deltaCnt) <= 0) left.erase(target);
    if (left.empty()) EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
  });
  Listen(TMatchEvents::kWin, [&](const BaseEvent&) { ++wins; });
  Listen(TMatchEvents::kSpaceout, [&](const BaseEvent&) { ++spaceouts; });

  for (int taps = 0; taps < 200 && wins == 0 && spaceouts == 0; ++taps) {
    if (!TapBestItem()) StepSeconds(0.5);
    StepSeconds(0.3);
  }
  EXPECT_EQ(spaceouts, 0);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 3);
}

// The server's copy of the profile, another device's, is taken as the level's last trio flies into the bar: the level
// began on the copy that was replaced, and is not won into the one taken, nor told to what pays for a win.
TEST_F(TMatchPlay, ALevelWonAfterTheServersProfileWasTakenLeavesTheProfileTakenAsItWas) {
  StorageManager::GetStorage<StorageCommon>()->SetPlayerId(7);
  int wins = 0;
  Listen(TMatchEvents::kWin, [&](const BaseEvent&) { ++wins; });
  for (const bool taken : {false, true}) {
    Enter(2);
    ASSERT_TRUE(RcSystem::LevelCtl);
    StorageManager& profile = StorageManager::Instance();
    const auto copy = ServersCopyOfTheProfile([](int level) { RcModel::StorageTMatch().SetMainLevel(level); }, 32, 2);
    const int before = wins;
    if (taken) profile.ResolveProfileConfict(copy, true);
    EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
    StepSeconds(1);
    EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), taken ? 32 : 3) << taken;
    EXPECT_EQ(wins, before + (taken ? 0 : 1)) << taken;
    EXPECT_EQ(RcSystem::LevelCtl->LevelData().win, !taken) << taken;
    _driving.Stop();
    _level.Exit();
  }
}

// The golden hatter's items lie in the pile over what is under them; the plain player takes one as soon as no third
// of a pair is to be had, and it leaves the bar as it lands.
TEST_F(TMatchPlay, ThePlainPlayerTakesABonusItemAfterAThirdAndBeforeAnyOtherKind) {
  Enter(2);
  auto& items = MatchItemSystemTM::Instance();
  const RcItemPtr bonus = items.Create(RcYellowHatStm::LightingItemId);
  ASSERT_TRUE(bonus && bonus->obj());
  items.Explode(bonus->obj()->Position());
  StepSeconds(2);
  ASSERT_TRUE(TapPoint(bonus)) << "the bonus lies in sight";
  std::map<int, std::vector<RcItemPtr>> inSight;
  for (const auto& item : items.Items()) {
    if (item->OperState == RcBaseItem::OperStateType::Scene && !RcCoSystem::IsBoost(*item) && TapPoint(item)) {
      inSight[item->Id()].push_back(item);
    }
  }
  const auto kind = std::ranges::find_if(inSight, [](const auto& seen) { return seen.second.size() >= 3; });
  ASSERT_NE(kind, inSight.end()) << "a kind with three in sight";
  for (int i = 0; i < 2; ++i) {
    Tap(*TapPoint(kind->second[i]));
    StepSeconds(0.4);
  }
  const auto held = [](int id) {
    return std::ranges::count_if(RcCoSystem::Instance().CollectItems,
                                 [id](const RcItemPtr& item) { return item && item->Id() == id; });
  };
  ASSERT_EQ(held(kind->first), 2);
  ASSERT_TRUE(TapPoint(kind->second[2]) && TapPoint(bonus));

  ASSERT_TRUE(TapBestItem());
  EXPECT_EQ(bonus->OperState, RcBaseItem::OperStateType::Scene) << "the third first";
  EXPECT_EQ(held(kind->first), 3);
  StepSeconds(1);
  ASSERT_TRUE(TapPoint(bonus));
  ASSERT_TRUE(TapBestItem());
  EXPECT_NE(bonus->OperState, RcBaseItem::OperStateType::Scene);
  StepSeconds(1);
  EXPECT_EQ(std::ranges::count(items.CollectedItems(), bonus), 1);
  for (const auto& slot : RcCoSystem::Instance().CollectItems) EXPECT_FALSE(slot);
}

TEST_F(TMatchPlay, AGeneratedLevelIsWonByThePlainPlayerAndForgottenOnceWon) {
  Random::Seed(3);
  RcModel::StorageTMatch().SetMainLevel(31);
  RcModel::StorageTMatch().SetMainLevelFailCnt(0);
  FsmParsForRc enter;
  enter.level = 31;
  enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(31);
  ASSERT_TRUE(enter.LayoutRcCfg);
  ASSERT_TRUE(RcModel::Instance().isDynamicCfg(31));
  const std::string stored = fmt::format(fmt::runtime(RcModel::TMatchCacheKeyDynamicCfg), 31);
  EXPECT_TRUE(Preferences::HasKey(stored));
  const TMatchPlayer::Outcome outcome = TMatchPlayer::PlayLevel(enter, [] { Step(); });
  EXPECT_TRUE(outcome.won);
  EXPECT_FALSE(outcome.spacedOut || outcome.timedOut);
  EXPECT_GT(outcome.secondsLeft, 0);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 32);
  EXPECT_FALSE(Preferences::HasKey(stored));
  EXPECT_FALSE(RcSystem::LevelCtl);
}

// The first level with kinds enough to fill the bar with no two alike.
int LevelOfManyKinds() {
  for (int level = 2; level <= 30; ++level) {
    const auto layout = RcModel::Instance().ChooseLayout(level);
    std::set<int> kinds(layout->TargetItemId.begin(), layout->TargetItemId.end());
    if (layout->NormalItemId) kinds.insert(layout->NormalItemId->begin(), layout->NormalItemId->end());
    if (kinds.size() >= 9) return level;
  }
  return 0;
}

TEST_F(TMatchPlay, ABarFilledWithSevenKindsRunsOutOfSpaceOnce) {
  const int many = LevelOfManyKinds();
  ASSERT_NE(many, 0);
  Enter(many);
  int spaceouts = 0;
  Listen(TMatchEvents::kSpaceout, [&](const BaseEvent&) { ++spaceouts; });
  std::set<int> taken;
  for (int round = 0; round < 30 && taken.size() < RcCoSystem::kSlots; ++round) {
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (item->OperState != RcBaseItem::OperStateType::Scene || taken.count(item->Id())) continue;
      if (const auto point = TapPoint(item)) {
        taken.insert(item->Id());
        Tap(*point);
        StepSeconds(0.4);
        break;
      }
    }
  }
  ASSERT_EQ(taken.size(), static_cast<size_t>(RcCoSystem::kSlots)) << "the pile shows seven kinds";
  StepSeconds(0.5);
  EXPECT_EQ(spaceouts, 1);
  EXPECT_FALSE(RcCoSystem::Instance().LeftSpace());
}

// A full-bar window whose player pays at once: the revive's rewards are used, as the real window uses them.
struct PayingSpaceOut : TMatchScreensPort {
  void OpenSpaceOut(Action<bool> handleClick) override {
    const auto& bar = RcCoSystem::Instance().CollectItems;
    if (++opened == 1)
      flyingWhenFirstAsked = std::any_of(bar.begin(), bar.end(), [](const RcItemPtr& item) {
        return item && item->OperState == RcBaseItem::OperStateType::SceneToCollector;
      });
    int& revives = MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel;
    const auto row = RcModel::Instance().GetRevive(2, revives);
    ASSERT_TRUE(row);
    ++revives;
    for (const int id : row->RewardID) EventDispatcher::Instance().DispatchEvent(GameItemUseEvent(id));
    handleClick(true);
  }
  int opened = 0;
  bool flyingWhenFirstAsked = false;
};

// Two quick taps send two items to the last two slots: the first to land fills the bar and the continue is paid
// before the second lands. That landing is in the same filling, whose broom is on its way: no second window asks for
// a second continue, the level goes on with its bar emptied, and the next filling is offered its own continue.
TEST_F(TMatchPlay, ABarFilledWhileAnotherItemFliesInAsksForOneContinue) {
  const int many = LevelOfManyKinds();
  ASSERT_NE(many, 0);
  RcModel::Instance().InitBoost();
  struct Unwire {
    ~Unwire() { RegisterTripleMatchScreens(); }
  } unwire;
  auto& window = tripleMatchScreens.Emplace<PayingSpaceOut>();
  Enter(many);
  const auto fill = [&](float pause, int kinds) {
    std::set<int> taken;
    for (const auto& item : RcCoSystem::Instance().CollectItems) {
      if (item) taken.insert(item->Id());
    }
    for (int round = 0; round < 40 && static_cast<int>(taken.size()) < kinds; ++round) {
      for (const auto& item : MatchItemSystemTM::Instance().Items()) {
        if (item->OperState != RcBaseItem::OperStateType::Scene || taken.count(item->Id())) continue;
        if (const auto point = TapPoint(item)) {
          taken.insert(item->Id());
          Tap(*point);
          break;
        }
      }
      StepSeconds(pause);
    }
    return static_cast<int>(taken.size());
  };
  ASSERT_EQ(fill(0.4f, RcCoSystem::kSlots - 2), RcCoSystem::kSlots - 2);
  ASSERT_EQ(fill(0.05f, RcCoSystem::kSlots), RcCoSystem::kSlots) << "the pile shows seven kinds";
  StepSeconds(1.5);
  ASSERT_TRUE(window.flyingWhenFirstAsked) << "the continue was taken before the second item landed";
  EXPECT_EQ(window.opened, 1);
  EXPECT_EQ(MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel, 1);
  EXPECT_FALSE(RcSystem::LevelCtl->LevelData().isSettlement);
  for (const auto& item : RcCoSystem::Instance().CollectItems) EXPECT_FALSE(item);

  StepSeconds(2.5);
  EXPECT_EQ(fill(0.4f, RcCoSystem::kSlots), RcCoSystem::kSlots);
  StepSeconds(0.5);
  EXPECT_EQ(window.opened, 2);
}

// The HUD's part for the boosts: the level's targets, all still to take.
struct TargetsOfTheLevel : TMatchScreensPort {
  std::vector<std::pair<int, int>> HudTargets() override { return targets; }
  std::vector<std::pair<int, int>> targets;
};

class TMatchBoosts : public TMatchPlay {
 protected:
  TMatchBoosts() {
    RcModel::Instance().InitBoost();
    for (const ResourceId boost : {ResourceId::Magnet, ResourceId::Broom, ResourceId::Lighting}) {
      ItemModel::Instance().PayAndGet(ToInt(boost), 3);
    }
  }
  // The game's own screens, for the tests after these.
  ~TMatchBoosts() override { RegisterTripleMatchScreens(); }
  static int Held(ResourceId boost) { return ItemModel::Instance().GetNum(ToInt(boost)); }
  static void Use(ResourceId boost) {
    EventDispatcher::Instance().DispatchEvent(GameItemUseEvent(ToInt(boost)));
    Step();
  }
  int Lying(int id) {
    int count = 0;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      count += item->Id() == id && item->OperState == RcBaseItem::OperStateType::Scene;
    }
    return count;
  }
};

TEST_F(TMatchBoosts, TheBroomThrowsTheBarBackIntoThePileAndIsPaidFor) {
  Enter(2);
  std::vector<int> returned;
  Listen(TMatchEvents::kTriple, [&](const BaseEvent& event) {
    if (event.As<MatchTripleEvent>().deltaCnt > 0) returned.push_back(event.As<MatchTripleEvent>().id);
  });
  std::map<int, int> inBar;
  for (int taps = 0; taps < 2; ++taps) ASSERT_TRUE(TapBestItem());
  StepSeconds(0.5);
  std::vector<int> taken;
  for (const auto& item : RcCoSystem::Instance().CollectItems) {
    if (item) taken.push_back(item->Id());
  }
  ASSERT_EQ(taken.size(), 2u);
  const int brooms = Held(ResourceId::Broom);
  ASSERT_GT(brooms, 0);
  EXPECT_TRUE(MatchBoostSystemTM::Instance().CanUseBroom({}));

  Use(ResourceId::Broom);
  EXPECT_EQ(Held(ResourceId::Broom), brooms - 1);
  EXPECT_TRUE(MatchBoostSystemTM::Instance().brooming);
  StepSeconds(0.7);
  EXPECT_EQ(returned, taken);
  for (const auto& item : RcCoSystem::Instance().CollectItems) EXPECT_FALSE(item);
  EXPECT_FALSE(MatchBoostSystemTM::Instance().CanUseBroom({}));
  StepSeconds(3);
  EXPECT_FALSE(MatchBoostSystemTM::Instance().brooming);
  // They lie in the pile again, and can be taken.
  EXPECT_TRUE(TapBestItem());
  StepSeconds(0.5);
  EXPECT_TRUE(RcCoSystem::Instance().CollectItems[0]);

  // With none left, using one does nothing.
  while (Held(ResourceId::Broom) > 0) {
    ItemModel::Instance().Cost(ToInt(ResourceId::Broom), 1, ItemChangeReasonArgs(ItemChangeReason::Debug), false);
  }
  Use(ResourceId::Broom);
  EXPECT_FALSE(MatchBoostSystemTM::Instance().brooming);
}

// What the broom throws back ends at rest in the pile, however it went: none waits in the air above it.
TEST_F(TMatchBoosts, TheBroomsItemsEndAtRestInThePile) {
  Enter(6);
  std::set<int> kinds;
  for (const auto& item : std::vector(MatchItemSystemTM::Instance().Items())) {
    if (kinds.size() >= 5 || kinds.contains(item->Id())) continue;
    if (const auto point = TapPoint(item)) {
      kinds.insert(item->Id());
      Tap(*point);
      StepSeconds(0.3);
    }
  }
  StepSeconds(0.5);
  std::vector<RcItemPtr> thrown;
  for (const auto& item : RcCoSystem::Instance().CollectItems) {
    if (item) thrown.push_back(item);
  }
  ASSERT_EQ(thrown.size(), 5u);
  Use(ResourceId::Broom);
  StepSeconds(8);
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  for (const auto& item : thrown) {
    const Vec3 at = item->obj()->Position();
    EXPECT_TRUE(at.z >= env.SceneBoundMin.z && at.z <= env.SceneBoundMax.z) << item->Id() << " at z " << at.z;
    EXPECT_LT(at.y, 4) << item->Id() << " waits in the air";
  }
}

TEST_F(TMatchBoosts, AnItemOutOfTheBoxIsPutBackAboveThePileAndFallsIntoIt) {
  Enter(2);
  StepSeconds(1);
  const RcItemPtr item = MatchItemSystemTM::Instance().Items().front();
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  item->obj()->SetPosition(Vec3(0, 1, env.SceneBoundMin.z - 1.5f));
  item->obj()->Get<Rigidbody>()->Sleep();
  StepSeconds(3.5);
  ASSERT_GE(item->obj()->Position().z, env.SceneBoundMin.z) << "put back in the box";
  StepSeconds(3);
  EXPECT_LT(item->obj()->Position().y, 4) << "still above the pile";
}

TEST_F(TMatchBoosts, TheMagnetPullsATargetsTripleAndTheLightningStrikesOnlyDecoys) {
  Enter(2);
  auto& hud = tripleMatchScreens.Emplace<TargetsOfTheLevel>();
  const auto& layout = *_enter.LayoutRcCfg;
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    hud.targets.emplace_back(layout.TargetItemId[i], layout.TargetItemCnt[i]);
  }
  ASSERT_FALSE(hud.targets.empty());
  int id = 0, count = 0;
  MatchBoostSystemTM::Instance().GetMagnetInfo(id, count);
  EXPECT_EQ(id, hud.targets.front().first);
  EXPECT_EQ(count, hud.targets.front().second % 3 ? hud.targets.front().second % 3 : 3);
  const int before = Lying(id);
  ASSERT_GE(before, count);
  Use(ResourceId::Magnet);
  EXPECT_TRUE(MatchBoostSystemTM::Instance().magnetingPre);
  StepSeconds(0.3);
  EXPECT_EQ(Lying(id), before - count);
  StepSeconds(1);
  EXPECT_FALSE(MatchBoostSystemTM::Instance().magneting);

  // The lightning strikes whole triples of kinds that are not targets, and never a target.
  std::map<int, int> lyingBefore;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (item->OperState == RcBaseItem::OperStateType::Scene) ++lyingBefore[item->Id()];
  }
  const size_t retiredBefore = MatchItemSystemTM::Instance().CollectedItems().size();
  Use(ResourceId::Lighting);
  StepSeconds(3);
  std::map<int, int> struck;
  const auto& retired = MatchItemSystemTM::Instance().CollectedItems();
  for (size_t i = retiredBefore; i < retired.size(); ++i) ++struck[retired[i]->Id()];
  int triples = 0;
  for (const auto& [kind, n] : struck) {
    EXPECT_EQ(std::count(layout.TargetItemId.begin(), layout.TargetItemId.end(), kind), 0) << kind;
    EXPECT_EQ(n % 3, 0) << kind;
    triples += n / 3;
  }
  int possible = 0;
  for (const auto& [kind, n] : lyingBefore) {
    if (std::count(layout.TargetItemId.begin(), layout.TargetItemId.end(), kind) == 0) possible += n / 3;
  }
  EXPECT_EQ(triples,
            std::min(possible, ItemModel::Instance().GetConfigById(ToInt(ResourceId::Lighting))->EffectValue1));
}

// The magnet takes the target that is one item short of a triple, then two short, then the first; targets are taken
// in the order of their first item in the bar, a target with none there counting as the first slot.
TEST_F(TMatchBoosts, TheMagnetChoosesTheTargetNearestToATriple) {
  Enter(2);
  auto& hud = tripleMatchScreens.Emplace<TargetsOfTheLevel>();
  std::map<char, int> kinds;
  for (const auto& row : TMatchConfigManager::Instance().ItemRcList()) {
    if (row->BoosterId == 0 && kinds.size() < 3) kinds.emplace(static_cast<char>('A' + kinds.size()), row->Id);
  }
  ASSERT_EQ(kinds.size(), 3u);
  struct Case {
    std::vector<std::pair<char, int>> targets;
    const char* bar;
    char chosen;  // '_': none.
    int count;
  };
  const Case cases[] = {
      {{{'A', 5}, {'B', 4}}, "ABB", 'B', 1},  // Two of B wait in the bar: one completes its triple.
      {{{'A', 3}, {'B', 5}}, "", 'B', 2},
      {{{'A', 4}, {'B', 7}}, "BA", 'B', 1},  // B's first item lies left of A's.
      {{{'A', 6}, {'B', 3}}, "CA", 'B', 3},  // B, with none in the bar, counts as the first slot.
      {{}, "", '_', 0},
  };
  auto& bar = RcCoSystem::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    hud.targets.clear();
    for (const auto& [kind, count] : c.targets) hud.targets.emplace_back(kinds.at(kind), count);
    bar.CollectItems = {};
    for (int i = 0; c.bar[i]; ++i) bar.CollectItems[i] = std::make_shared<RcBaseItem>(kinds.at(c.bar[i]));
    int id = -1, count = -1;
    MatchBoostSystemTM::Instance().GetMagnetInfo(id, count);
    EXPECT_EQ(id, c.chosen == '_' ? 0 : kinds.at(c.chosen));
    EXPECT_EQ(count, c.count);
  }
  bar.CollectItems = {};
}

// A boost item that fills the bar's last slot leaves it and sets its boost off: the bar has not run out of space.
TEST_F(TMatchBoosts, ABoostItemInTheLastSlotLeavesWithItsBoostRatherThanFillingTheBar) {
  Enter(2);
  int spaceouts = 0, boostsRun = 0;
  std::vector<int> leftFrom, used;
  Listen(TMatchEvents::kSpaceout, [&](const BaseEvent&) { ++spaceouts; });
  Listen(TMatchEvents::kTripleBoost,
         [&](const BaseEvent& event) { leftFrom.push_back(event.As<MatchTripleBoostEvent>().collectorPosIndex); });
  Listen(TMatchEvents::kItemUse, [&](const BaseEvent& event) { used.push_back(event.As<GameItemUseEvent>().itemId); });
  Listen(TMatchEvents::kUseBoost, [&](const BaseEvent&) { ++boostsRun; });
  auto& items = MatchItemSystemTM::Instance();
  auto& bar = RcCoSystem::Instance();
  std::vector<int> kinds;
  for (const auto& row : TMatchConfigManager::Instance().ItemRcList()) {
    if (row->BoosterId == 0 && kinds.size() < RcCoSystem::kSlots - 1) kinds.push_back(row->Id);
  }
  for (const int kind : kinds) {
    bar.Collect({items.Create(kind)}, true, false, 0.2f, Ease::OutQuad);
    StepSeconds(0.4);
  }
  ASSERT_TRUE(bar.CollectItems[RcCoSystem::kSlots - 2]);
  ASSERT_FALSE(bar.CollectItems[RcCoSystem::kSlots - 1]);
  const RcItemPtr hat = items.Create(50022);
  ASSERT_TRUE(RcCoSystem::IsBoost(*hat));
  bar.Collect({hat}, true, false, 0.2f, Ease::OutQuad);
  EXPECT_EQ(bar.CollectItems[RcCoSystem::kSlots - 1], hat);
  StepSeconds(0.8);
  EXPECT_EQ(spaceouts, 0);
  EXPECT_EQ(leftFrom, std::vector<int>{RcCoSystem::kSlots - 1});
  EXPECT_EQ(used, std::vector<int>{hat->Cfg().BoosterId});
  EXPECT_EQ(boostsRun, 1);
  EXPECT_FALSE(bar.CollectItems[RcCoSystem::kSlots - 1]);
  EXPECT_EQ(std::count(items.Items().begin(), items.Items().end(), hat), 0);
}

// An item that leaves the pile while the player holds it, struck by the lightning or pulled by the magnet, is not
// taken into the bar when the finger lifts: it is on its way elsewhere.
TEST_F(TMatchBoosts, AHeldItemThatTheLightningChoosesStaysOutOfTheBar) {
  Enter(2);
  const auto& targets = _enter.LayoutRcCfg->TargetItemId;
  const auto& items = MatchItemSystemTM::Instance();
  // The lightning takes the first three lying items of the first kind it meets that is not a target.
  int decoy = 0;
  std::vector<RcItemPtr> struck;
  for (const auto& item : items.Items()) {
    if (item->OperState != RcBaseItem::OperStateType::Scene || item->Cfg().BoosterId != 0) continue;
    if (std::count(targets.begin(), targets.end(), item->Id())) continue;
    if (decoy == 0) decoy = item->Id();
    if (item->Id() == decoy && struck.size() < 3) struck.push_back(item);
  }
  ASSERT_EQ(struck.size(), 3u);
  RcItemPtr held;
  std::optional<Vec2> point;
  for (const auto& item : struck) {
    if ((point = TapPoint(item))) {
      held = item;
      break;
    }
  }
  ASSERT_TRUE(held) << "the pile shows one of the kind";

  Input::InjectPointerDown(*point);
  Step();
  EventDispatcher::Instance().DispatchEventImmediately(GameItemUseEvent(ToInt(ResourceId::Lighting)));
  ASSERT_EQ(held->OperState, RcBaseItem::OperStateType::Exploded);
  Input::InjectPointerUp(*point);
  Step();
  const auto& bar = RcCoSystem::Instance().CollectItems;
  EXPECT_EQ(std::count(bar.begin(), bar.end(), held), 0);
  StepSeconds(2);
  EXPECT_EQ(std::count(items.Items().begin(), items.Items().end(), held), 0);
  // No slot keeps an item that the level has retired.
  for (const auto& item : bar) {
    if (item) EXPECT_EQ(std::count(items.Items().begin(), items.Items().end(), item), 1);
  }
  EXPECT_TRUE(RcCoSystem::Instance().LeftSpace());
  EXPECT_EQ(std::count(bar.begin(), bar.end(), nullptr), RcCoSystem::kSlots);
}

TEST_F(TMatchBoosts, ABoostChosenBeforeTheLevelIsUsedOnceASecondAfterPlayBegins) {
  auto& choice = RcModel::StorageTMatch().LevelBoost();
  choice.SetUseLighting(true);
  choice.SetUseClock(false);
  std::vector<std::pair<int, double>> used;
  double started = -1;
  Listen(TMatchEvents::kItemUse, [&](const BaseEvent& event) {
    used.emplace_back(event.As<GameItemUseEvent>().itemId, Time::RealtimeSinceStartup());
  });
  Listen(TMatchEvents::kStart, [&](const BaseEvent&) { started = Time::RealtimeSinceStartup(); });
  const int lightnings = Held(ResourceId::Lighting);
  Enter(2);
  ASSERT_GE(started, 0);
  StepSeconds(0.5);
  EXPECT_TRUE(used.empty());
  StepSeconds(1.5);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].first, ToInt(ResourceId::Lighting));
  EXPECT_NEAR(used[0].second - started, 1.0, 0.1);
  EXPECT_EQ(Held(ResourceId::Lighting), lightnings - 1);
  // The choice stays for the next level.
  EXPECT_TRUE(choice.UseLighting());
  StepSeconds(2);
  EXPECT_EQ(used.size(), 1u);
}

}  // namespace
}  // namespace velmora
