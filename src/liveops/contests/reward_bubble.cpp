/*
 * Fills a bubble with reward icons, opens it with an animation and hides it after a delay. Setup
 * comes first, as Fill copies the template and uses the rows that it finds. A single routine
 * handle covers both the animation and the delay, so stopping it cancels whichever is under way.
 * The keeper closes its current bubble before it opens another.
 */
#include "liveops/contests/reward_bubble.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "home/lobby/lobby_helpers.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

// How many of the rewards each row takes.
std::vector<int> RowSizes(int rows, int rewards) {
  if (rows < 2) return {rewards};
  // For two rows, 4 rewards give 4 and 0, 5 give 2 and 3, and 7 give 3 and 3, which leaves out the
  // seventh.
  if (rewards <= 4) return {rewards, 0};
  if (rewards == 5) return {2, 3};
  return {3, 3};
}

}  // namespace

void RewardBubble::Setup(const BubbleLook& look) {
  _look = look;
  _template = Child(look.iconTemplate);
  _template->SetActive(false);
  for (const std::string_view row : look.rows) _rows.push_back(Child(row));
  for (const Ref<Node>& row : _rows) row->SetActive(false);
  if (const auto animator = Get<Animator>()) animator->SetEnabled(false);
  SetActive(false);
}

void RewardBubble::Fill(const ResList& rewards) {
  const std::vector<int> sizes = RowSizes(static_cast<int>(_rows.size()), static_cast<int>(rewards.size()));
  size_t next = 0;
  for (size_t row = 0; row < _rows.size(); ++row) {
    Node& icons = *_rows[row];
    for (const Ref<Node>& icon : icons.Children()) {
      // Old icons are hidden first, or a shorter list would leave some of the last one showing.
      // The template may itself lie in a row and is not counted as an icon.
      if (icon != _template) icon->SetActive(false);
    }
    for (int position = 0; position < sizes[row] && next < rewards.size(); ++position) {
      Place(icons, position, rewards[next++]);
    }
    // The first row stays active even with no rewards; a later one shows only when it has a share.
    icons.SetActive(row == 0 || sizes[row] > 0);
  }
}

void RewardBubble::Place(Node& row, int position, const ResData& reward) {
  std::vector<Ref<Node>> icons;
  for (const Ref<Node>& child : row.Children()) {
    if (child != _template) icons.push_back(child);
  }
  // After a list of two, a list of three in the same row uses both old icons again and clones one
  // more.
  Ref<Node> icon = position < static_cast<int>(icons.size()) ? icons[position] : nullptr;
  if (!icon) {
    icon = _template->Clone(&row);
    icon->SetLocalPosition(Vec3(0));
    icon->SetLocalScale(1);
  }
  icon->SetActive(true);
  icon->Child<Image>(_look.iconImage)->SetSprite(reward.GetIconSprite());
  Lobby::SetText(*icon, _look.iconText, reward.GetTimesStr());
}

void RewardBubble::Open() {
  // A delay left from an earlier opening would otherwise hide the bubble too soon.
  StopRoutine(_hiding);
  _showing = true;
  SetActive(true);
  const auto animator = Get<Animator>();
  if (animator) animator->SetEnabled(true);
  _hiding = StartRoutine(CommonUtils::PlayAnimation(
      animator, std::string(kOpenState), "",
      Guard(this, [this] { _hiding = CallAfter(kShownSeconds, Guard(this, [this] { Hide(); })); }), false));
}

void RewardBubble::Hide() {
  StopRoutine(_hiding);
  if (!_showing) return;
  _showing = false;
  if (const auto animator = Get<Animator>()) animator->SetEnabled(false);
  SetActive(false);
}

void BubbleKeeper::Open(Ref<RewardBubble> bubble) {
  // This also runs when the same bubble is opened again, which restarts it, and when there is none
  // to open, which just closes the current one.
  Hide();
  if (!bubble) return;
  _shown = bubble;
  bubble->Open();
}

void BubbleKeeper::Hide() {
  if (_shown) _shown->Hide();
  _shown = nullptr;
}

}  // namespace velmora
