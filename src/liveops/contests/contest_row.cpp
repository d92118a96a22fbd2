/*
 * Draws one place of a board on a row whose parts are found by the paths of its look. Setup must
 * come first, since SetData uses the look and the bubble that it keeps; SetData can then run again
 * whenever the row is given another place. A tap on the box only goes out through OnShowRewardTip,
 * and whoever listens opens the bubble.
 */
#include "liveops/contests/contest_row.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/utils/utils.h"
#include "home/lobby/lobby_helpers.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

void ContestRow::Setup(const RowLook& look) {
  _look = look;
  _bubble = Child(look.bubble)->GetOrAdd<RewardBubble>();
  _bubble->Setup(look.bubbleLook);
  Child<Button>(look.box)->onClick += Guard(this, [this] { OnClickBox(); });
}

void ContestRow::SetData(const RowData& data) {
  _data = data;
  const bool mine = data.isMe;
  const bool high = data.place <= 3;
  Show(_look.highlight, mine);
  // The player's own row is named in the player's language; the board keeps the name it was made with.
  const std::string name = mine ? Localized("UI_game_rank_Me") : data.name;
  Write(_look.myName, name);
  Write(_look.otherName, name);
  // With one shared path the second call would undo the first, and hide the name on the player's
  // own row.
  if (_look.myName != _look.otherName) {
    Show(_look.myName, mine);
    Show(_look.otherName, !mine);
  }
  Write(_look.myPlace, std::to_string(data.place));
  Write(_look.otherPlace, std::to_string(data.place));
  if (_look.myPlace == _look.otherPlace) {
    Show(_look.myPlace, !high);
  } else {
    Show(_look.myPlace, !high && mine);
    Show(_look.otherPlace, !high && !mine);
  }

  const std::string_view atlas = _look.sprites.atlas;
  Show(_look.medal, high);
  if (high) Child<Image>(_look.medal)->SetSprite(Contests::Sprite(atlas, _look.sprites.Medal(data.place)));
  // The first three places show a box even without rewards, though a tap on it then does nothing.
  // A fourth place without a reward list shows none.
  const bool box = high || data.rewards.has_value();
  Show(_look.box, box);
  if (box) Child<Image>(_look.box)->SetSprite(Contests::Sprite(atlas, _look.sprites.Box(data.place)));
  Write(_look.score, CommonUtils::FormatNumber(data.score));

  const std::string_view background = mine ? _look.mineBackground : _look.otherBackground;
  if (!background.empty()) Get<Image>()->SetSprite(Contests::Sprite(atlas, background));

  // A row given a new place may still have its bubble open with the rewards of the old one.
  _bubble->Hide();
  if (data.rewards) _bubble->Fill(*data.rewards);
}

void ContestRow::SetScale(float scale) { OwnNode().SetLocalScale(scale); }

void ContestRow::OnClickBox() {
  if (_data.rewards && OnShowRewardTip) OnShowRewardTip(Ref<ContestRow>(this));
}

void ContestRow::Show(std::string_view path, bool shown) {
  if (!path.empty()) Child(path)->SetActive(shown);
}

void ContestRow::Write(std::string_view path, std::string_view text) {
  if (!path.empty()) Lobby::SetText(OwnNode(), path, text);
}

}  // namespace velmora
