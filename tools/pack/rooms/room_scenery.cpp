/*
 * Turns a room's plan and its sheet of symbols into assets: sprites, icons, two portraits, a
 * layout for each item, one for the background, and the view's configs. SceneryMaker first gives
 * every symbol a role, then draws in parallel, then writes the background and configs. Drawing
 * also measures each symbol's silhouette, from which pivots, hit shapes and effects are placed, so
 * what uses a pivot must come after it. The stage has y down in pixels; layouts have y up, with
 * the origin at the stage's centre.
 */
#include "pack/rooms/room_scenery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <future>

#include "engine/layout/layout_data.h"
#include "home/rooms/view/home_view_config.h"
#include "pack/rooms/room_tables.h"
#include "pack/rooms/silhouette.h"

namespace velmora::pack {
namespace {

constexpr float kPixelsPerUnit = 100;
// Sprites are ordered by their line in the plan, from 0, so effects lie in front of them in a room
// of up to 500 parts.
constexpr int kEffectOrder = 500;

// A symbol of the sheet in its role: a fixture, a node's old item or one of its styles.
struct Drawing {
  // A fixture has style 0 as well, so the style alone does not tell.
  bool IsOld() const { return part->IsNode() && style == 0; }

  // Points into the plan's parts, so the plan must outlive the drawing.
  const RoomPart* part;
  int order;
  std::string symbol;
  // Of its item, and of its sprite.
  std::string id;
  int style = 0;
  // Empty until SceneryMaker::Draw measures it. PivotOf, IconBox and the effects must not be used
  // before.
  Silhouette shape = {};
};

// The stage's centre, 432,860, becomes 0,0, and 532,760 becomes 100,100; WorldPoint makes that
// 1,1.
Vec2 DesignPoint(Vec2 onStage) { return (onStage - kRoomStage / 2.0f) * Vec2(1, -1); }
Vec2 WorldPoint(Vec2 onStage) { return DesignPoint(onStage) / kPixelsPerUnit; }

// What it grows from and swings about.
Vec2 PivotOf(const Drawing& drawing) {
  const std::string& motion = drawing.part->motion;
  // As y runs down, 1 is the bottom edge and 0 the top. For a solid part at 100,200 of 80 by 60,
  // "drop" gives 140,260, "hang" gives 140,200 and other motions the centre, 140,230.
  const float down = motion == "drop" ? 1 : motion == "hang" ? 0 : 0.5f;
  return drawing.shape.solid.corner + drawing.shape.solid.size * Vec2(0.5f, down);
}

SheetBox SquareAt(Vec2 centre, float side) { return {centre - side / 2, Vec2(side)}; }

SheetBox IconBox(const Drawing& drawing) {
  constexpr float kSwatchSide = 220;
  constexpr float kMargin = 1.06f;
  const SheetBox& solid = drawing.shape.solid;
  // A surface shows a swatch of fixed size around its anchor. Other items show their whole solid
  // part: one of 200 by 100 gets a square with a side of 212.
  if (drawing.part->isSurface) return SquareAt(drawing.part->anchor, kSwatchSide);
  return SquareAt(solid.Centre(), std::max(solid.size.x, solid.size.y) * kMargin);
}

Asset Picture(const std::string& folder, const Surface& surface, SheetData::Region region) {
  const std::string path = folder + '/' + region.name;
  // The note gives the region's size, which may differ from the pixels drawn: see StyleIcon.
  const std::string note = fmt::format("{} {}", region.size.x, region.size.y);
  return {path, "picture", SheetOf(surface, std::move(region)).Encode(), {}, note};
}

LayoutData::NodeData NodeAt(std::string name, size_t parent, Vec2 position,
                            std::vector<LayoutData::ComponentData> components = {}) {
  // `parent` is an index into the layout's list of nodes, so a parent's place there must not
  // change. The root gives 0, its own index.
  return {.name = std::move(name), .parent = parent, .position = {position, 0}, .components = std::move(components)};
}

LayoutData::ComponentData HitShape(const Drawing& drawing) {
  std::string points;
  for (const Vec2 corner : drawing.shape.outline) {
    // The shape hangs on a node that stands at the pivot, so its points are measured from there.
    // With the pivot at 432,860, the corner 482,810 becomes "0.50 0.50".
    const Vec2 point = WorldPoint(corner) - WorldPoint(PivotOf(drawing));
    points += fmt::format("{}{:.2f} {:.2f}", points.empty() ? "" : ", ", point.x, point.y);
  }
  return {"PolygonCollider2D", true, {{"points", points}}};
}

LayoutData::ComponentData DustCloud(const Drawing& drawing) {
  // The cloud has no offset from the pivot. That fits because only a mess has one, and its motion,
  // "sweep", puts the pivot at the centre.
  const Vec2 size = drawing.shape.solid.size / kPixelsPerUnit;
  return {"ParticleSystem",
          true,
          {{"sprite", "kit:puff"},
           {"sortingOrder", std::to_string(kEffectOrder)},
           {"main",
            "loop=false; startSpeed=0.3..1.1; startSize=0.9..1.8; startLifetime=0.5..0.8; "
            "startRotation=0..360; startColor=#FFF6E6|#E8DCC8"},
           {"emission", "bursts=12, 12@0.15, 10@0.3"},
           {"shape", fmt::format("shapeType=Box; scale={} {} 0", size.x, size.y)},
           {"sizeOverLifetime", "size=0:0.4 0.4:1 1:1.2"},
           {"colorOverLifetime", "color=0:#FFF0 0.2:#FFFD 1:#FFF0"}}};
}

// Scattered over the piece, whatever its size.
AnimItemEffect SparkleOver(const Drawing& drawing) {
  const SheetBox& solid = drawing.shape.solid;
  // The pivot may be on an edge, so the effect is moved to the centre: for a "drop" piece 60
  // pixels high, 0.3 units up.
  const Vec2 centre = WorldPoint(solid.Centre()) - WorldPoint(PivotOf(drawing));
  Json variant;
  variant.Set(
      "Home.Core.PSShapeVariant",
      Json::Object{{"scale", Json::Object{{"use", true}, {"value", ToJson(Vec3(solid.size / kPixelsPerUnit, 0))}}}});
  return {"sparkle", "Sparkle", {{"Sparkle", true, {centre, 0}, Vec3(0), Vec3(1)}}, {{"Sparkle", variant.Dump()}}};
}

class SceneryMaker {
 public:
  SceneryMaker(const RoomPlan& room, const SourceFile& sheet) : _room(room), _painter(sheet) {
    // Starts with all the sheet's symbols. Each role strikes its symbol out, so what remains is a
    // drawing that the room never mentions, often a misspelt name.
    std::vector<std::string> unused = _painter.Names();
    const auto cast = [&](const RoomPart& part, std::string symbol, std::string id, int style, bool required) {
      // The index is found from the address, so `part` must be the plan's own element and not a
      // copy. All drawings of a part share this order.
      const int order = static_cast<int>(&part - room.parts.data());
      if (std::erase(unused, symbol)) return _drawings.push_back({&part, order, symbol, id, style});
      if (required) throw ContentError(part.where, fmt::format("the sheet has no symbol '{}'", symbol));
    };
    for (const RoomPart& part : room.parts) {
      if (!part.IsNode()) {
        cast(part, part.name, fmt::format("{}_{}", room.id, part.name), 0, true);
        continue;
      }
      // A piece may have no old symbol, and then its place is bare at first. A mess has nothing
      // but the old one, so it must be there.
      cast(part, part.OldSymbol(), fmt::format("{}_old", part.nodeId), 0, part.kind == RoomPart::Kind::Mess);
      // A piece needs each of its three styles; a mess has none, so the loop does not run.
      for (int style = 1; style <= part.StyleCount(); ++style) {
        cast(part, part.StyleSymbol(style), fmt::format("{}_{}", part.nodeId, style), style, true);
      }
    }
    if (!unused.empty()) throw ContentError({&sheet}, fmt::format("the room has no use for '{}'", unused.front()));
  }

  AssetList Make() {
    std::vector<std::packaged_task<AssetList()>> tasks;
    // Each task measures and writes only its own drawing. The tasks hold references into
    // _drawings, which must not grow from here on.
    for (Drawing& drawing : _drawings) tasks.emplace_back([&] { return Draw(drawing); });
    for (const bool finished : {false, true}) tasks.emplace_back([=, this] { return AssetList{Portrait(finished)}; });
    // A packaged task keeps what it throws, so nothing escapes on a worker's thread.
    InParallel(tasks.size(), [&](size_t i) { tasks[i](); });

    AssetList assets;
    // Taking the results in the order of the tasks keeps the assets' order fixed. get() also
    // throws again here what a task threw.
    for (auto& task : tasks) std::ranges::move(task.get_future().get(), std::back_inserter(assets));
    // The background needs the fixtures' pivots and the configs the sizes of solid parts, so both
    // wait for the drawing to end.
    assets.push_back(Background());
    std::ranges::move(ViewConfig(), std::back_inserter(assets));
    return assets;
  }

 private:
  static std::string AtlasFolder(const std::string& name) {
    return fmt::format("RoomRes/SpriteAtlas/Remote/{0}/{0}.atlas", name);
  }
  std::string LayoutPath(const std::string& name) const {
    return fmt::format("RoomRes/Prefabs/Room/Room{}/{}", _room.id, name);
  }

  AssetList Draw(Drawing& drawing) const {
    // Must come first: the pivot, the layout and the icons below read the shape.
    drawing.shape = Silhouette::Of(_painter, drawing.symbol);
    const SheetBox& box = drawing.shape.whole;
    // The pivot is a fraction of the whole picture, turned to y up. With a picture of 100 by 100
    // at 0,0 and the pivot at 50,80, it is 0.5,0.8 and is stored as 0.5,0.2.
    const Vec2 pivot = (PivotOf(drawing) - box.corner) / box.size;
    AssetList assets{Picture(AtlasFolder(std::to_string(_room.id)), _painter.Draw({drawing.symbol}, box, 1),
                             {.name = drawing.id, .size = box.size, .pivot = {pivot.x, 1 - pivot.y}})};
    const RoomPart& part = *drawing.part;
    // A fixture needs no layout of its own, since Background places it.
    if (!part.IsNode()) return assets;
    assets.push_back(ItemLayout(drawing));
    if (drawing.style > 0) assets.push_back(StyleIcon(drawing));
    // Gives each node one icon: a piece takes it from style 1, a mess, which has no styles, from
    // its old item at style 0.
    if (drawing.style == std::min(1, part.StyleCount())) assets.push_back(NodeIcon(drawing));
    return assets;
  }

  Surface DrawIcon(const Drawing& drawing, float pixels) const {
    const SheetBox box = IconBox(drawing);
    // The box is square, so one scale fits both sides: a swatch of 220 drawn at 176 pixels has the
    // scale 0.8.
    return _painter.Draw({drawing.symbol}, box, pixels / box.size.x);
  }

  Asset StyleIcon(const Drawing& drawing) const {
    constexpr float kPixels = 176;
    constexpr float kSide = 256;
    // The picture is drawn at 176 pixels but its region says 256, so whatever goes by the region's
    // size sees the larger one.
    return Picture(AtlasFolder(fmt::format("Icon{}", _room.id)), DrawIcon(drawing, kPixels),
                   {.name = drawing.id + "_2d_256", .size = Vec2(kSide)});
  }

  Asset NodeIcon(const Drawing& drawing) const {
    constexpr int kSide = 112;
    const std::string& emoji = drawing.part->emoji;
    return Picture("art/CoomonAtlas", emoji.empty() ? DrawIcon(drawing, kSide) : RenderEmoji(emoji, kSide),
                   {.name = NodeIconName(*drawing.part), .size = Vec2(kSide)});
  }

  // The whole room for the chooser: worn, or in the first style.
  Asset Portrait(bool finished) const {
    constexpr float kDensity = 0.5f;
    std::vector<std::string> symbols;
    for (const Drawing& drawing : _drawings) {
      // Fixtures are in both portraits. A mess has only style 0 and so is gone from the finished
      // one; a piece without an old symbol is absent from the worn one.
      if (!drawing.part->IsNode() || drawing.style == (finished ? 1 : 0)) symbols.push_back(drawing.symbol);
    }
    const SheetBox view = PortraitView(_room);
    return Picture("art/RoomAtlas", _painter.Draw(symbols, view, kDensity),
                   {.name = RoomPictureName(_room, finished), .size = view.size * kDensity});
  }

  LayoutData::ComponentData SpriteOf(const Drawing& drawing) const {
    return {"SpriteRenderer",
            true,
            {{"sprite", fmt::format("{}:{}", _room.id, drawing.id)}, {"sortingOrder", std::to_string(drawing.order)}}};
  }

  // The clips move "01/Picture"; the hit shape and the effects stay put on "01".
  Asset ItemLayout(const Drawing& drawing) const {
    // The order matters: index 1 is "01", to which the picture, the hit shape and the dust are
    // attached.
    LayoutData layout{{NodeAt(drawing.id, 0, Vec2(0)), NodeAt("01", 0, WorldPoint(PivotOf(drawing))),
                       NodeAt("Picture", 1, Vec2(0), {SpriteOf(drawing)})}};
    // Only a style gets a hit shape; an old item has none.
    if (!drawing.IsOld()) layout.nodes[1].components = {HitShape(drawing)};
    if (drawing.part->kind == RoomPart::Kind::Mess) {
      // The dust starts switched off, so it does not show until something turns it on.
      layout.nodes.emplace_back(NodeAt("Dust", 1, Vec2(0), {DustCloud(drawing)})).active = false;
    }
    return {LayoutPath(drawing.id), "layout", layout.Encode()};
  }

  Asset Background() const {
    const std::string name = fmt::format("room2d_Room{}", _room.id);
    LayoutData layout{{NodeAt(name, 0, Vec2(0))}};
    for (const Drawing& drawing : _drawings) {
      if (drawing.part->IsNode()) continue;
      // Each fixture stands at its pivot, since its sprite is drawn about that point and would
      // otherwise be shifted.
      layout.nodes.push_back(NodeAt(drawing.symbol, 0, WorldPoint(PivotOf(drawing)), {SpriteOf(drawing)}));
    }
    return {LayoutPath(name), "layout", layout.Encode()};
  }

  AssetList ViewConfig() const {
    BaseCfg base;
    OffsetCfg offsets;
    OldFurCfg oldFurniture;
    AnimCfg animations;
    for (const Drawing& drawing : _drawings) {
      const RoomPart& part = *drawing.part;
      if (!part.IsNode()) continue;
      const auto itemsOf = [&](auto& file) -> auto& {
        // Opens a new group when the node changes. This works because the constructor puts a
        // node's drawings next to one another; apart, they would give two groups with the same id.
        if (file.nodes.empty() || file.nodes.back().id != part.nodeId) file.nodes.emplace_back().id = part.nodeId;
        return file.nodes.back().items;
      };
      itemsOf(base).push_back({drawing.id, {drawing.order}});
      // The line above has made sure that there is a last node. A node's drawings share one order,
      // so writing it again changes nothing.
      base.nodes.back().renderQueue = drawing.order;
      // Anchors stay in design pixels and are not divided into world units as the layouts'
      // positions are.
      itemsOf(offsets).push_back({drawing.id, {{"", DesignPoint(part.anchor)}}});
      itemsOf(oldFurniture).push_back({drawing.id, drawing.IsOld()});
      // A style moves with a sparkle and a mess moves without one. A piece's old item gets no
      // animation, and no drawing meets both conditions, as a mess has no styles.
      if (!drawing.IsOld()) itemsOf(animations).push_back({drawing.id, part.motion, {SparkleOver(drawing)}});
      if (part.kind == RoomPart::Kind::Mess) itemsOf(animations).push_back({drawing.id, part.motion, {}});
    }
    const auto file = [&](HomeViewConfigType type, const auto& cfg) {
      return Asset{fmt::format("RoomRes/Configs/Room/Room{}/{}", _room.id, EnumName(type)), "text", ToJsonText(cfg)};
    };
    return {file(HomeViewConfigType::Base, base), file(HomeViewConfigType::Offset, offsets),
            file(HomeViewConfigType::OldFur, oldFurniture), file(HomeViewConfigType::Anim, animations)};
  }

  const RoomPlan& _room;
  // Used by several threads at once while Make runs, so drawing with it must not change shared
  // state.
  SymbolPainter _painter;
  // From the back to the front.
  std::vector<Drawing> _drawings;
};

}  // namespace

// The maker holds the plan by reference and lives only for this call.
AssetList MakeRoomScenery(const RoomPlan& room, const SourceFile& sheet) { return SceneryMaker(room, sheet).Make(); }

bool IsSceneryBeforePurchases(std::string_view sprite) {
  // A style's sprite is named by its node's number and the style's; a fixture's by the room's number and its name, and
  // a piece as it was ends in "_old". A fixture named by a number would count as a style, which only lays it out later.
  const size_t cut = sprite.rfind('_');
  const auto isNumber = [](std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  // "1205_2" is two numbers and so a style, which gives false. "12_wall", "1205_old" and a name
  // without an underscore give true.
  return cut == std::string_view::npos || !isNumber(sprite.substr(0, cut)) || !isNumber(sprite.substr(cut + 1));
}

}  // namespace velmora::pack
