/*
 * Drives the managers that sort a player into types, groups and tests, against a scripted server
 * and a fresh profile. Answer and server.Expect queue replies by request name, a manager is then
 * asked to sync or fetch, and Step lets the reply arrive. Replies are used in the order they were
 * queued. The results are read back from the manager, from the stored profile or from the
 * analytics events.
 */
#include <gmock/gmock.h>

#include "engine/data/preferences.h"
#include "framework/events/sdk_events.h"
#include "network/player/ab_test_manager.h"
#include "network/player/player_properties_manager.h"
#include "network/player/user_group_config_manager.h"
#include "network/ports.h"
#include "proto/abtest_api.pb.h"
#include "proto/others.pb.h"
#include "proto/personas_api.pb.h"
#include "proto/remote_config.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "support/kept_slots.h"
#include "support/server_test.h"

namespace velmora {
namespace {

using testing::ElementsAre;
using enum PlayerPurchaseType;

class Player : public ServerTest {
 protected:
  // The storage manager takes ownership of the new root, so the reference is fetched back from it
  // and holds until the next Init.
  static StorageCommon& NewProfile() {
    std::vector<std::unique_ptr<StorageBase>> roots;
    roots.push_back(std::make_unique<StorageCommon>());
    StorageManager::Instance().Init(std::move(roots));
    return *StorageManager::GetStorage<StorageCommon>();
  }

  template <class Reply>
  void Answer(const std::string& text) {
    // Replies are named S and requests C, so SGetPersonas is queued as the answer to CGetPersonas.
    server.Expect("C" + Reply::descriptor()->name().substr(1),
                  {.reply = std::make_shared<Reply>(MessageFrom<Reply>(text))});
  }

  // Members are initialised in this order, so the new profile is in place before the properties
  // manager is asked for.
  StorageCommon& common = NewProfile();
  PlayerPropertiesManager& properties = PlayerPropertiesManager::Instance();
};

TEST_F(Player, PersonasGoUpComeBackAndAreKeptOnTheDevice) {
  // Read as Base64, four slashes are the bytes ff ff ff, a varint that does not end. Init has to
  // get past such a stored value.
  Preferences::SetString(PlayerPropertiesManager::PLAYER_PROPERTIES_KEY, "////");
  common.SetCountry("NZ");
  properties.Init();
  StepSeconds(121);
  EXPECT_TRUE(properties.IsInitialized());
  EXPECT_EQ(server.Received("CGetPersonas").size(), 2u);

  // Nothing is stepped after Load, so what the second manager knows comes from the device and not
  // from a reply.
  const auto nextRun = Spawn<PlayerPropertiesManager>();
  nextRun->Load();
  EXPECT_EQ(nextRun->PlayerProperties().country(), "NZ");
  EXPECT_EQ(nextRun->PlayerProperties().network_type(), "Wifi");
}

TEST_F(Player, EverySyncIsAnsweredAndReleasesTheLock) {
  std::vector<bool> answers;
  const auto sync = [&] { properties.Sync([&](bool success) { answers.push_back(success); }); };
  Answer<proto::SGetPersonas>("");
  server.Expect("CGetPersonas", {.httpStatus = 500});

  // This sync is still under way when the loop makes its first, which is refused at once with
  // false. The empty reply and the 500 give the next two, and the last sync succeeds only if both
  // failures released the lock. The refused one sends nothing, hence three requests.
  sync();
  for (int i = 0; i < 3; ++i) {
    sync();
    Step(3);
  }
  EXPECT_THAT(answers, ElementsAre(false, false, false, true));
  EXPECT_EQ(server.Received("CGetPersonas").size(), 3u);
}

TEST_F(Player, ACampaignTakesTheTypeOfTheFirstPatternThatFits) {
  // The campaign has no 3, so "sale 3" must be passed over. Its 2 would have given
  // HIGH_POSSIBILITY_TO_PAY, as the whale pattern in the next test does.
  common.Marketing().SetCampaign("Summer Sale 2");
  const std::pair<std::string, PlayerPurchaseType> cases[] = {
      {R"({"sale 3": 2, "summersale": 3, "sale": 4})", LOW_POSSIBILITY_TO_PAY},
      {R"({"summer": 0, "sale": "many", "2": "4"})", NO_POSSIBILITY_TO_PAY},
      {R"({"summer": 2.5})", UNKNOWN},
      {"not json", UNKNOWN},
  };
  for (const auto& [json, expected] : cases) {
    Answer<proto::SGetConfig>("config { json: '" + json + "' }");
    // The optional tells a callback with UNKNOWN from no callback at all, so even unreadable JSON
    // has to be answered.
    std::optional<PlayerPurchaseType> answer;
    properties.FetchMarketingOverrides([&](PlayerPurchaseType type) { answer = type; });
    Step(3);
    EXPECT_EQ(answer, expected) << json;
  }
}

TEST_F(Player, RevenueOutranksACampaignWhichOutranksThePrediction) {
  struct Prediction : NetworkRemoteConfigPort {
    bool IsInitialized() const override { return true; }
    // Any key but the most likely one is true, which makes the prediction LOW_POSSIBILITY_TO_PAY.
    bool GetBool(const std::string& key) const override { return key != "purchase_probability_most_likely"; }
  };
  const KeptPort keptConfig(networkRemoteConfig);
  networkRemoteConfig.Emplace<Prediction>();
  properties.FetchPlayerPurchaseType();
  EXPECT_EQ(properties.PurchaseType(), LOW_POSSIBILITY_TO_PAY);

  common.Marketing().SetCampaign("whales");
  Answer<proto::SGetConfig>(R"(config { json: '{"whale": 2}' })");
  StepSeconds(121);
  // No step follows this fetch, so the campaign's reply must have come in during the 121 seconds
  // before it.
  properties.FetchPlayerPurchaseType();
  EXPECT_EQ(properties.PurchaseType(), HIGH_POSSIBILITY_TO_PAY);
  Exchange<proto::SHeartBeat>(proto::CHeartBeat());
  EXPECT_EQ(server.Received("CHeartBeat").back().headers.at("x-user-group"), "2");

  common.SetRevenueUSDCents(99);
  properties.FetchPlayerPurchaseType();
  EXPECT_EQ(properties.PurchaseType(), PAID);
}

TEST_F(Player, GroupsAreNotedAfterTheCallbackAndTheCampaignOnlyWhenTheServerChose) {
  auto& groups = UserGroupConfigManager::Instance();
  std::vector<uint32_t> seen;
  // Notes the group stored at the moment of the callback. The first reply brings 3 but 0 is seen,
  // because the store is written afterwards; 999 marks a failure.
  const auto look = [&](bool success, const proto::SGetSegmentationConfig*) {
    seen.push_back(success ? common.RemoteGroupIdDatas().ValueOr("m") : 999);
  };
  Answer<proto::SGetSegmentationConfig>("group_id_data { key: 'm' value: 3 } campaign_type_code: 7");
  Answer<proto::SGetSegmentationConfig>("group_id_data { key: 'm' value: 4 }");
  server.Expect("CGetSegmentationConfig", {.httpStatus = 500});

  groups.Request(std::vector<std::string>{"m"}, look);
  Step(3);
  using Known = OrderedMap<std::string, uint32_t>;
  for (const Known& known : {Known(), Known{{"m", 4}}, Known{{"m", 5}}}) {
    groups.Request(known, look);
    Step(3);
  }
  // Four requests are made, and one of them brings neither a callback nor an event.
  EXPECT_THAT(seen, ElementsAre(0, 3, 999));
  EXPECT_EQ(common.RemoteGroupIdDatas()["m"], 4u);
  // The second reply has no campaign code, so the 7 from the first must stay, just as the failure
  // leaves group 4.
  EXPECT_EQ(common.CampaignTypeCode(), 7);
  std::erase_if(analytics.events, [](const std::string& event) { return !event.starts_with("UserGroup"); });
  EXPECT_THAT(analytics.events,
              ElementsAre("UserGroupConfigSuccess m 3", "UserGroupConfigSuccess m 4", "UserGroupConfigFailure 500"));
}

TEST_F(Player, ABTestsSurviveAnEmptyPayloadAFailureAndADamagedStore) {
  auto& tests = ABTest::ABTestManager::Instance();
  // The events last the process: what was heard goes with the test, and the listener with it.
  const auto finishes = std::make_shared<std::vector<bool>>();
  // The listener holds a bare pointer, because a shared one would keep the vector alive for as
  // long as the subscription.
  EventManager::Instance().Subscribe<ABTestRequestFinishEvent>(Guard(
      finishes, [heard = finishes.get()](const ABTestRequestFinishEvent& event) { heard->push_back(event.success); }));
  Answer<proto::SGetABTestConfig>(
      "abtest_config { key: 'a' value { group: '0' } } abtest_config { key: 'b' value { group: '1' payload: 'hard' } "
      "}");
  server.Expect("CGetABTestConfig", {.httpStatus = 500});
  Answer<proto::SGetABTestConfig>("");
  for (int i = 0; i < 3; ++i) {
    tests.Init();
    Step(3);
  }
  EXPECT_THAT(*finishes, ElementsAre(true, false, true));
  // The last reply is empty but successful, and it must not wipe the groups and payloads from the
  // first.
  EXPECT_THAT(common.Abtests().Values(), ElementsAre("0", "1"));
  EXPECT_EQ(tests.GetConfig("a"), "");
  EXPECT_EQ(tests.GetConfig("b"), "hard");

  // The second value is valid Base64, three zero bytes, so decoding alone does not reveal the
  // damage.
  for (const char* damaged : {"not Base64!", "AAAA"}) {
    Preferences::SetString("ABTEST_b", damaged);
    EXPECT_EQ(tests.GetConfig("b"), "") << damaged;
  }
}

}  // namespace
}  // namespace velmora
