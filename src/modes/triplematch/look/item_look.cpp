#include "modes/triplematch/look/item_look.h"

#include "engine/physics/physics.h"
#include "engine/render/shader.h"

namespace velmora {

void RegisterItemLook() {
  // Taken at wiring, so that the game and the packer, which both wire it, number it alike.
  NodeLayers::FromName(kItemLayer);
  if (Shader::Find(kItemShader)) return;
  Shader::RegisterAs(kItemShader, "Lit");
  Shader::RegisterAs(kPressedItemShader, "LitOutline");
}

}  // namespace velmora
