#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drive/blemishes.h"
#include "drive/gallery/gallery.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#include "support/letters_shown.h"
#ifdef VELMORA_DEV
#include "debug/inspector/mem_inspector.h"
#endif
#include "economy/core/resource_id.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/immediate/gui_surface.h"
#include "engine/input/event_system.h"
#include "engine/input/modal_cover.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "gallery/pages.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/tiles/m3_item.h"
#include "game/tile/tiles/m3_item_view.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/threegiftpack/three_gift_offer.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "pack/rooms/room_plan.h"
#include "pack/rooms/room_scenery.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

// What the gallery's checks share: the fixture of the checks made on every screen, and the ways they measure.
namespace velmora::gallery_checks {

// Every language that the game offers.
const std::vector<std::string> kEveryLanguage = {"en", "de", "fr", "pt", "es", "it", "ru", "ko", "ja", "zh", "zh-TW"};

// A 3D level takes taps.
inline bool InPlay() {
  if (!IFRcMainController::Opened() || !MatchStateSystemTM::HasInstance()) return false;
  const auto* state = MatchStateSystemTM::Instance().CurrentState();
  return state && state->Types() == TcStateTypes::Play;
}

// Whether the area holds the other whole, with so many pixels to spare on every side.
inline bool Holds(const Rect& area, const Rect& other, float spare = 0) {
  return other.x >= area.x + spare && other.y >= area.y + spare && other.XMax() <= area.XMax() - spare &&
         other.YMax() <= area.YMax() - spare;
}

// Where a world sprite's drawn width reaches on the screen, left and right, as that camera shows it.
inline std::pair<float, float> ScreenSpan(Node& node, const Camera& camera) {
  const float half = node.Get<SpriteRenderer>()->Size().x * node.WorldScale().x / 2;
  return {camera.WorldToScreenPoint(node.Position() - Vec3(half, 0, 0)).x,
          camera.WorldToScreenPoint(node.Position() + Vec3(half, 0, 0)).x};
}

// The node `child` under the one at `shown` of a page staged in `game`, or none: a hidden node is not found by its path
// from the scene, so it is looked for from a node that shows.
inline Ref<Node> ChildOfStaged(Driver& game, std::string_view page, const std::string& shown, std::string_view child) {
  Gallery::Whole().Named(page).Stage(game);
  const Ref<Node> parent = game.Find(shown);
  return parent ? parent->Child(child) : Ref<Node>();
}

// At 9:16, 9:19.5 and 3:4. Each check runs as a page does (gallery/pages.h), and in a batch the pages of a screen
// share the starts of the game.
class OnEveryScreen : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Checks the game on this screen, in `locale` if one is named, with the gallery's page staged.
  void Staged(std::string_view page, std::string_view locale, const std::function<void(Driver&)>& check) {
    const auto [width, height] = GetParam();
    DriveOptions options{.width = width, .height = height};
    if (!locale.empty()) options.locale = locale;
    CheckPage(std::string(page), options, check);
  }
  void Staged(std::string_view page, const std::function<void(Driver&)>& check) { Staged(page, {}, check); }
};

// A claimed day of a sign-in week is shaded below its title, which stays readable, in the tiles' week and the screws'.
inline void ExpectClaimedDaysTitled(Driver& game, std::string_view title) {
  int claimed = 0;
  for (int day = 1; day <= 6; ++day) {
    const std::string cell = fmt::format("MiddleGroup/Day{}", day);
    const Ref<Node> shade = game.Find(cell + "/FinishGroup/Shade");
    if (!shade || !NodeSearch::IsVisible(*shade)) continue;
    ++claimed;
    const Ref<Node> words = game.Find(cell + "/" + std::string(title));
    ASSERT_TRUE(words && NodeSearch::IsVisible(*words)) << "day " << day;
    EXPECT_FALSE(NodeSearch::ScreenArea(*shade).Overlaps(NodeSearch::ScreenArea(*words)))
        << "the shade of claimed day " << day << " covers its title";
  }
  EXPECT_GT(claimed, 0) << "no claimed day to look at";
}

// Where the cream inside a window's frame ends at its foot: the frame's picture keeps 41 of its units below it for
// the rim, its inner line and its shadow.
inline float FrameInsideBottom(Node& frame) {
  const Rect area = NodeSearch::ScreenArea(frame);
  return area.y + 41 * area.height / frame.GetRect()->LocalRect().height;
}

// Whether a point of a kit badge, in the badge's own units from its lower left, lies on its coloured face within the
// white rim. The badge is drawn from a picture 52 by 48 whose ends, 23 wide, keep their width while the middle
// stretches (all of it narrows when the badge is narrower than the two ends), and its height stretches whole. The face
// is the picture's 44 by 40 at (4, 4), its corners rounded by 20.
inline bool OnBadgeFace(const Image& badge, Vec2 size, Vec2 point) {
  constexpr float kEnd = 23, kWidth = 52, kHeight = 48, kRim = 4, kCorner = 20;
  const float ends = std::min(badge.BorderScale(), size.x / (2 * kEnd));
  float x = kEnd + (point.x - kEnd * ends) / std::max(size.x - 2 * kEnd * ends, 1e-3f) * (kWidth - 2 * kEnd);
  if (point.x < kEnd * ends) x = point.x / ends;
  if (point.x > size.x - kEnd * ends) x = kWidth - (size.x - point.x) / ends;
  const float y = point.y * kHeight / size.y;
  const Vec2 nearest(std::clamp(x, kRim + kCorner, kWidth - kRim - kCorner),
                     std::clamp(y, kRim + kCorner, kHeight - kRim - kCorner));
  return x >= kRim && x <= kWidth - kRim && y >= kRim && y <= kHeight - kRim &&
         glm::distance(Vec2(x, y), nearest) <= kCorner;
}

// The corners of a text's letters, their ink and half their outline, that stand off its badge's face, as "x,y" in the
// badge's units; none when every letter is on the face.
inline std::vector<std::string> LettersOffTheBadge(Node& badge, Node& words) {
  const Ref<Image> image = badge.Get<Image>();
  const Ref<Text> text = words.Get<Text>();
  if (!image || !text) return {"no badge or no text"};
  const Rect badgeArea = NodeSearch::ScreenArea(badge), wordsArea = NodeSearch::ScreenArea(words);
  const Vec2 size = badge.GetRect()->LocalRect().Size();
  const Rect local = words.GetRect()->LocalRect();
  const float toScreen = wordsArea.width / local.width, toBadge = size.x / badgeArea.width;
  TextLayout& layout = text->Layout();
  const float edge = text->OutlineWidth() * layout.FontSize() / text->FontSize() / 2;
  std::vector<std::string> off;
  for (const TextCharacter& letter : layout.Characters()) {
    if (!letter.visible) continue;
    Rect ink = Rect::FromMinMax(letter.quad[0], letter.quad[2]);
    for (const Vec2 corner : {Vec2(ink.x - edge, ink.y - edge), Vec2(ink.x - edge, ink.YMax() + edge),
                              Vec2(ink.XMax() + edge, ink.y - edge), Vec2(ink.XMax() + edge, ink.YMax() + edge)}) {
      const Vec2 screen(wordsArea.x + (corner.x - local.x) * toScreen, wordsArea.y + (corner.y - local.y) * toScreen);
      const Vec2 point = (screen - Vec2(badgeArea.x, badgeArea.y)) * toBadge;
      if (!OnBadgeFace(*image, size, point)) off.push_back(fmt::format("{:.1f},{:.1f}", point.x, point.y));
    }
  }
  return off;
}

// The pixels of `area` (y up) in which two pictures differ as an eye would see.
inline int DifferingPixels(const Bitmap& one, const Bitmap& other, const Rect& area) {
  constexpr int kSeenDifference = 64;
  int differing = 0;
  for (int row = std::max(0, static_cast<int>(one.height - area.YMax()));
       row < std::min(one.height, static_cast<int>(one.height - area.y)); ++row) {
    for (int column = std::max(0, static_cast<int>(area.x));
         column < std::min(one.width, static_cast<int>(area.XMax())); ++column) {
      const Color32 a = one.At(column, row), b = other.At(column, row);
      differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > kSeenDifference;
    }
  }
  return differing;
}

}  // namespace velmora::gallery_checks
