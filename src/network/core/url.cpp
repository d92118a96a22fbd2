/*
 * Takes an address apart with libcurl and tells whether a login token may go there. IsPrivate
 * relies on Parse having settled the scheme and stripped the host to its bare form.
 */
#include "network/core/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace velmora {
namespace {

std::string Piece(CURLU* url, CURLUPart piece) {
  char* text = nullptr;
  curl_url_get(url, piece, &text, 0);
  // libcurl allocates the text, and leaves it null for an absent part, which then reads as empty.
  const std::unique_ptr<char, void (*)(void*)> owner(text, curl_free);
  return text ? text : "";
}

}  // namespace

// Read by the HTTP client's own parser, so that the host checked here is the host that it connects to.
std::optional<Url> Url::Parse(const std::string& text) {
  const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
  // The flag lets ws and wss through even where libcurl lacks them; the scheme check below turns
  // other schemes away.
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }

  const std::string scheme = Piece(parsed.get(), CURLUPART_SCHEME);
  Url url{.secure = scheme == "https" || scheme == "wss",
          .host = Piece(parsed.get(), CURLUPART_HOST),
          .port = Piece(parsed.get(), CURLUPART_PORT),
          .target = Piece(parsed.get(), CURLUPART_PATH)};
  if (!url.secure && scheme != "http" && scheme != "ws") return std::nullopt;

  // "[::1]" becomes the "::1" that IsPrivate compares.
  if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);
  if (url.port.empty()) url.port = url.secure ? "443" : "80";
  if (const std::string query = Piece(parsed.get(), CURLUPART_QUERY); !query.empty()) url.target += "?" + query;
  return url;
}

bool Url::IsPrivate() const {
  if (secure || host == "localhost" || host == "::1") return true;
  in_addr address{};
  // The shift leaves the first byte, which must be 127. A host name does not parse, and is
  // refused.
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && ntohl(address.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
}

}  // namespace velmora
