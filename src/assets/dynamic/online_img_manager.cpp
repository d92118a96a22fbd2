/*
 * Loads pictures by their address and keeps them as files in one folder, with _onlineImgs giving
 * the file for each address. LoadImage tries the stored file first and otherwise downloads, stores
 * and reads it back. LoadSprite only wraps the texture that LoadImage finds.
 */
#include "assets/dynamic/online_img_manager.h"

#include "assets/dynamic/custom_download_subsystem.h"
#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

void OnlineImgManager::LoadImage(const std::string& url, Action<bool, TexturePtr> callback, bool forceRefresh) {
  // A stored picture is answered before LoadImage returns. With forceRefresh the stored one is not
  // even tried, also not when the download fails.
  if (const TexturePtr stored = forceRefresh ? nullptr : LocalLoad(url)) return callback(true, stored);
  DownloadImage(url, [this, url, callback](bool fetched) {
    // Read back through the index, so bytes that were saved but make no texture are reported as a
    // failure.
    const TexturePtr texture = fetched ? LocalLoad(url) : nullptr;
    callback(texture != nullptr, texture);
  });
}

void OnlineImgManager::LoadSprite(const std::string& url, Action<bool, SpritePtr> callback, bool forceRefresh) {
  const auto onTexture = [callback](bool loaded, TexturePtr texture) {
    callback(loaded, loaded ? Sprite::FromTexture(std::move(texture), {0, 0}) : nullptr);
  };
  LoadImage(url, onTexture, forceRefresh);
}

void OnlineImgManager::DownloadImage(const std::string& url, Action<bool> callback) {
  CustomDownloadSubsystem::Instance().Download(url, [this, url, callback](bool fetched, const HttpResponse* response) {
    callback(fetched && Store(url, response->body));
  });
}

TexturePtr OnlineImgManager::LocalLoad(const std::string& url) const {
  const auto file = _onlineImgs.find(url);
  // A file that has vanished from disk counts as not stored, which makes LoadImage fetch it again.
  const auto bytes = file == _onlineImgs.end() ? std::nullopt : Files::TryRead(file->second);
  return bytes ? Texture::FromBytes(url, *bytes) : nullptr;
}

bool OnlineImgManager::Store(const std::string& url, std::string_view bytes) {
  const std::string name = FilePathTools::GetFileName(url);
  if (!FilePathTools::IsSafeRelativePath(name)) return false;
  const std::string file = fmt::format("{}/room_img/{}", FilePathTools::PersistentDataPathPlatform(), name);
  try {
    Files::Write(file, bytes);
  } catch (const FileError& error) {
    DebugUtil::LogError(error);
    return false;
  }
  // Another address with the same last name has just lost its picture.
  std::erase_if(_onlineImgs, [&](const auto& entry) { return entry.second == file; });
  // Set only after the write has succeeded, so the index gains no address without a file.
  _onlineImgs[url] = file;
  DebugUtil::Log("file saved, url = {0}, file = {1}", url, file);
  return true;
}

}  // namespace velmora
