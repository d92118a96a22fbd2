#pragma once

namespace velmora {

// Starts the triple-match mode's state machine and model with the app, and plugs the mode into the home and lobby.
void RegisterTripleMatch();

}  // namespace velmora
