#pragma once

#include "network/core/wire.h"

namespace velmora {

// Copies the payload into the envelope's field of its class. Throws std::invalid_argument when there is none.
void SetPayload(IMessage& envelope, const IMessage& payload);

}  // namespace velmora
