#pragma once

#include <string>
#include <string_view>

namespace velmora {

namespace Sha1 {
// The digest as Base64.
std::string Hash(std::string_view text);
// The digest as 40 lower-case hexadecimal digits.
std::string HashEx(std::string_view text);
}  // namespace Sha1

namespace Md5 {
// The digest as 32 lower-case hexadecimal digits.
std::string HashEx(std::string_view bytes);
}  // namespace Md5

}  // namespace velmora
