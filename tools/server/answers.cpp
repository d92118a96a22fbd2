/*
 * Reads the server's answers from JSON files on disk and turns such JSON into protobuf messages.
 * Both lookups share one parser, which puts the file's name before a parse error, and nothing is
 * kept between calls. A missing file or folder gives an empty result, while a malformed file
 * throws.
 */
#include "server/answers.h"

#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora::server {
namespace {

Json ReadJson(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  try {
    return Json::Parse(text.str());
  } catch (const JsonError& error) {
    throw JsonError(file.filename().string() + ": " + error.what());
  }
}

}  // namespace

Json Answers::File(std::string_view name) const {
  const auto file = _folder / (std::string(name) + ".json");
  return std::filesystem::exists(file) ? ReadJson(file) : Json::EmptyObject();
}

std::map<std::string, Json> Answers::Folder(std::string_view name) const {
  std::map<std::string, Json> files;
  std::error_code missing;
  // The error code keeps a missing folder from throwing: the iterator then starts at its end and
  // the map stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(_folder / name, missing)) {
    if (entry.path().extension() == ".json") files[entry.path().stem()] = ReadJson(entry.path());
  }
  return files;
}

void ReadMessage(const Json& json, IMessage& message) {
  const auto status = google::protobuf::util::JsonStringToMessage(json.Dump(), &message);
  if (!status.ok()) throw std::runtime_error(Wire::NameOf(message) + ": " + status.ToString());
}

}  // namespace velmora::server
