/*
 * Finds the envelope's field for a payload by comparing message descriptors, so a new payload
 * class needs a field in the oneof and no change here.
 */
#include "network/analytics/payloads.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <stdexcept>

namespace velmora {

void SetPayload(IMessage& envelope, const IMessage& payload) {
  // Only the envelope's first oneof is searched, so the payloads must be declared there.
  const auto& choice = *envelope.GetDescriptor()->oneof_decl(0);
  for (int i = 0; i < choice.field_count(); ++i) {
    if (choice.field(i)->message_type() != payload.GetDescriptor()) continue;
    envelope.GetReflection()->MutableMessage(&envelope, choice.field(i))->CopyFrom(payload);
    return;
  }
  throw std::invalid_argument(Wire::NameOf(payload) + " is no payload of " + Wire::NameOf(envelope));
}

}  // namespace velmora
