#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace velmora {

// Any message of proto/.
using IMessage = google::protobuf::Message;

// How messages travel: encoded, gzipped when large, then enciphered with the API secret. Failures throw.
namespace Wire {

constexpr std::size_t kLargestUncompressed = 1024;
// Far beyond any real reply; a few bytes of gzip could otherwise fill the memory.
constexpr std::size_t kLargestUnpacked = 64 << 20;

struct Body {
  std::string bytes;
  bool compressed = false;
};

Body Seal(std::string encoded, std::string_view secret, bool mayCompress);
std::string Open(const Body& body, std::string_view secret);

std::string Gzip(std::string_view bytes);
std::string Gunzip(std::string_view bytes);

// Equal messages give equal bytes: maps are written in the order of their keys.
std::string Encode(const IMessage& message);
std::shared_ptr<IMessage> Parse(const std::string& name, const std::string& encoded);

// The class name without its package: "CHeartBeat".
const std::string& NameOf(const IMessage& message);
// "SHeartBeat" for "CHeartBeat".
std::string ReplyNameOf(std::string_view requestName);

}  // namespace Wire

}  // namespace velmora
