/*
 * Sockets enter themselves in one shared list while they live, and Unwired asks each of them what
 * is still missing.
 */
#include "engine/core/wiring.h"

#include <algorithm>

#include "engine/core/log.h"

namespace velmora {
namespace {

// A local static is ready for the first socket, in whatever order the units' static objects are
// built.
std::vector<const Socket*>& AllSockets() {
  static std::vector<const Socket*> sockets;
  return sockets;
}

}  // namespace

Socket::Socket(std::string_view name) : _name(name) { AllSockets().push_back(this); }

Socket::~Socket() { std::erase(AllSockets(), this); }

std::vector<std::string> Socket::Unwired() {
  std::vector<std::string> names;
  for (const Socket* socket : AllSockets()) socket->ListUnwired(names);
  std::ranges::sort(names);
  return names;
}

void Socket::ThrowNoSuchSlot(std::string_view slot) const { throw EngineError("{} has no slot \"{}\"", _name, slot); }

}  // namespace velmora
