/*
 * Puts a ServerProfileExchange into the storageServer port when RegisterNetwork is called.
 */
#include "network/register.h"

#include "network/profile_exchange.h"

namespace velmora {

void RegisterNetwork() { storageServer.Emplace<ServerProfileExchange>(); }

}  // namespace velmora
