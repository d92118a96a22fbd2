#pragma once

#include <map>
#include <string>

#include "engine/core/callback.h"
#include "engine/render/sprite.h"
#include "framework/core/singleton.h"

namespace velmora {

// Loads pictures by their address, each fetched once a run. It needs the CustomDownloadSubsystem.
class OnlineImgManager : public Singleton<OnlineImgManager> {
 public:
  void LoadImage(const std::string& url, Action<bool, TexturePtr> callback, bool forceRefresh = false);
  void LoadSprite(const std::string& url, Action<bool, SpritePtr> callback, bool forceRefresh = false);
  void DownloadImage(const std::string& url, Action<bool> callback);

 private:
  TexturePtr LocalLoad(const std::string& url) const;
  bool Store(const std::string& url, std::string_view bytes);

  // The file of each address.
  std::map<std::string, std::string> _onlineImgs;
};

}  // namespace velmora
