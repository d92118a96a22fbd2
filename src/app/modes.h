#pragma once

#include <memory>
#include <string_view>

#include "engine/core/args.h"
#include "engine/core/ref.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

// What the game asks of the games that it hosts beside the tiles. Each lives in its own folder of src/modes/, whose
// register function fills its slot of `modes`.
namespace velmora {

class Lives;
class Node;

// The slot of each is named as its enumerator.
NAMED_ENUM(GameMode, Screw, TripleMatch, Asmr);

// One face for every mode. A mode answers what it has and leaves the rest to the inert defaults, which are also what
// every call meets while the mode is not registered.
struct ModePort {
  virtual ~ModePort() = default;

  // Reads ahead, on other threads, what the first frame of the level to come shows.
  virtual void Preload() {}
  // What Preload read is in hand and on the renderer.
  virtual bool Ready() { return true; }
  // Builds the level that is being entered, from the row that the scene flow was given if the mode takes one; the 3D
  // mode, whose levels its own state machine enters, opens its home.
  virtual void Enter(const Arg& level = {}) {}
  // Moves the level on by a frame, where the scene flow drives it.
  virtual void Update() {}
  // Takes down what Enter built, if it is there.
  virtual void Leave() {}
  // The level that was left has let go of the screen, so that its loading screen may close.
  virtual bool HasLeft() const { return true; }
  virtual void CloseLoading() {}
  virtual void PlayMusic(std::string_view name) {}
  // Readies the mode's home modules on every arrival at the home.
  virtual void PrepareHome() {}
  // Its home is on the screen, over the whole of the tiles' home.
  virtual bool CoversTheHome() const { return false; }
  // The level button of the mode's home, where its rewards fly; empty while that home is not shown.
  virtual Ref<Node> LevelButton() const { return nullptr; }

  // The mode's own lives; null where it has none.
  virtual Lives* OwnLives() { return nullptr; }
  // Of the mode's own number settings; 0 for a missing one.
  virtual int Setting(std::string_view key) const { return 0; }

  // The level that the player plays next, counted from 1.
  virtual int Level() const { return 1; }
  // The levels to pass before the mode shows a banner.
  virtual int BannerUnlockLevel() const { return 1; }
};

inline Slots<std::shared_ptr<ModePort>> modes{"Modes", {"Screw", "TripleMatch", "Asmr"}};

// The registered mode's face, else the inert one.
ModePort& ModeOf(GameMode mode);
bool IsRegistered(GameMode mode);

// For a mode's register function.
template <class Face>
Face& RegisterMode(GameMode mode) {
  auto face = std::make_shared<Face>();
  modes.Fill(EnumName(mode), face);
  return *face;
}

}  // namespace velmora
