#pragma once

#include <string>

#include "engine/net/http_client.h"

// A small file fetched whole, such as a version file or a digest.
namespace velmora::PlainRequest {

HttpRequest For(std::string url);
bool IsOk(const HttpResponse& response);
// The log's words for an answer that could not be used.
std::string Complaint(const std::string& url, const HttpResponse& response);

}  // namespace velmora::PlainRequest
