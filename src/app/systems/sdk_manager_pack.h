#pragma once

#include <string>
#include <string_view>

#include "engine/render/sprite_atlas.h"
#include "engine/scene/component.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Sets up the loader and the other services that everything else leans on.
class SDKManagerPack : public GlobalSystem<SDKManagerPack>, public IInitable, public IStart {
 public:
  void Init() override;
  void Start() override;
  void Release() override;

  // Loads an atlas that is asked for by its name or a variant's. An unknown one gets no answer.
  static void OnLoadAtlas(std::string_view atlasName, const Action<SpriteAtlasPtr>& act);

  // Empty until the platform has answered.
  std::string AdvertisingId;

 private:
  void GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error);

  Ref<Node> _node;
};

}  // namespace velmora
