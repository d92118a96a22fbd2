/*
 * Adds one exhibit for each of two kit layouts, placed without a parent over the empty interface.
 */
#include "drive/gallery/exhibits.h"
#include "engine/assets/assets.h"
#include "engine/layout/layout.h"

namespace velmora {

void AddKitExhibits(Gallery& gallery) {
  for (const std::string name : {"Sampler", "SamplePopup"}) {
    gallery.AddAlone("kit-" + name, [name](Driver&) { Assets::Find<Layout>("Kit/" + name)->Instantiate(nullptr); });
  }
}

}  // namespace velmora
