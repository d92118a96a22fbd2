#pragma once

namespace velmora {

// From now on, a payment that the purchase manager finds paid but undelivered is paid out by the shop model as soon as
// the player is at home.
void ListenForPendingPayments();

}  // namespace velmora
