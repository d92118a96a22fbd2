#pragma once

namespace velmora {

// Gives the profile its exchange with the server.
void RegisterNetwork();

}  // namespace velmora
