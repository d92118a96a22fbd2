#pragma once

#include "engine/core/wiring.h"

namespace velmora {

// The pages that the text draws its letters on, as the renderer asks them: to tidy up between frames, and, while a
// thing is drawn unseen, to draw a letter not drawn yet ahead of need, or to leave it out. The text fills it.
struct LetterPagesPort {
  virtual ~LetterPagesPort() = default;

  virtual void BetweenFrames() {}
  // Paired, and nested as the drawing is.
  virtual void BeginUnseen(bool lettersAhead) {}
  virtual void EndUnseen(bool lettersAhead) {}
};
inline Port<LetterPagesPort> letterPages{"LetterPages"};

}  // namespace velmora
