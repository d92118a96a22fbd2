/*
 * Delivers profile pictures from memory, from disk or from the network. A picture not yet in
 * memory is looked up on disk and downloaded at the same time, so a callback may run twice, first
 * with the stored picture and then with the fresh one. Only downloads enter the memory cache,
 * which ends further requests for that id.
 */
#include "framework/services/facebook_pic_mgr.h"

#include <zlib.h>

#include "engine/core/files.h"
#include "engine/net/http_client.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"

namespace velmora {
namespace {

// The rooms' blurred pictures share the folder; their names end in ".png".
std::filesystem::path CacheFile(const std::string& fbId) {
  // The checksum is written as a signed number, so 4294967295 becomes "-1". Changing this would
  // orphan the pictures already stored.
  const uLong hash = crc32_z(0, reinterpret_cast<const Bytef*>(fbId.data()), fbId.size());
  return Files::DataFolder() / "ImageCache" / std::to_string(static_cast<int32_t>(hash));
}

void Store(const std::string& fbId, const Bitmap& picture) {
  try {
    Files::Write(CacheFile(fbId), picture.EncodePng());
  } catch (const FileError& error) {
    // A failed write costs only the stored copy; the download still reaches its callback.
    DebugUtil::LogError(error);
  }
}

}  // namespace

void FacebookPicMgr::GetFacebookPic(const std::string& fbId, const PictureCallback& callback) {
  if (fbId.empty() || fbId == "0") return callback(fbId, nullptr);
  if (const auto found = _downloaded.find(fbId); found != _downloaded.end()) return callback(fbId, found->second);
  // Without a callback nobody would receive the stored picture, but the download still fills both
  // caches.
  if (callback) StartRoutine(LoadStored(fbId, callback));
  StartRoutine(Download(fbId, callback));
}

// The parameters are taken by value because the routine outlives the call that starts it.
Routine FacebookPicMgr::LoadStored(std::string fbId, PictureCallback callback) {
  co_await NextFrame();
  const std::optional<std::string> bytes = Files::TryRead(CacheFile(fbId));
  if (const TexturePtr picture = bytes ? Texture::FromBytes(fbId, *bytes) : nullptr) {
    callback(fbId, picture);
  } else {
    Log::Info("downloading new image:{}\tnone is stored", fbId);
  }
}

Routine FacebookPicMgr::Download(std::string fbId, PictureCallback callback) {
  constexpr double kTimeoutSeconds = 20;
  constexpr double kConnectTimeoutSeconds = 5;

  const std::string url = fmt::format("{}/{}/picture?width=84&height=84&type=normal",
                                      ConfigurationController::Instance().SocialPictureHost, Http::Escape(fbId));
  const std::shared_ptr<HttpCall> call =
      Http::Send({.url = url, .timeoutSeconds = kTimeoutSeconds, .connectTimeoutSeconds = kConnectTimeoutSeconds});
  co_await call;

  const HttpResponse& response = call->Response();
  if (response.IsNetworkError()) {
    DebugUtil::LogError("GetPicture() Response null {0}", url);
  } else if (response.status / 100 != 2) {
    DebugUtil::LogError("GetPicture() Unexpected response from server, status = {0}", response.status);
  } else if (std::optional<Bitmap> picture = Bitmap::Decode(response.body)) {
    // Must come first, as the next line moves the bitmap away.
    Store(fbId, *picture);
    _downloaded[fbId] = Texture::FromBitmap(fbId, *std::move(picture));
    callback(fbId, _downloaded[fbId]);
  }
}

}  // namespace velmora
