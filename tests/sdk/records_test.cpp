/*
 * Checks the plugins' plain records and helpers on given values, without starting a game or a
 * server. It covers the choice of an ad unit, the plugin configuration, the messages exchanged
 * with native code and a few small utilities. Each test builds its own input, except that the last
 * one uses the pool of integers shared by the process.
 */
#include <gtest/gtest.h>

#include "sdk/ads/mediation/ad_dispatcher.h"
#include "sdk/plugins/core/object_pool.h"
#include "sdk/plugins/core/plugin_config.h"
#include "sdk/plugins/core/util.h"

namespace velmora::Nexlet {
namespace {

TEST(AdChoice, TakesTheDearestThatTheFloorAndTheSplitterAllow) {
  using Offers = std::vector<std::pair<const char*, double>>;
  // UA counts only while the splitter is on. Without bids MAX at 3 wins although UA offers 5; with
  // bids the dearer one does. In the last case UA is ruled out and MAX at 1 is under the floor of
  // 2, so nobody wins, written as 0.
  const struct {
    Offers offers;
    double floor;
    bool bids, splitter;
    double winner;
  } cases[] = {
      {{}, 0, true, true, 0},
      {{{"MAX", 1}, {"UA", 0.5}}, 2, true, true, 0},
      {{{"MAX", 3}, {"UA", 5}}, 0, false, true, 3},
      {{{"MAX", 3}, {"UA", 5}}, 0, true, true, 5},
      {{{"MAX", 3}, {"UA", 5}}, 0, true, false, 3},
      {{{"UA", 5}, {"MAX", 1}}, 2, false, true, 5},
      {{{"UA", 5}, {"MAX", 1}}, 2, false, false, 0},
  };
  for (const auto& [offers, floor, bids, splitter, winner] : cases) {
    AdsUnits units;
    for (const auto& [name, revenue] : offers) {
      units.push_back(std::make_shared<AdsUnitDefine>());
      units.back()->pluginName = name;
      units.back()->ecpmFloor = revenue;
    }
    const AdsUnitPtr picked = AdDispatcher::PickAdsUnitDefine(units, floor, bids, splitter, true);
    SCOPED_TRACE(testing::PrintToString(offers));
    EXPECT_EQ(picked ? picked->ecpmFloor : 0, winner);
    // The chosen unit is taken out of the caller's list; without a winner the list keeps its
    // length.
    EXPECT_EQ(units.size(), offers.size() - (picked ? 1 : 0));
  }
}

TEST(PluginConfig, KnowsPluginsByTheirExactKeysAndSurvivesBeingWritten) {
  const auto read = PluginConfigInfo::Parse(R"({"m_Map": {"Facebook": {}, "FireBase": {}, "Adjust":
      {"events": [{"key": "a", "value": "first"}, {"key": "a", "value": "second"}]}}})");
  // Read a second time from its own text, so the checks hold for writing as well as reading.
  // "Facebook" is no known key and is dropped, and of two events with the same key the first
  // counts.
  const auto config = PluginConfigInfo::Parse(read.ToJsonText());
  EXPECT_EQ(config.map.Keys(), (std::vector<std::string>{"Adjust", "FireBase"}));
  EXPECT_EQ(dynamic_cast<AdjustConfigInfo&>(*config.map.at("Adjust")).GetValue("a"), "first");
  EXPECT_TRUE(PluginConfigInfo::Parse("{}").map.empty());
}

TEST(NativeMessages, CarryProductsAndUsers) {
  // A product takes five fields. The second has only two of them and is left out instead of being
  // read past the end.
  const auto fields = Util::DecodeStructString(Util::EncodeStructString({"p1", "2", "99", "d", "t", "p2", "1"}));
  const auto products = ProductInfo::DecodeMany(fields, 0);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].price, 99);
  EXPECT_EQ(products[0].Encode(), (std::vector<std::string>{"p1", "2", "99", "d", "t"}));

  // Decoding begins at index 1, past the first field. The permission "x" is no number and is
  // skipped, and a message cut off after the name still gives the name.
  const std::vector<std::string> user{"skipped", "7", "Robin", "token", "mail", "2", "1,x,3"};
  EXPECT_EQ(UserInfo::Decode(user, 1)->userPermissions, (std::vector{1, 3}));
  EXPECT_EQ(UserInfo::Decode(std::span(user).first(3), 1)->userName, "Robin");
}

TEST(PluginUtilities, MapNumbersDropEmojiAndHalvePools) {
  // The two ends may come in either order: a quarter of the way from 2 to 10 is 4. Halfway from 1
  // to 10 is 5.5, which is rounded to 6.
  EXPECT_EQ(Util::Float01MapToInteger(0.25f, 10, 2), 4);
  EXPECT_EQ(Util::Float01MapToInteger(0.5f, 1, 10), 6);
  EXPECT_EQ(Util::RemoveEmojiFromString("é😀語"), "é語");

  // Of the five freed, 0 to 4, the shrunken pool hands out 1, as one cut down to 0 and 1 does when
  // the last freed comes out first.
  for (int i = 0; i < 5; ++i) ObjectPool::Get<int>().Free(std::make_unique<int>(i));
  ObjectPool::Shrink();
  EXPECT_EQ(*ObjectPool::Get<int>().Alloc(), 1);
}

}  // namespace
}  // namespace velmora::Nexlet
