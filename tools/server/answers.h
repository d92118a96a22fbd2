#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/data/json.h"
#include "network/core/wire.h"

namespace velmora::server {

// The files that the server answers from: content/server/. They are read for each request, so an edit shows at once.
// Names come from the routes' code, never from a request.
class Answers {
 public:
  explicit Answers(std::filesystem::path folder) : _folder(std::move(folder)) {}

  // NAME.json, or an empty object where there is no such file.
  Json File(std::string_view name) const;
  // The JSON files of a sub-folder, by their names without the extension.
  std::map<std::string, Json> Folder(std::string_view name) const;

 private:
  std::filesystem::path _folder;
};

// Fills a message from protobuf's JSON form of it. A member that the message lacks throws.
void ReadMessage(const Json& json, IMessage& message);

}  // namespace velmora::server
