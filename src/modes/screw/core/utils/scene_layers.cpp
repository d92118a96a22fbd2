#include "engine/physics/physics.h"
#include "modes/screw/core/utils/small_tools.h"

// Apart from the other tools: the layers' names and the touch raycasts each have a RaycastHit of their own.
namespace velmora::ScrewScripts::SceneObjectExtension {

void SetLayer(Node& go, std::string_view layerName, bool includeChild) {
  SetLayer(go, NodeLayers::FromName(layerName), includeChild);
}

int NameToLayer(std::string_view layerName) { return NodeLayers::FromName(layerName); }

uint32_t LayerMask(std::initializer_list<std::string_view> layerNames) { return NodeLayers::Mask(layerNames); }

}  // namespace velmora::ScrewScripts::SceneObjectExtension
