/*
 * Pins the bytes and names that the game shares with its server. Wire is at the centre: it makes a
 * message from its name, encodes it, and seals the body by enciphering and sometimes compressing
 * it, which Open undoes. The message tests stop at the encoded bytes, the Wire tests go on to the
 * sealed ones, and the route tests check the route table against the names that Wire can parse.
 * Most expectations are literals, so a changed field number, enum name or route count shows up
 * here as a failure.
 */
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "framework/crypto/encoding.h"
#include "network/core/api_config.h"
#include "network/core/url.h"
#include "network/core/wire.h"
#include "proto/activity.enums.h"
#include "proto/bi.enums.h"
#include "proto/common.enums.h"
#include "proto/error_code.enums.h"
#include "proto/others.pb.h"
#include "proto/ua_platform_api.enums.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {
namespace {

TEST(Messages, EncodeToTheBytesThatTheServerExpects) {
  // The hex is protobuf's encoding, tag by tag. For SGetConfig, 42 is field 8 with a length, 03
  // says three bytes follow, and 0a 01 31 is field 1 holding '1'. In level_info, c5 08 is field
  // 136 with four fixed bytes, and 0000803f is 1.0 with its low byte first. The -1 takes ten bytes
  // because a negative varint is written as 64 bits.
  const struct {
    std::string name, text, hex;
  } cases[] = {
      {"SGetConfig", "config { json: '1' }", "42030a0131"},
      {"File", "file_type: 'a' file_data: 'b'", "0a01611a0162"},
      {"WebsocketMessage", "error_number: 6", "3006"},
      {"Request", "c_heart_beat {}", "820400"},
      {"Response", "error_code: TOKEN_EXPIRE_ERROR", "0810"},
      {"CGetSegmentationConfig", "config_group_id { key: 'k' value: 3 }", "12050a016b1003"},
      {"Personas", "last_login_date: 1", "b00201"},
      {"CLogin", "platform: PLATFORM_GOOGLE", "800103"},
      {"SBindApple", "apple_account_id: 'x'", "8a010178"},
      {"CBindFirebase", "firebase_instance_id: 'x'", "0a0178"},
      {"SGetPlayerProperties", "player_properties { max_level_id: 1 }", "1203d80201"},
      {"Mail", "validTime: 1", "880101"},
      {"Payment", "status: FULFILLED is_test: true localized_price: 'x'", "600268019a010178"},
      {"CGetProfile", "old_version: 7", "1007"},
      {"SUpdateProfile", "profile { force: true }", "12021801"},
      {"ShopSaleConfig", "shop_sale_data1: -1", "20ffffffffffffffffff01"},
      {"CAutoSendUserComplainMessage", "id: 5 locale: 'en'", "08051202656e"},
      {"CGetResActivities", "platform: PLATFORM_GOOGLE version: 1", "08031001"},
      {"CListLeaderboard", "desc: true", "2001"},
      {"BundleResActivity", "img_url: 'x'", "4a0178"},
      {"Gift", "gift_info {}", "3a00"},
      {"CGetAdvertisement", "ua_sdk_version: 2", "800102"},
      {"BiEvent", "common { sequence: 1 }", "0a03e00301"},
      {"BiEventCommon", "error_event { error_name: 'x' }", "5a03120178"},
      {"BiEventVelmora", "level_info { smrv: 1 }", "5206c5080000803f"},
      {"BiEventVelmora", "game_event { game_event_type: SMGAME_EVENT_PASS_LV150 }", "5a0308cc08"},
      {"SGetABTestConfig", "abtest_config { key: 'k' value { group: 'g' payload: 'p' } }",
       "0a0b0a016b12060a0167120170"},
      {"PNotificationMessage", "notification_type: 'S' notification_data: '\\010\\007'", "0a015312020807"},
      {"SClaimCoupon", "coupon { rewards { reward_type: '1' reward_value: 5 } }", "0a0722050a01311005"},
      {"SGetAdMediationConfigs", "json: '{}'", "0a027b7d"},
      {"CHeartBeat", "", ""},
  };
  for (const auto& [name, text, hex] : cases) {
    // Parsing no bytes gives an empty message of the type with that name, which the text then
    // fills.
    const auto message = Wire::Parse(name, "");
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, message.get())) << name;
    EXPECT_EQ(ToHex(Wire::Encode(*message)), hex) << name;
  }
}

// A reader keeps what it does not know, and writes it out again.
TEST(Messages, KeepFieldsThatTheyDoNotKnow) {
  // 0a is field 1 with a length, but the table above shows config at field 8 (42), so these bytes
  // must survive as an unknown field.
  const std::string configInFieldOne = "\x0a\x01\x31";
  const auto reply = Wire::Parse("SGetConfig", configInFieldOne);
  EXPECT_FALSE(static_cast<const proto::SGetConfig&>(*reply).has_config());
  EXPECT_EQ(Wire::Encode(*reply), configInFieldOne);
}

TEST(Messages, EnumValuesHaveTheNamesThatAnalyticsReports) {
  EXPECT_EQ(EnumName(ErrorCode{50}), "ProfileVersionConflictionError");
  // A value that has no name is reported as its number.
  EXPECT_EQ(EnumName(ErrorCode{500}), "500");
  EXPECT_EQ(EnumName(Platform{4}), "Wp8");
  EXPECT_EQ(EnumName(CommonGameEventType{41}), "SocketIoError");
  EXPECT_EQ(EnumName(CommonGameEventType{46}), "CommonGameEventLaunchApp");
  EXPECT_EQ(EnumName(CommonOpsEventType{16}), "Xmas20191");
  EXPECT_EQ(EnumName(GameEventType{410}), "GameEventTileEndless2SeaRewards");
  EXPECT_EQ(EnumName(ItemChangeReason{518}), "SmitemChangeReasonDailybonus");
  EXPECT_EQ(EnumName(ActivityMode{0}), "OperatingMode");
  EXPECT_EQ(EnumName(AdFormatType{0}), "Unknown");
  EXPECT_EQ(EnumName(AdFormatType{1}), "RewardedVideoAd");
  EXPECT_EQ(EnumName(PluginNameType{2}), "LevelPlay");

  // The match is on the name's text, so a new event with Fte anywhere in its name raises the count
  // below.
  const auto isFirstStep = [](GameEventType type) { return EnumName(type).find("Fte") != std::string::npos; };
  EXPECT_EQ(std::ranges::count_if(EnumValues<GameEventType>(), isFirstStep), 153);
}

TEST(Routes, EachHasItsMessagesAndAnAddressOfItsOwn) {
  std::set<std::string> addresses;
  for (const auto& [name, route] : APIConfig::Load()) {
    // Empty bytes decode to a message with nothing set, so what these two lines test is that both
    // names are known.
    EXPECT_NO_THROW(Wire::Parse(name, "")) << name;
    EXPECT_NO_THROW(Wire::Parse(Wire::ReplyNameOf(name), "")) << name;
    // The set drops repeats: two routes with the same method and uri count once. A new route with
    // its own address raises the 69.
    addresses.insert(route.method + route.uri);
  }
  EXPECT_EQ(addresses.size(), 69u);
}

TEST(Routes, ANamedSetAddsOnlyItsOwn) {
  const RouteTable table = APIConfig::Load("LeaderboardAPIConfig");
  EXPECT_TRUE(table.contains("CLogin") && table.contains("CListLeaderboard"));
  EXPECT_FALSE(table.contains("CGetPersonas"));
  // A name that matches no set still gives a table, smaller by the seven routes that the
  // leaderboard set adds.
  EXPECT_EQ(APIConfig::Load("NoSuchSet").size(), table.size() - 7);
}

// RC4 under "Key" turns "Plaintext" into bb f3 16 e8 d9 40 af 0a d3, which gives the key stream of the first bytes.
TEST(Wire, EnciphersTheEncodedMessage) {
  proto::CGetConfig request;
  request.set_route("Plaint");
  // The key stream is the comment's bytes xor "Plaintext": eb 9f 77 81 b7 34 ca 72. The encoded
  // request is 0a 06 and then "Plaint", so the first byte is 0a ^ eb = e1 and the second 06 ^ 9f =
  // 99.
  EXPECT_EQ(ToHex(Wire::Seal(Wire::Encode(request), "Key", true).bytes), "e19927edd65da406");
  EXPECT_EQ(Wire::Seal(Wire::Encode(proto::CHeartBeat()), "Key", true).bytes, "");
}

TEST(Wire, CompressesOnlyLargeBodiesOnRoutesThatAllowIt) {
  // The limit is exclusive: 1024 bytes stay plain and 1025 are compressed, provided the route
  // allows it.
  const struct {
    size_t size;
    bool allowed, compressed;
  } cases[] = {{0, true, false}, {1024, true, false}, {1025, true, true}, {100'000, true, true}, {1025, false, false}};
  for (const auto& [size, allowed, compressed] : cases) {
    const std::string plain(size, 'a');
    const Wire::Body body = Wire::Seal(plain, "key", allowed);
    EXPECT_EQ(body.compressed, compressed) << size;
    EXPECT_EQ(Wire::Open(body, "key"), plain) << size;
  }
}

TEST(Wire, RefusesATruncatedOrBoundlessGzipStream) {
  // Zeros pack very small, so the limit has to hold for the unpacked bytes and not for the size of
  // the input.
  const std::string packed = Wire::Gzip(std::string(Wire::kLargestUnpacked + 1, '\0'));
  EXPECT_THROW(Wire::Gunzip(packed), std::runtime_error);
  EXPECT_THROW(Wire::Gunzip(packed.substr(0, 100)), std::runtime_error);
}

TEST(Url, IsPrivateOnlyOverTlsOrLoopback) {
  for (const char* text : {"https://example.com/a", "http://127.0.0.1:80", "http://localhost", "ws://[::1]:9/"}) {
    EXPECT_TRUE(Url::Parse(text).value().IsPrivate()) << text;
  }
  for (const char* text : {"http://example.com", "http://127.0.0.1.example.com", "http://127.0.0.1@example.com"}) {
    EXPECT_FALSE(Url::Parse(text).value().IsPrivate()) << text;
  }
  EXPECT_FALSE(Url::Parse("file:///etc/passwd"));
}

}  // namespace
}  // namespace velmora
