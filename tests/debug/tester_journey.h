#pragma once

#include <string>
#include <string_view>

#include "drive/driver.h"
#include "engine/input/input.h"
#include "support/engine_test.h"

namespace velmora {

// The options panel of a tester's build, driven by taps.
struct TesterPanel {
  void Open(std::string_view category) {
    if (!game.Sees("DebugOverlay/Panel/Frame")) game.Tap("DebugOverlay/Trigger");
    // The categories' column, in pixels from the left of the driver's screen.
    constexpr float kCategories = 150;
    const std::string path = "Categories/" + std::string(category);
    Reveal(path, kCategories);
    game.Tap(path);
  }
  // Scrolls a column of the panel by drags until the node shows: the options' unless told.
  void Reveal(const std::string& path, float column = 500) {
    constexpr int kDrags = 16;
    // Pixels of the driver's screen, from its top: the middle of the list, moved up.
    const Vec2 from{column, 900}, to{column, 500};
    // Rows made this frame are laid out by the next.
    game.Step(2);
    for (int drag = 0; drag < kDrags && !game.CanTap(path); ++drag) {
      game.Drag(from, to, 0.3);
      game.Wait(0.6);
    }
  }
  void Press(std::string_view member) {
    const std::string path = "Options/" + std::string(member);
    Reveal(path);
    game.Tap(path);
  }
  void Enter(std::string_view member, std::string_view value) {
    const std::string path = "Options/" + std::string(member) + "/Field";
    Reveal(path);
    game.Tap(path);
    // The new value replaces the one shown.
    Input::InjectKeyPress(Key::A, {.control = true});
    game.Step();
    game.Type(value);
    Input::InjectKeyPress(Key::Enter);
    game.Step(2);
  }
  std::string Shown(std::string_view member) {
    const std::string path = "Options/" + std::string(member) + "/Value";
    Reveal(path);
    return game.TextOf(path);
  }

  Driver& game;
};

// The whole game as a tester's build starts it.
class TesterJourney : public OwnDataTest {
 protected:
  TesterJourney() : game({.tester = true}) {}

  Driver game;
  TesterPanel panel{game};
};

}  // namespace velmora
