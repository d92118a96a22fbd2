#include "app/ports.h"
#include "drive/gallery/exhibits.h"

namespace velmora {

void AddScrewExhibits(Gallery& gallery) {
  // The first screw level as it opens.
  gallery.AddAlone("screw-Level1", [](Driver& game) {
    screwScene->EnterGame();
    game.Wait(1);
  });
}

}  // namespace velmora
