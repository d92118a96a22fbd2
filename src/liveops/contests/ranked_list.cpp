/*
 * Runs a board as a table that asks for its rows through callbacks, and tells the owner where the
 * pinned copy of the player's row belongs. Show stores the setup, builds the table on its first
 * call and reloads it; after that, scrolling drives the pinned row and closes the list's open
 * bubble.
 */
#include "liveops/contests/ranked_list.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

PinPlace PlaceOfPinnedRow(float offset, PinBounds bounds) {
  // With topFrom 900 and bottomBelow 300, an offset of 900 gives Top, 299 gives Bottom, and 300 up
  // to just below 900 gives Hidden.
  if (offset >= bounds.topFrom) return PinPlace::Top;
  if (offset < bounds.bottomBelow) return PinPlace::Bottom;
  return PinPlace::Hidden;
}

void RankedList::Show(Setup setup, int centredIndex) {
  _setup = std::move(setup);
  // The table is initialised once. Its callbacks read _setup at the time they are called, so a
  // later Show needs only to replace the setup and reload.
  if (!_table) {
    _table = OwnNode().GetOrAdd<TableView_TM>();
    _table->Init({.numberOfCells = [this] { return _setup.count ? _setup.count() : 0; },
                  .sizeOfIndex = [this](int) { return _setup.rowHeight; },
                  .transformOfIndex = [this](int index) { return MakeCell(index); },
                  .onInitCell =
                      [this](TableView_TM::Cell cell, int index) {
                        if (const auto row = cell.As<ContestRow>()) row->SetData(_setup.row(index));
                      },
                  .identifierOfIndex = [this](int) { return _setup.identifier; },
                  .onCellMove = [this](TableView_TM::Cell, int) { OnCellMove(); }});
  }
  _table->ReloadData(TableView_TM::ReloadType::ScrollTo, centredIndex, true);
  _lastOffset = Offset();
  PlacePinned();
}

float RankedList::Offset() const { return _table ? _table->Scroll().Content()->AnchoredPosition().y : 0; }

float RankedList::ViewHeight() const { return _table ? _table->ViewportHeight() : 0; }

void RankedList::HideBubble() {
  _bubbles.Hide();
  if (_setup.hideBubbles) _setup.hideBubbles();
}

void RankedList::PlacePinned() {
  if (!_setup.pin || !_setup.placePinned) return;
  _setup.placePinned(PlaceOfPinnedRow(Offset(), _setup.pin(ViewHeight())));
}

void RankedList::Update() {
  if (Input::MouseWentDown()) HideBubble();
}

TableView_TM::Cell RankedList::MakeCell(int index) {
  // A spare row already has its look, scale and handler. Running Setup on it again would add a
  // second click handler to its box; its new data comes through onInitCell.
  if (const auto spare = _table->DequeueReusabelCell(index)) return spare;
  if (!_setup.rowLayout) return nullptr;
  const Ref<Node> node = _setup.rowLayout->Instantiate(&_table->Scroll().Content()->OwnNode());
  const auto row = node->Add<ContestRow>();
  row->Setup(_setup.look);
  row->SetScale(_setup.rowScale);
  row->OnShowRewardTip = Guard(this, [this](Ref<ContestRow> shown) { _bubbles.Open(shown->Bubble()); });
  return row;
}

void RankedList::OnCellMove() {
  _bubbles.Hide();
  // _lastOffset changes only when the threshold is reached, so small movements add up: three of
  // 0.2 in one direction place the pinned row at the third.
  if (std::abs(Offset() - _lastOffset) < kMoveThreshold) return;
  _lastOffset = Offset();
  PlacePinned();
}

}  // namespace velmora
