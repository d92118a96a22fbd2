#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small helpers for names, keys and paths. Case and white space are ASCII only; see Utf8 for the player's texts.
namespace velmora::Strings {

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);
// Keeps empty pieces, so an empty text gives one.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
// For one segment of an address: every byte but letters, digits and "-._~" as %XX.
std::string EscapeUrlPart(std::string_view text);

}  // namespace velmora::Strings
