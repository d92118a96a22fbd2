/*
 * Compiles short model texts in memory and checks what comes out: the message for a faulty text,
 * or the mesh, texture and icon of a good one. Built and ErrorOf share the same path, from text to
 * source file to ReadModel to BuildModel, and differ in what they do with a ContentError: Built
 * lets it end the test, ErrorOf turns it into text. Sizes are compared after scaling, since a
 * model's longest side is brought to its `size` and its middle to the origin. Outline tracing and
 * icon drawing are also called directly.
 */
#include "pack/models/model.h"

#include <gmock/gmock.h>

#include "pack/models/outline.h"

namespace velmora::pack {
namespace {

// No file is read; the path serves the messages, in which the fault table expects "ball.model"
// followed at once by the line's number.
SourceFile ModelSource(std::string text) {
  return {.path = "content/toys/Items/ball.model",
          .feature = "toys",
          .folder = "Items",
          .name = "ball",
          .extension = ".model",
          .text = std::move(text)};
}

BuiltModel Built(std::string text) {
  const SourceFile file = ModelSource(std::move(text));
  return BuildModel(ReadModel(file));
}

std::string ErrorOf(std::string text) {
  const SourceFile file = ModelSource(std::move(text));
  try {
    // Both steps stand inside the try, so a fault is caught whichever of them finds it.
    BuildModel(ReadModel(file));
  } catch (const ContentError& error) {
    return error.what();
  }
  // Contains none of the expected messages, so a text that compiles by mistake fails its case and
  // shows this instead.
  return "no error";
}

TEST(ModelCompiler, NamesTheLineOfEachFault) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"colour red\ntheme toys\nbox\n  size 1 2", ":4: this takes one number or three"},
      {"colour red\ntheme toys\nbox\n  size 1 -2 1", ":4: a size must be above 0"},
      {"colour red\ntheme toys\nbox\n  colour #GG0000", ":4: '#GG0000' is no colour"},
      {"colour red\ntheme toys\nbox\n  profile 0 0, 1 1", ":4: a box has no setting 'profile'"},
      {"colour red\ntheme toys\nlathe\n  profile 0 0", ":4: a profile needs two points at least"},
      {"colour red\ntheme toys\nlathe\n  segments 4", ":3: a lathe needs a profile"},
      {"colour red\ntheme toys\nbox\n  segments 2.5", ":4: segments takes a whole number"},
      {"colour red\ntheme toys\nbox\n  at 0 x 0", ":4: 'x' is not a number"},
      {"colour red\ntheme toys\nbox a\nbox b\n  on c", ":5: there is no part 'c' above this one"},
      {"colour red\ntheme toys\nbox\n  mirror w", ":4: mirror takes x, y or z"},
      {"colour teal\ntheme toys\nbox", ":1: 'teal' is not one of the item colours"},
      {"colour red\ntheme toys\nsphere", ":3: 'sphere' is neither a model's setting"},
      {"colour red\ntheme toys", ":1: a model needs one part at least"},
      {"colour red\ntheme toys\nemoji", ":3: name the emoji"},
      {"colour red\ntheme toys\nemoji abc", ":3: 'abc' is not one emoji of the font"},
      {"colour red\ntheme toys\nemoji 🍎\nemoji 🍐", ":4: a model prints one emoji at most"},
      {"colour red\ntheme toys\nextrude\n  path M 0 0 L 0 0 Z", ":3: the shape has no solid part to cut out"},
      {"colour red\ntheme toys\nellipsoid\n  segments 64", ":1: the model has 4992 triangles, more than 800"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_THAT(ErrorOf(text), testing::HasSubstr(std::string("ball.model") + error)) << text;
  }
}

TEST(ModelCompiler, MakesAClosedOutwardMeshOfTheModelsSizeAroundItsMiddle) {
  // The longest side, 2, becomes 1.5, a factor of 0.75, so the height of 1 becomes 0.75. The
  // offset of 5 5 5 must vanish, because the model is centred.
  const BuiltModel ball = Built("colour red\ntheme toys\nsize 1.5\nellipsoid\n  size 2 1 1\n  at 5 5 5");
  const SolidMesh& mesh = *ball.mesh;
  EXPECT_LE(ball.triangles, kMostTriangles);
  EXPECT_NEAR(mesh.bounds.size.x, 1.5f, 1e-4f);
  EXPECT_NEAR(mesh.bounds.size.y, 0.75f, 0.01f);
  EXPECT_NEAR(glm::length(mesh.bounds.center), 0, 1e-4f);
  // Clockwise seen from outside, as the 3D pass expects: the corners' cross product points away from the middle.
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
               c = mesh.vertices[mesh.indices[t + 2]].position;
    // a + b + c is three times the triangle's middle, which points outward because this ellipsoid
    // is convex and centred on the origin. A triangle wound the other way gives a negative
    // product.
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0) << "triangle " << t / 3;
  }
  ASSERT_FALSE(mesh.hull.empty());
  EXPECT_LE(mesh.hull.size(), size_t(kMostHullPoints));
  // Starts from a real point of the hull, so that the box covers nothing but the hull; the
  // assertion above makes sure there is one.
  Bounds hull{mesh.hull.front()};
  for (const Vec3& point : mesh.hull) hull.Encapsulate(point);
  EXPECT_NEAR(hull.size.x, mesh.bounds.size.x, 0.02f) << "the hull reaches as far as the mesh";
  EXPECT_NEAR(hull.size.y, mesh.bounds.size.y, 0.02f);
}

TEST(ModelCompiler, PlacesMirrorsAndJoinsParts) {
  // The body spans -0.5 to 0.5. With an ear at 2 the model spans -0.5 to 2.5, which is 3 wide
  // already, so `size 3` leaves its scale at 1.
  const std::string base = "colour red\ntheme toys\nsize 3\nbox body\n  size 1 1 1\n";
  const BuiltModel one = Built(base + "box ear\n  size 1 1 1\n  at 2 0 0\n");
  const BuiltModel mirrored = Built(base + "box ear\n  size 1 1 1\n  at 2 0 0\n  mirror x\n");
  // The mirrored ear is one more box: 6 faces of 2 triangles.
  EXPECT_EQ(mirrored.triangles, one.triangles + 12);
  EXPECT_NEAR(one.mesh->bounds.size.x, 3, 1e-4f);
  EXPECT_NEAR(mirrored.mesh->bounds.size.x, 3, 1e-4f) << "the copy lies at -2, making the model 5 wide";
  // Five units are squeezed into 3, so the height of 1 becomes 3/5.
  EXPECT_NEAR(mirrored.mesh->bounds.size.y, 3.f / 5, 1e-4f);

  // A part on another turns with it.
  const BuiltModel joined =
      Built(base + "box arm\n  size 1 1 1\n  at 0 2 0\n  on body\n" + "box hand\n  size 1 1 1\n  at 0 2 0\n  on arm\n");
  // Offsets add up along the chain: the arm stands at 2 and the hand at 4, so the model reaches
  // from -0.5 to 4.5. Those 5 units become 3 and the width of 1 becomes 3/5. A hand placed from
  // the origin would coincide with the arm and leave the width at 1.
  EXPECT_NEAR(joined.mesh->bounds.size.y, 3, 1e-4f);
  EXPECT_NEAR(joined.mesh->bounds.size.x, 3.f / 5, 1e-4f);

  const BuiltModel flat = Built("colour red\ntheme toys\nellipsoid\n  flat");
  const BuiltModel smooth = Built("colour red\ntheme toys\nellipsoid");
  EXPECT_EQ(flat.triangles, smooth.triangles);
  for (size_t t = 0; t < flat.mesh->indices.size(); t += 3) {
    const auto normal = [&](int i) { return flat.mesh->vertices[flat.mesh->indices[t + i]].normal; };
    ASSERT_LT(glm::length(normal(0) - normal(1)), 1e-5f) << "a flat face has one normal";
    ASSERT_LT(glm::length(normal(0) - normal(2)), 1e-5f);
  }
  // Smooth faces can share a corner with its one normal, while flat faces that meet there need a
  // vertex each.
  EXPECT_LT(smooth.mesh->vertices.size(), flat.mesh->vertices.size());
}

TEST(ModelCompiler, CutsAnEmojiOutAndPrintsItOnItsFaces) {
  const BuiltModel apple = Built("colour red\ntheme fruit\nemoji 🍎\n  depth 0.3");
  const SolidMesh& mesh = *apple.mesh;
  ASSERT_TRUE(mesh.texture);
  EXPECT_EQ(mesh.texture->Width(), 128);
  // The depth is a share of the picture's longer side, not a length, so it is checked as a ratio.
  EXPECT_NEAR(mesh.bounds.size.z / std::max(mesh.bounds.size.x, mesh.bounds.size.y), 0.3f, 0.02f);
  int printed = 0;
  for (const SolidMesh::Vertex& vertex : mesh.vertices) {
    // Counts corners that face straight forwards or backwards and have a place in the picture; a
    // uv of exactly 0, 0 does not count.
    if (std::abs(vertex.normal.z) > 0.99f && vertex.uv != Vec2(0)) ++printed;
  }
  EXPECT_GT(printed, 20);
  // The sides take the colour inside the picture's edge: an apple's red.
  const SolidMesh::Vertex& side = *std::ranges::find_if(mesh.vertices, [](const auto& v) { return v.normal.z == 0; });
  EXPECT_GT(side.color.r, side.color.g + 60);
}

TEST(ModelCompiler, TracesTheOutlineOfAPictureAndFillsIt) {
  // A filled disc of radius 15 in spite of the name. Its middle is 19.5 because the pixels run
  // from 0 to 39.
  Bitmap ring(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (std::hypot(x - 19.5f, y - 19.5f) < 15) ring.At(x, y) = {255, 0, 0, 255};
    }
  }
  const std::vector<Vec2> outline = TraceOutline(ring, 24);
  ASSERT_GE(outline.size(), 8u);
  EXPECT_LE(outline.size(), 24u);
  for (const Vec2 p : outline) EXPECT_NEAR(glm::length(p - Vec2(19.5f)), 15, 1.2f);
  const std::vector<uint32_t> triangles = FillPolygon(outline);
  // A simple polygon of n corners splits into n - 2 triangles: 24 corners give 22 triangles, or 66
  // indices.
  EXPECT_EQ(triangles.size(), (outline.size() - 2) * 3);
  float area = 0;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    // SignedArea gives twice the area, hence the half; the sum must come near π × 15², about 707.
    // The absolute value makes the winding irrelevant.
    area += std::abs(SignedArea({outline[triangles[t]], outline[triangles[t + 1]], outline[triangles[t + 2]]})) / 2;
  }
  EXPECT_NEAR(area, kPi * 15 * 15, 30);
  // A picture with nothing drawn in it gives an empty outline.
  EXPECT_TRUE(TraceOutline(Bitmap(10, 10), 24).empty());
}

TEST(ModelCompiler, DrawsAnIconOfTheModelOnAClearGround) {
  const BuiltModel ball = Built("colour red\ntheme toys\nellipsoid\n  colour red");
  const Bitmap icon = DrawIcon(*ball.mesh, 96, {0.92f, 1.12f}, SolidLighting());
  EXPECT_EQ(icon.width, 96);
  // Opposite corners must stay fully clear while the middle is fully opaque, so the model is drawn
  // inside the icon with no ground behind it.
  EXPECT_EQ(icon.At(0, 0).a, 0);
  EXPECT_EQ(icon.At(95, 95).a, 0);
  const Color32 middle = icon.At(48, 48);
  EXPECT_EQ(middle.a, 255);
  EXPECT_GT(middle.r, middle.g + 80);
  // Lit from above: the top is brighter than the bottom.
  EXPECT_GT(icon.At(48, 20).r, icon.At(48, 80).r);
}

// The packer builds models and draws their icons on several threads at once, where an engine object, whose identity
// comes from a table of the main thread's, would race with the others and damage that table.
TEST(ModelCompiler, MakesNoEngineObjectWhileBuildingAModelAndItsIcon) {
  struct Probe : Object {};
  // Made before the first probe, so that it stays outside the span being measured.
  const SolidLighting lighting;
  // Each new object takes the next id. If building and drawing made even one, it would use up
  // before + 1 and the second probe would get a higher id.
  const int before = Probe().InstanceId();
  const BuiltModel ball = Built("colour red\ntheme toys\nellipsoid\n  colour red");
  DrawIcon(*ball.mesh, 32, {}, lighting);
  EXPECT_EQ(Probe().InstanceId(), before + 1);
}

}  // namespace
}  // namespace velmora::pack
