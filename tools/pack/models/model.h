#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/enum_names.h"
#include "engine/render/bitmap.h"
#include "engine/render/solid_mesh.h"
#include "engine/render/solid_renderer.h"
#include "pack/source.h"

namespace velmora::pack {

// The shapes a model's parts are made of.
NAMED_ENUM(PartShape, Lathe, Extrude, Emoji, Box, Ellipsoid, Cylinder, Cone, Torus);

// One part of a model as it is written: a shape, its measures, its colour and its place.
struct ModelPart {
  PartShape shape = PartShape::Box;
  std::string name;
  Where where;

  Color colour{1, 1, 1, 1};
  bool colourGiven = false;
  Vec3 size{1};
  bool sizeGiven = false;
  Vec3 at{0};
  Vec3 turn{0};
  Vec3 scale{1};
  std::vector<char> mirrors;  // Axes, 'x', 'y' or 'z', across whose plane through the origin a copy is made.
  std::string on;             // The part in whose frame this one is placed.
  std::optional<bool> flat;   // Flat faces rather than smooth; each shape has its own default.
  int segments = 0;           // 0 for the shape's own.

  std::vector<Vec2> profile;  // Lathe: radius and height, from the bottom up.
  float round = 0;            // Box: the corners' radius.
  float taper = 1;            // Cylinder: the top's width as a share of the bottom's.
  float thickness = 0.3f;     // Torus: the tube's width as a share of the whole.
  float arc = 360;            // Torus: how far round it goes, in degrees.
  float depth = 0.25f;        // Extrude and emoji: how thick, as a share of the width.
  std::string path;           // Extrude: SVG path data, in a box of `box`.
  Vec4 box{0, 0, 100, 100};
  std::string emoji;
  bool printBack = true;  // Emoji: the picture on the back face too.
};

struct ModelFile {
  const SourceFile* file = nullptr;
  std::string colour;  // One of the item colours; empty for scenery.
  std::string theme;
  float size = 1.25f;  // The longest side, in world units.
  // Where the model's origin lies on its box: in the middle, as a thing that tumbles needs, or at the middle of its
  // bottom or its top, which scenery stands on or hangs from.
  float originHeight = 0;  // -1 the bottom, 0 the middle, 1 the top.
  std::vector<ModelPart> parts;
};

// The item colours, by name, as parts may also be coloured.
const std::vector<std::pair<std::string, Color>>& ItemColours();

// Throws ContentError, naming the line, for what it cannot read.
ModelFile ReadModel(const SourceFile& file);

// A model made into a mesh, with its hull and, printed on its faces, its picture. Throws ContentError.
struct BuiltModel {
  std::shared_ptr<SolidMesh> mesh;
  int triangles = 0;
};
inline constexpr int kMostTriangles = 800;
inline constexpr int kMostHullPoints = 32;
BuiltModel BuildModel(const ModelFile& model);

// The points of the mesh that lie furthest out in evenly spread directions: at most `most` points of its hull.
std::vector<Vec3> HullPoints(const std::vector<SolidMesh::Vertex>& vertices, int most);

struct IconLook {
  float saturation = 1;
  float contrast = 1;
};
// The model seen from the front and a little above, lit by the given light as the game lights it, on a clear ground.
// Makes no engine object, so icons are drawn on several threads at once; the light is made on the main thread.
Bitmap DrawIcon(const SolidMesh& mesh, int size, const IconLook& look, const SolidLighting& lighting);

}  // namespace velmora::pack
