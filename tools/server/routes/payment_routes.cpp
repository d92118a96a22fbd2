/*
 * Plays the store's part for purchases. Prepare records a payment as unfulfilled, Fulfill marks it
 * as done once, and ListUnfulfilled gives back those still open, so that the game can finish them
 * later. All three fill their replies through Describe, from the row's id and product.
 */
#include "proto/payment.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

// prices.json gives the price in US dollars of each product id.
void Describe(Call& call, const std::string& paymentId, const std::string& productId, proto::Payment& payment) {
  const Json prices = call.answers.File("prices");
  payment.set_payment_id(paymentId);
  payment.set_player_id(call.playerId);
  payment.set_product_id(productId);
  // The price is looked up anew for each reply and is not part of the payment's row, so an edited
  // price file also changes payments made earlier. A product without a price costs "0" and is not
  // refused.
  payment.set_price_u_s(prices.Contains(productId) ? prices[productId].AsString() : "0");
  // No money moves.
  payment.set_is_test(true);
}

ErrorCode Prepare(Call& call, const proto::CPreparePayment& request, proto::SPreparePayment& reply) {
  if (request.product_id().empty()) return ErrorCode::ParameterError;
  // The count covers the payments of all players: with 4 rows the next id is "payment-5". Ids stay
  // unique only as long as no row is ever deleted.
  const int64_t count = call.database.First("SELECT count(*) FROM payments")->Number(0);
  const std::string paymentId = "payment-" + std::to_string(count + 1);
  call.database.Run("INSERT INTO payments VALUES (?, ?, ?, 0)", {paymentId, call.playerId, request.product_id()});
  Describe(call, paymentId, request.product_id(), *reply.mutable_payment());
  return ErrorCode::Success;
}

ErrorCode Fulfill(Call& call, const proto::CFulfillPayment& request, proto::SFulfillPayment& reply) {
  // The player is part of the search, so a payment of someone else is answered like one that does
  // not exist.
  const auto row = call.database.First("SELECT product, fulfilled FROM payments WHERE id = ? AND player = ?",
                                       {request.payment_id(), call.playerId});
  if (!row) return ErrorCode::PaymentNotExistsError;
  // The flag turns down a second fulfilment, so one payment is not granted twice.
  if (row->Number(1)) return ErrorCode::PaymentAlreadyFulfilledError;

  call.database.Run("UPDATE payments SET fulfilled = 1 WHERE id = ?", {request.payment_id()});
  Describe(call, request.payment_id(), row->Text(0), *reply.mutable_payment());
  reply.mutable_payment()->set_status(proto::Payment::FULFILLED);
  return ErrorCode::Success;
}

ErrorCode ListUnfulfilled(Call& call, const proto::CListUnfulfilledPayments&, proto::SListUnfulfilledPayments& reply) {
  // Row ids follow the order of insertion, so the oldest open payment comes first.
  const auto rows = call.database.Run(
      "SELECT id, product FROM payments WHERE player = ? AND NOT fulfilled ORDER BY rowid", {call.playerId});
  for (const auto& row : rows) Describe(call, row.Text(0), row.Text(1), *reply.add_payments());
  return ErrorCode::Success;
}

}  // namespace

void AddPaymentRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS payments (id PRIMARY KEY, player, product, fulfilled)");
  router.Add(Prepare);
  router.Add(Fulfill);
  router.Add(ListUnfulfilled);
}

}  // namespace velmora::server
