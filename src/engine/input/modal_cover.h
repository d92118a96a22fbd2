#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Counts the enabled components of its kind, so that anyone may ask whether one shows.
template <typename Kind>
class ShowingCount : public Component {
 public:
  static bool AnyShows() { return _showing > 0; }

 protected:
  void OnEnable() override { ++_showing; }
  void OnDisable() override { --_showing; }

 private:
  static inline int _showing = 0;
};

// Marks a screen that covers the whole game and is no part of it. While one shows, pointer events flow even if the
// game has switched them off, so that it can always be answered, and the back key is not the game's.
class ModalCover : public ShowingCount<ModalCover> {};

}  // namespace velmora
