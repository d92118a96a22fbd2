/*
 * Checks what the game's own event manager puts into the analytics queue and what it passes to
 * outside services. Several tests compare the whole text of a queued message, so an unexpected
 * field fails as surely as a wrong one. The manager learns about rooms, scenes and levels through
 * ports, which the tests fill with small scripted types or leave empty to see the fallback.
 */
#include "network/analytics/game_bi_manager.h"

#include "analytics/analytics_test.h"
#include "economy/core/resource_id.h"
#include "network/analytics/ports.h"
#include "network/ports.h"
#include "proto/velmora_bi.pb.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

using enum GameEventType;
using Envelope = proto::BiEventVelmora;

// Throws when broken, which makes the building of an event fail before it can be queued.
struct ScriptedRooms : BiRoomsPort {
  int DecoratedNodeCount(int) const override { return broken ? throw std::runtime_error("no rooms") : 3; }
  bool broken = false;
};

class GameBITest : public AnalyticsTest {
 protected:
  GameBIManager& game = GameBIManager::Instance();
  // The game's own, put back for the tests after this one in the same process.
  KeptPort<BiRoomsPort> keptRooms{biRooms};
  KeptPort<BiScenePort> keptScene{biScene};
  KeptPort<BiTileLevelPort> keptTileLevel{biTileLevel};
  KeptPort<BiScrewLevelPort> keptScrewLevel{biScrewLevel};
  KeptPort<TrackingPluginsPort> keptPlugins{trackingPlugins};
  // Must stay below the kept ports: members are initialised in order of declaration, so keptRooms
  // has taken hold of the old port before this replaces it.
  ScriptedRooms& rooms = biRooms.Emplace<ScriptedRooms>();
};

TEST_F(GameBITest, AnEventCarriesItsDetailsAndThePlayersProgress) {
  StorageManager::GetStorage<StorageHome>()->Coins().GetOrAdd("islandId_1")->SetValue(250);
  // The sources have different numbers so that the fields can be told apart: 250 coins, 3 nodes
  // from the scripted rooms, 12 tile levels played, 9 from the played ids and 30 from the screw
  // level.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(12);
  StorageManager::GetStorage<StorageM3Game>()->PlayedLevelIDs().AddRange({7, 9});
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(30);
  game.SendGameEvent(GameEventShopOpen, 5, {}, "lobby");

  // The empty second detail leaves no data2 in the text, while the number 5 arrives as the text
  // "5".
  EXPECT_EQ(Queued<Envelope>().at(0).ShortDebugString(),
            "common { coin: 250 node_count: 3 max_level: 30 level_main: 9 max_level_tile: 12 max_level_screw: 30 } "
            R"(game_event { game_event_type: GAME_EVENT_SHOP_OPEN data1: "5" data3: "lobby" })");
}

TEST_F(GameBITest, AFirstTimeStepGoesOutOnceAndCountsOnlyWhenQueued) {
  rooms.broken = true;
  // This send fails on the broken rooms. It must not mark the step as done, or the first turn of
  // the loop would send nothing for it.
  game.SendGameEvent(GameEventFteLaunchApp);
  rooms.broken = false;
  for (int i = 0; i < 2; ++i) {
    game.SendGameEvent(GameEventFteLaunchApp);
    game.SendGameEvent(GameEventShopOpen);
    game.SendCleanFinishNodeBI(7900899);
    game.SendCleanFinishNodeBI(5);
  }
  std::vector<int> types;
  for (const Envelope& event : Queued<Envelope>()) types.push_back(event.game_event().game_event_type());
  // The first turn gives 0 for the launch, 98 for the shop and 11 for node 7900899, while node 5
  // gives nothing. The second turn adds only the shop's 98, as the launch and the node have had
  // their one time.
  EXPECT_EQ(types, (std::vector{0, 98, 11, 98}));
}

TEST_F(GameBITest, ParsesTheNamesWhoseMemberNameTheConversionGives) {
  EXPECT_EQ(game.TryParseGameEventType("GAME_EVENT_PASS_LV20"), GameEventPassLv20);
  EXPECT_EQ(game.TryParseGameEventType("game_event_pass_lv20"), GameEventPassLv20);
  // Bare numbers are refused as well, even 98, which is the value of the shop event.
  for (const char* name : {"", "GAME_EVENT_NO_SUCH", "98", "99999", "GAME_EVENT_TILE_ENDLESS2SEA_ICON",
                           "GAME_EVENT_TILE_ENDLESS2SEA_REWARDS", "GAME_EVENT_TILE_ENDLESS2SEA_ICON_POP"})
    EXPECT_FALSE(game.TryParseGameEventType(name)) << name;
}

TEST_F(GameBITest, AnItemChangeSaysWhatChangedAndWhere) {
  struct InLevel : BiScenePort {
    Scene Current() const override { return Scene::TileLevel; }
  };
  struct Dungeon : BiTileLevelPort {
    bool IsDungeonLevel() const override { return true; }
  };
  // With no scene port the place falls back to "home".
  biScene.Set(nullptr);
  game.SendItemChangeEvent(ResourceId::SuperBack, -1, 4, {ItemChangeReason::LevelWin, 8});
  biScene.Emplace<InLevel>();
  biTileLevel.Emplace<Dungeon>();
  // An empty reason leaves both the reason and data1 out of the text.
  game.SendItemChangeEvent(ResourceId::AddSeat, 1, 1, {});

  const auto events = Queued<Envelope>();
  EXPECT_EQ(
      events.at(0).item_change().ShortDebugString(),
      R"(item: ITEM_BOOST_SUPERUNDO amount: -1 current: 4 reason: ITEM_CHANGE_REASON_LEVEL_WIN data1: "8" from_type: "home")");
  EXPECT_EQ(events.at(1).item_change().ShortDebugString(), R"(amount: 1 current: 1 from_type: "dungeonlevel")");
}

TEST_F(GameBITest, AScrewResultNeedsARunningLevel) {
  struct Running : BiScrewLevelPort {
    std::optional<ScrewLevelReport> RunningLevel() const override {
      ScrewLevelReport level;
      // The time is cut to whole seconds, not rounded: 10.9 becomes 10.
      level.playSeconds = 10.9f;
      // Joined with a comma after every number, the last included: "2,0,1,".
      level.screwsInHolesAtEachBox = {2, 0, 1};
      return level;
    }
  };
  biScrewLevel.Set(nullptr);
  // With no level running nothing is queued, so the one event counted below is the pass.
  game.SendLevelInfoEvent("quit");
  biScrewLevel.Emplace<Running>();
  // The result gets the prefix "sm". With the flag set smrv is 2, and the score of 25 gives a
  // second score of 50.
  game.SendLevelInfoEvent("pass", "", true, 25);

  ASSERT_EQ(Queued<Envelope>().size(), 1u);
  EXPECT_EQ(Queued<Envelope>()[0].level_info().ShortDebugString(),
            R"(level_result: "smpass" smlevel_time: 10 smover_toolbox_grid_noil_count: "2,0,1," )"
            "smlevel_score: 25 smrv: 2 smlevel_rv_score: 50");
}

TEST_F(GameBITest, MilestonesReachTheOutsideServices) {
  // Notes each call with the service it went to, so one list checks names, receivers and order
  // together.
  struct Plugins : TrackingPluginsPort {
    void TrackFirebaseEvent(const std::string& name) override { heard.push_back("analytics " + name); }
    void TrackAdjustEvent(const std::string& name, const std::string&) override {
      heard.push_back("attribution " + name);
    }
    void LogFacebookAppEvent(const std::string& name) override { heard.push_back("social " + name); }
    std::vector<std::string> heard;
  };
  const Plugins& plugins = trackingPlugins.Emplace<Plugins>();
  // Neither level 25, room 3 nor the shop event reaches an outside service. Room 9 is reported as
  // Room10, and goes out under two spellings.
  game.SendLevelPlayedThirdBI(25);
  game.SendRoomCompleteThirdBI(3);
  game.SendGameEvent(GameEventShopOpen);
  game.SendRoomCompleteThirdBI(9);
  game.SendCompleteDailyBonusBI();
  // The second daily bonus must add nothing: the expected list has it once.
  game.SendCompleteDailyBonusBI();
  Bi().OnThirdPartyTracking("UA_Clicked");

  EXPECT_EQ(plugins.heard,
            (std::vector<std::string>{"social GAME_EVENT_PASS_Room10", "analytics GAME_EVENT_PASS_Room10",
                                      "attribution GAME_EVENT_PASS_Room10", "analytics GameEventPassRoom10",
                                      "attribution GameEventPassRoom10", "social GAME_EVENT_CompleteDailyBonus",
                                      "attribution UA_Clicked"}));
}

}  // namespace
}  // namespace velmora
