#include "drive/blemishes.h"

#include <fmt/format.h>

#include <algorithm>

#include "drive/node_search.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/render/screen.h"

namespace velmora {
namespace {

// Keys are single words with underscores, which no language's words are. An unfilled pattern is as bad.
bool LooksLikeKey(std::string_view text) {
  const auto inKey = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; };
  if (text.find("&key") != text.npos || text.find("{0") != text.npos || text.find("%{") != text.npos) return true;
  return text.find('_') != text.npos && std::ranges::all_of(text, inKey) && !std::isdigit(text.back());
}

bool HangsOffScreen(Node& button) {
  constexpr float kSlackPixels = 4;
  if (button.GetInParent<ScrollView>() || button.GetInParent<RectMask>()) return false;

  const Rect area = NodeSearch::ScreenArea(button);
  const Vec2 screen = Screen::Size();
  const bool isBackdrop = area.width >= screen.x - kSlackPixels;
  // One that is wholly outside has been put away on purpose, as the bars are while a room is decorated.
  const bool isPutAway = !area.Overlaps({0, 0, screen.x, screen.y});
  const bool inside = area.x >= -kSlackPixels && area.y >= -kSlackPixels &&
                      area.x + area.width <= screen.x + kSlackPixels && area.y + area.height <= screen.y + kSlackPixels;
  return !isBackdrop && !isPutAway && !inside;
}

}  // namespace

std::vector<std::string> FindBlemishes() {
  std::vector<std::string> blemishes;
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    if (const auto text = node->Get<Text>(); text && text->Enabled()) {
      if (text->Overflows())
        blemishes.push_back(fmt::format("{}: \"{}\" overflows its box", node->Path(), text->GetText()));
      if (LooksLikeKey(text->GetText()))
        blemishes.push_back(fmt::format("{}: shows the raw \"{}\"", node->Path(), text->GetText()));
    }
    if (node->Get<Button>() && HangsOffScreen(*node))
      blemishes.push_back(node->Path() + ": the button is off the screen");
  }
  return blemishes;
}

}  // namespace velmora
