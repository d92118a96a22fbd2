/*
 * Registers the handlers of every topic with the router and has their tables made.
 */
#include "server/routes/routes.h"

namespace velmora::server {

void AddAllRoutes(Router& router, Database& database) {
  // The mail and coupon handlers keep their answers in this table, which belongs to no single
  // topic.
  AddClaimTable(database);
  AddLoginRoutes(router, database);
  AddBindingRoutes(router);
  AddProfileRoutes(router, database);
  AddPaymentRoutes(router, database);
  AddMailRoutes(router, database);
  AddSupportRoutes(router, database);
  AddCouponRoutes(router, database);
  AddConfigRoutes(router);
  AddActivityRoutes(router);
  AddAdRoutes(router, database);
  AddAnalyticsRoutes(router, database);
  AddShopRoutes(router);
}

}  // namespace velmora::server
