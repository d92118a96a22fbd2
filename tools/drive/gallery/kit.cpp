#include "drive/gallery/exhibits.h"

namespace velmora {

void AddKitExhibits(Gallery& gallery) {}

}  // namespace velmora
