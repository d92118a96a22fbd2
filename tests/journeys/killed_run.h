#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "drive/driver.h"

namespace velmora {

// A run in a process of its own, which ends with no chance to save.
inline void PlayAndKill(const std::function<void(Driver&)>& play) {
  const auto run = [&] {
    Driver game;
    game.EnterLobby();
    play(game);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
}

}  // namespace velmora
