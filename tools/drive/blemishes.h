#pragma once

#include <string>
#include <vector>

namespace velmora {

// What a player would see to be wrong with the screen: text that overflows its box, a raw key, a button off the screen,
// words that the guide covers, words of one window that show through another's.
std::vector<std::string> FindBlemishes();

}  // namespace velmora
