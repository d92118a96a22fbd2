#include "proto/shop.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

constexpr int64_t kDay = 24 * 3600 * 1000;
constexpr int64_t kWeek = 7 * kDay;
// 1970-01-01 was a Thursday; weeks here start on Mondays.
constexpr int64_t kMondayOffset = 4 * kDay;

// shop.json holds {"shop_sale_configs": [ShopSaleConfig, ...]}. A sale with no "start_time" runs for the current week,
// Monday to Monday in universal time, and its "shop_sale_ins_id" gets the week's number, so that each week's sale is a
// new one and starts from nothing.
ErrorCode GetShopConfig(Call& call, const proto::CGetShopConfig&, proto::SGetShopConfig& reply) {
  const Json shop = call.answers.File("shop");
  const int64_t week = (call.now - kMondayOffset) / kWeek;
  for (Json sale : shop["shop_sale_configs"].Items()) {
    if (!sale.Contains("start_time")) {
      const int64_t start = week * kWeek + kMondayOffset;
      sale.Set("start_time", Json(start));
      sale.Set("end_time", Json(start + kWeek));
      sale.Set("shop_sale_ins_id", Json(sale["shop_sale_ins_id"].AsString() + std::to_string(week)));
    }
    ReadMessage(sale, *reply.add_shop_sale_configs());
  }
  return ErrorCode::Success;
}

}  // namespace

void AddShopRoutes(Router& router) { router.Add(GetShopConfig); }

}  // namespace velmora::server
