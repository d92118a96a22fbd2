#include "engine/physics/physics.h"
#include "modes/screw/core/utils/small_tools.h"

// Apart from the other tools: the layers' names and the touch raycasts each have a RaycastHit of their own.
namespace velmora::ScrewScripts::SceneObjectExtension {

void SetLayer(Node& go, std::string_view layerName, bool includeChild) {
  SetLayer(go, NodeLayers::FromName(layerName), includeChild);
}

}  // namespace velmora::ScrewScripts::SceneObjectExtension
