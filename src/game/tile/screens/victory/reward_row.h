#pragma once

#include <string>

#include "engine/canvas/text.h"

namespace velmora {

// Writes the amount of one of the victory window's reward items.
inline void ShowAmount(Node& item, int amount) { item.Child<Text>("Text")->SetText(std::to_string(amount)); }

}  // namespace velmora
