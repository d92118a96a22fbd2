/*
 * Answers the game's ad requests from the "ads" answers file. The settings replies are copied from
 * a section of it, a bid is also measured against the floor found there, and NextAd walks through
 * its campaigns. The place in that walk is kept in the ad_requests table, one count for each
 * player and delivery range, so it carries on across calls.
 */
#include <fmt/format.h>

#include "proto/ua_platform_api.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

void ReadSection(Call& call, std::string_view section, IMessage& message) {
  const Json json = call.answers.File("ads")[section];
  // A section that the file lacks leaves the reply as it was, and the handler still reports
  // success.
  if (!json.IsNull()) ReadMessage(json, message);
}

ErrorCode Splitter(Call& call, const proto::CGetAdvertisementSplitter&, proto::SGetAdvertisementSplitter& reply) {
  ReadSection(call, "splitter", reply);
  return ErrorCode::Success;
}

ErrorCode BiddingSetting(Call& call, const proto::CGetAdvertisementBiddingSetting&,
                         proto::SGetAdvertisementBiddingSetting& reply) {
  ReadSection(call, "biddingSetting", reply);
  return ErrorCode::Success;
}

// An ad that pays less than the player's floor is to be thrown away.
ErrorCode Bidding(Call& call, const proto::CGetAdvertisementBidding& request, proto::SGetAdvertisementBidding& reply) {
  // The section must be read first, as it puts the floor in the reply that the next line compares
  // with. Revenue equal to the floor is kept.
  ReadSection(call, "bidding", reply);
  reply.set_is_discard(request.revenue() < reply.user_ecpm_floor());
  return ErrorCode::Success;
}

// Each request gets the next of the campaigns, whose files are named from the resource root.
ErrorCode NextAd(Call& call, const proto::CGetAdvertisement& request, proto::SGetAdvertisement& reply) {
  const Json campaigns = call.answers.File("ads")["campaigns"];
  // With no campaigns the reply holds no ad and the count stays as it is. This also keeps the
  // remainder below from dividing by zero.
  if (campaigns.Size() == 0) return ErrorCode::Success;
  const int64_t served = call.database
                             .First(
                                 "INSERT INTO ad_requests VALUES (?, ?, 1) ON CONFLICT DO UPDATE "
                                 "SET count = count + 1 RETURNING count",
                                 {call.playerId, request.delivery_range()})
                             ->Number(0);
  proto::Advertisement& ad = *reply.add_advertisement();
  // The count starts at 1, hence the minus one: with 3 campaigns, requests 1, 2 and 3 get indexes
  // 0, 1 and 2, and request 4 gets 0 again.
  ReadMessage(campaigns.At((served - 1) % campaigns.Size()), ad);
  // Player 7's third request for range 2 gets "7-2-3". The count only grows, so no later request
  // of that pair repeats the id.
  ad.set_instance_id(fmt::format("{}-{}-{}", call.playerId, request.delivery_range(), served));
  for (std::string* url : {ad.mutable_ad_url(), ad.mutable_play_url()}) {
    // An empty URL stays empty, so that it does not turn into the bare resource root.
    if (!url->empty()) *url = call.url + "/res/" + *url;
  }
  return ErrorCode::Success;
}

}  // namespace

void AddAdRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS ad_requests (player, format, count, PRIMARY KEY (player, format))");
  router.Add(Splitter);
  router.Add(BiddingSetting);
  router.Add(Bidding);
  router.Add(NextAd);
}

}  // namespace velmora::server
