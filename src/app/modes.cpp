/*
 * Finds a mode's slot by its enumerator's name; an unfilled slot yields one shared face that does
 * nothing.
 */
#include "app/modes.h"

namespace velmora {

ModePort& ModeOf(GameMode mode) {
  static ModePort inert;
  const std::shared_ptr<ModePort>* face = modes.Find(EnumName(mode));
  return face && *face ? **face : inert;
}

bool IsRegistered(GameMode mode) {
  const std::shared_ptr<ModePort>* face = modes.Find(EnumName(mode));
  return face && *face;
}

}  // namespace velmora
