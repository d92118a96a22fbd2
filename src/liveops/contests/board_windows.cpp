/*
 * Wires up the shared parts of two contest windows: the running board, with its list, pinned own
 * row and reward bubble, and the final board, with its list and claim button. SetupBoard has to
 * run before PlacePinned, which uses the row and the look stored there.
 */
#include "liveops/contests/board_windows.h"

#include "engine/input/input.h"

namespace velmora {
namespace {

constexpr std::string_view kList = "Root/Rank/e_Scroll View";
constexpr std::string_view kRewardsHide = "ArcheryRewards_hide";

}  // namespace

void ContestBoardWindow::SetupBoard(const PinnedRowLook& pinned, std::string_view closeButton,
                                    std::string_view hideState) {
  // Only the address is kept, so the look must outlive the window.
  _pinned = &pinned;
  _myRow = FindObj(pinned.path)->GetOrAdd<ContestRow>();
  _myRow->Setup(pinned.look);
  _myRow->OnShowRewardTip = Guard(this, [this](Ref<ContestRow> row) { _myBubble.Open(row->Bubble()); });
  _list = FindObj(kList)->GetOrAdd<RankedList>();
  // The state name is copied into a string because the view may no longer be valid when the click
  // comes.
  OnClick(closeButton, [this, state = std::string(hideState)] { CloseWithState(state); });
}

void ContestBoardWindow::PlacePinned(PinPlace place) {
  _myRow->SetActive(place != PinPlace::Hidden);
  // A hidden row takes its bubble along. At the top edge the look decides; at the bottom the
  // bubble stays.
  if (place == PinPlace::Hidden || (place == PinPlace::Top && _pinned->closesBubbleAtTop)) _myBubble.Hide();
  if (place == PinPlace::Hidden) return;
  _myRow->OwnNode().SetLocalPosition(Vec3(0, place == PinPlace::Top ? _pinned->topY : _pinned->bottomY, 0));
}

void ContestBoardWindow::Update() {
  if (Input::MouseWentDown()) _myBubble.Hide();
}

void ContestRewardsWindow::SetupRewards(Action<> claim) {
  _list = FindObj(kList)->GetOrAdd<RankedList>();
  OnClick("Root/qizhi/e_CloseBtn", [this] { CloseWithState(std::string(kRewardsHide)); });
  OnClick("Root/e_Button", [this, claim] { CloseWithState(std::string(kRewardsHide), claim); });
}

}  // namespace velmora
