#include "drive/blemishes.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "drive/node_search.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/render/screen.h"
#include "ui/windows/ui_window_base.h"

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

// What a player sees of a node: the pictures and texts of it and below it.
std::optional<Rect> DrawnArea(Node& node) {
  std::optional<Rect> area;
  if (!NodeSearch::IsVisible(node)) return area;
  if (const auto graphic = node.Get<Graphic>(); graphic && graphic->Enabled()) area = NodeSearch::ScreenArea(node);
  for (Node* child : node.ChildSpan()) {
    const auto inner = DrawnArea(*child);
    if (!inner) continue;
    area = area ? area->Union(*inner) : *inner;
  }
  return area;
}

// A row or a column sets its children side by side: two that overlap much have a wrong size or spill out of their
// own. A tag or a badge may hang over a neighbour's edge.
void FindCrowding(Node& line, std::vector<std::string>& blemishes) {
  constexpr float kHangingShare = 0.2f;
  const auto size = [](const Rect& area) { return area.width * area.height; };
  std::vector<std::pair<Node*, Rect>> drawn;
  for (Node* child : line.ChildSpan()) {
    const auto element = child->Get<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    if (const auto area = DrawnArea(*child)) drawn.emplace_back(child, *area);
  }
  for (size_t i = 0; i + 1 < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Rect overlap = drawn[i].second.Intersection(drawn[j].second);
      const float smaller = std::min(size(drawn[i].second), size(drawn[j].second));
      if (overlap.width > 0 && overlap.height > 0 && size(overlap) > kHangingShare * smaller)
        blemishes.push_back(fmt::format("{}: overlaps {}", drawn[i].first->Path(), drawn[j].first->Name()));
    }
  }
}

// Where its lines stand on the screen, which for a short text in a tall box is much less than its box.
Rect LinesArea(Node& node, Text& text) {
  const Rect box = node.GetRect()->LocalRect();
  const Rect area = NodeSearch::ScreenArea(node);
  if (box.width <= 0 || box.height <= 0) return area;
  const Vec2 scale = area.Size() / box.Size();
  const Rect& lines = text.Layout().Bounds();
  return {area.x + (lines.x - box.x) * scale.x, area.y + (lines.y - box.y) * scale.y, lines.width * scale.x,
          lines.height * scale.y};
}

// Words that the edge of the screen cuts, as a title of a window too tall for the screen is. Those in a list or a
// mask are cut on purpose, and those wholly outside are put away.
bool RunsOffScreen(Node& node, Text& text) {
  constexpr float kSlackPixels = 4;
  if (text.GetText().empty() || node.GetInParent<ScrollView>() || node.GetInParent<RectMask>()) return false;
  const Rect words = LinesArea(node, text);
  const Vec2 screen = Screen::Size();
  if (words.width <= 0 || words.height <= 0 || !words.Overlaps({0, 0, screen.x, screen.y})) return false;
  return words.x < -kSlackPixels || words.y < -kSlackPixels || words.x + words.width > screen.x + kSlackPixels ||
         words.y + words.height > screen.y + kSlackPixels;
}

// The guide's bubble and arrows stand over the window whose button it explains, and must leave its words readable.
void FindWordsUnderTheGuide(std::vector<std::string>& blemishes) {
  constexpr float kTouchingShare = 0.2f;
  const GuideSubSystem& guides = GuideSubSystem::Instance();
  const auto& row = guides.Current();
  if (!row || row->targetTypes.empty()) return;
  const Ref<Node> target = guides.GetTarget(*row, 0);
  const auto explained = target ? target->GetInParent<UIWindowBase>() : nullptr;
  const auto guideWindows = NodeSearch::Matching("UIGuidePortrait");
  if (!explained || guideWindows.empty()) return;

  std::vector<std::pair<Node*, Rect>> pieces;
  const auto addPiece = [&](Node* piece) {
    if (const auto area = piece ? DrawnArea(*piece) : std::nullopt) pieces.emplace_back(piece, *area);
  };
  addPiece(guideWindows.front()->Child("UIGuideNPC"));
  if (const Ref<Node> arrows = guideWindows.front()->Child("TARGET_ARROW_ROOT"))
    for (Node* arrow : arrows->ChildSpan()) addPiece(arrow);

  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    const auto text = node->Get<Text>();
    if (!text || !text->Enabled() || text->GetText().empty() || node->GetInParent<UIWindowBase>() != explained)
      continue;
    const Rect words = LinesArea(*node, *text);
    for (const auto& [piece, area] : pieces) {
      const Rect covered = words.Intersection(area);
      const float smaller = std::min(words.width * words.height, area.width * area.height);
      if (covered.width > 0 && covered.height > 0 && covered.width * covered.height > kTouchingShare * smaller)
        blemishes.push_back(
            fmt::format("{}: \"{}\" is covered by the guide's {}", node->Path(), text->GetText(), piece->Name()));
    }
  }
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
      if (RunsOffScreen(*node, *text))
        blemishes.push_back(fmt::format("{}: \"{}\" is cut by the edge of the screen", node->Path(), text->GetText()));
    }
    if (const auto line = node->Get<LineLayout>(); line && line->Enabled() && line->spacing >= 0)
      FindCrowding(*node, blemishes);
    if (node->Get<Button>() && HangsOffScreen(*node))
      blemishes.push_back(node->Path() + ": the button is off the screen");
  }
  FindWordsUnderTheGuide(blemishes);
  return blemishes;
}

}  // namespace velmora
