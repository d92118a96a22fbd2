#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/texture.h"
#include "framework/core/manager.h"

namespace velmora {

// Social profile pictures, kept in memory for the run and in files for later runs.
class FacebookPicMgr : public Manager<FacebookPicMgr> {
 public:
  using PictureCallback = Action<const std::string&, TexturePtr>;

  // The callback may come twice: with the picture of an earlier run, then with a fresh one. When neither can be had it
  // does not come at all. An id that is empty or "0" is answered at once with null.
  void GetFacebookPic(const std::string& fbId, const PictureCallback& callback);

 private:
  Routine LoadStored(std::string fbId, PictureCallback callback);
  Routine Download(std::string fbId, PictureCallback callback);

  std::map<std::string, TexturePtr> _downloaded;
};

}  // namespace velmora
