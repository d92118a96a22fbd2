#include "modes/triplematch/look/item_look.h"

#include "engine/render/shader.h"

namespace velmora {

void RegisterItemLook() {
  if (Shader::Find(kItemShader)) return;
  Shader::RegisterAs(kItemShader, "Lit");
  Shader::RegisterAs(kPressedItemShader, "LitOutline");
}

}  // namespace velmora
