/*
 * Feeds small sources to the packer, loads what comes out as the game would, and compares layouts,
 * sprites, tables and error texts with expected values. The fixture first packs a kit of two plate
 * pictures and a Plate template, and the tests add files of their own to that source folder, so
 * later packs see the kit too. Install is for sources that must pack without errors, and restarts
 * the engine so that the new content is read; Pack alone returns the errors for tests that expect
 * them. Layouts are then built under a screen of fixed size, which makes names, sizes and
 * positions exact.
 */
#include <gmock/gmock.h>

#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "packed_test.h"

namespace velmora {
namespace {

using testing::HasSubstr;

class Probe : public Component {
 public:
  Ref<Node> target;
  std::vector<SpritePtr> icons;
  LayoutPtr cell;
  std::string label;
  bool sawTarget = false;
  // sawTarget is left out of the list, so a layout cannot set it and Awake alone decides it.
  FIELDS(Probe, target, icons, cell, label);

 private:
  // Records whether the reference was already filled when Awake ran; checking target after the
  // build could not tell the order.
  void Awake() override { sawTarget = target != nullptr; }
};

// The each list is split at spaces and then at colons: red:#FF0000 makes plate_red filled with
// #FF0000. The blue dot covers 4 by 4 units in the upper left corner, which lets a test tell which
// way up a plate was drawn.
constexpr const char* kKitArt = R"(<svg>
  <symbol id="_dot"><rect width="4" height="4" fill="#0000FF"/></symbol>
  <symbol each="red:#FF0000 green:#00FF00" id="plate_{item1}" size="40 20" border="1 2 3 4">
    <rect width="40" height="20" fill="{item2}"/><use href="#_dot"/>
  </symbol>
</svg>)";

// The kind picks the Variant that supplies the label, and also completes the sprite's name. Nodes
// written inside a Plate go in at the Slot, so before Badge, but a path such as Back/Glow goes
// into the Back that is already there.
constexpr const char* kKitTemplates = R"(
<Template name="Plate" kind="red" width="200" badge="">
  <Variant kind="red" label="stop"/>
  <Variant kind="green" label="go"/>
  <Image sprite="plate_{kind}" size="{width} {width/4}" Probe.label="{label}">
    <Node name="Back"/>
    <Node/>
    <Slot/>
    <Node if="badge" name="Badge"/>
  </Image>
</Template>)";

class PackerTest : public PackedTest {
 protected:
  PackerTest() {
    // The kit's template sets Probe.label, so the class must be known before the kit is packed.
    RegisterComponent<Probe>();
    EXPECT_EQ(Pack({{"kit/art/plates.svg", kKitArt}, {"kit/kit.xml", kKitTemplates}}), "");
  }

  static Ref<Node> Make(std::string_view path) {
    const Ref<Node> screen = Node::Create();
    // Expected rectangles count on this size: measured from the centre, the screen runs from -400
    // to 400 and from -300 to 300.
    screen->GetRect()->SetSize({800, 600});
    return Assets::Find<Layout>(path)->Instantiate(screen);
  }

  // Writes a node as its name, followed by its children in brackets when it has some: a Root
  // holding A and B gives Root(A B).
  static std::string Outline(const Node& node) {
    std::string children;
    for (const Node* child : node.ChildSpan()) children += (children.empty() ? "" : " ") + Outline(*child);
    return children.empty() ? node.Name() : fmt::format("{}({})", node.Name(), children);
  }

  // The fraction runs from the sprite's lower left corner, while bitmap rows count from the top,
  // hence the flip: in a texture 64 high, y 0 is row 63.
  static Color32 PixelOf(const Sprite& sprite, Vec2 fraction) {
    const Vec2 at = (Vec2(sprite.uv.x, sprite.uv.y) + fraction * sprite.uv.Size()) * sprite.texture->Size();
    return sprite.texture->ReadPixels().At(static_cast<int>(at.x),
                                           sprite.texture->Height() - 1 - static_cast<int>(at.y));
  }
};

TEST_F(PackerTest, ExpandsTemplatesLoopsAndDerivedLayouts) {
  // In the repeat, i counts from 0 and n from 1, so i!=1 drops Cell2 and leaves Cell1 and Cell3.
  Install({{"shop/windows.xml", R"(
    <Layout path="Prefabs/Base">
      <Plate name="Root" badge="yes" at="5 6">
        <Node name="Back/Glow"/>
        <Node repeat="3" if="i!=1" name="Row/Cell{n}"/>
      </Plate>
    </Layout>
    <Layout path="Prefabs/Derived" from="Prefabs/Base">
      <Plate name="Root" kind="green"/>
      <Remove name="Root/Row/Cell1"/>
      <Set name="Root" label="mine"><Node each="A B" name="{item}"/></Set>
    </Layout>)"}});

  const auto base = Make("Prefabs/Base");
  EXPECT_EQ(Outline(*base), "Base(Root(Back(Glow) Node Row(Cell1 Cell3) Badge))");
  EXPECT_EQ(base->Child<Probe>("Root")->label, "stop");
  EXPECT_EQ(base->Child("Root")->GetRect()->Size(), Vec2(200, 50));

  const auto derived = Make("prefabs/derived");
  EXPECT_EQ(Outline(*derived), "Derived(Root(Back(Glow) Node Row(Cell3) A B Badge))");
  // The green variant alone would give "go"; the label in Set wins over it.
  EXPECT_EQ(derived->Child<Probe>("Root")->label, "mine");
  EXPECT_EQ(derived->Child<Image>("Root")->GetSprite()->name, "plate_green");
  // The derived layout gives no position, so this one comes from the base.
  EXPECT_EQ(derived->Child("Root")->GetRect()->AnchoredPosition(), Vec2(5, 6));
}

TEST_F(PackerTest, PlacesRectangles) {
  // Margins read left, top, right, bottom: "10 20 30 40" starts at x -400+10 and y -300+40, and
  // leaves 800-40 by 600-60. The anchored square has its centre at (-350, 250), so its corner lies
  // 10 less each way. An image without a size takes its sprite's, and a margin on Plate replaces
  // the template's own size.
  const struct {
    const char* element;
    Rect expected;
  } cases[] = {
      {"Node", {-400, -300, 800, 600}},
      {R"(Node margin="10 20 30 40")", {-390, -260, 760, 540}},
      {R"(Node anchor="top-left" at="50 -50" size="20")", {-360, 240, 20, 20}},
      {R"(Node anchor="bottom" pivot="bottom" size="* 90" margin="10")", {-390, -300, 780, 90}},
      {R"(Image sprite="plate_red")", {-20, -10, 40, 20}},
      {R"(Plate margin="100")", {-300, -200, 600, 400}},
  };
  // The elements are joined in the order of the cases, so that the child at an index belongs to
  // the case at that index.
  std::string layout;
  for (const auto& [element, expected] : cases) layout += fmt::format("<{}/>", element);
  Install({{"shop/Prefabs/Rects.xml", layout}});

  const auto root = Make("Prefabs/Rects");
  int index = 0;
  for (const auto& [element, expected] : cases)
    EXPECT_EQ(root->ChildAt(index++)->GetRect()->WorldRect(), expected) << element;
}

TEST_F(PackerTest, FieldsReachNodesAndAssetsByShortNames) {
  Install({{"shop/art/icons.emoji", "size 32 plate_red 🍎 gift 🎁"},
           {"home/Textures/sky.svg", R"(<svg viewBox="0 0 10 20"/>)"},
           {"shop/windows.xml", R"(
    <Layout path="Prefabs/Cells/Cell" from="Plate"/>
    <Layout path="Prefabs/Shop">
      <Probe name="A/Probe" target="/Later" icons="plate_red, kit:plate_red, sky" cell="Cell"/>
      <Node name="Later"/>
    </Layout>)"}});

  const auto probe = Make("Prefabs/Shop")->Child<Probe>("A/Probe");
  // Later comes after the probe in the layout, so references must be filled once all nodes exist
  // and before Awake runs.
  EXPECT_TRUE(probe->sawTarget);
  ASSERT_EQ(probe->icons.size(), 3u);
  // The shop has a plate_red of its own, 32 square, which a bare name finds before the kit's; the
  // prefix kit: reaches the other.
  EXPECT_EQ(probe->icons[0]->size, Vec2(32));
  EXPECT_EQ(probe->icons[1]->size, Vec2(40, 20));
  EXPECT_EQ(probe->icons[2]->size, Vec2(10, 20));
  // Cell is declared in the shop but made from the kit's template, whose sprite name is looked up
  // in the kit.
  EXPECT_EQ(probe->cell->Instantiate()->Require<Image>()->GetSprite(), probe->icons[1])
      << "the kit keeps its own sprite";
  // The cell layout and the sky picture each bring in a bundle; the match is exact, so the sprites
  // from the sheets must add none.
  EXPECT_THAT(VersionManager::Instance().GetAssetBundleInfo("prefabs.ab").DependenciesBundleNames,
              testing::ElementsAre("prefabs/cells.ab", "textures.ab"));
}

TEST_F(PackerTest, DrawsSheetsInBothVariants) {
  Install({{"kit/art/icons.emoji", "apple 🍎"}});
  for (const bool reduced : {false, true}) {
    Resources().UseSDAtlas(reduced);
    const SpritePtr plate = Resources().GetSpriteVariant("kit", "plate_green");
    EXPECT_EQ(plate->size, Vec2(40, 20));
    // The art says "1 2 3 4"; the sprite holds the second and fourth numbers in each other's
    // place.
    EXPECT_EQ(plate->border, Vec4(1, 4, 3, 2));
    // The reduced sheet has half the pixels across, while the sprite's size and border stay as
    // they were, so layouts do not change with the variant.
    EXPECT_NEAR(plate->uv.Size().x * plate->texture->Width(), reduced ? 20 : 40, 0.01);
    EXPECT_EQ(PixelOf(*plate, {0.5f, 0.5f}), (Color32{0, 255, 0, 255}));
    // Just inside the upper left corner, where the dot lies; a plate drawn upside down would be
    // green here.
    EXPECT_EQ(PixelOf(*plate, {0.01f, 0.99f}), (Color32{0, 0, 255, 255}));
    const Color32 apple = PixelOf(*Resources().GetSpriteVariant("kit", "apple"), {0.4f, 0.4f});
    EXPECT_GT(apple.r, apple.g + 100);
  }
}

TEST_F(PackerTest, MakesLocaleTablesAndRows) {
  // The part after the tenth bar is the eleventh language, the one read below. A line starting
  // with a bar continues the entry, \| is a plain bar, and == gives one text to all languages, so
  // its bar does not divide it.
  Install(
      {{"shop/loading.texts", "Hi = a{0}|b{0}|c{0}|d{0}|e{0}|f{0}\n |g{0}|h{0}|i{0}|j{0}| x\\|{0}\\n\nSame == 1 | 2"},
       {"shop/Configs/shop.table", "[goods]\nid | name:text | items[] | note\n1 | 20 | 3, 4 | big one\n2\n[empty]"}});
  const std::string expected = R"([{"Key":"Hi","Value":"x|{0}\n"},{"Key":"Same","Value":"1 | 2"}])";
  EXPECT_EQ(TextAt("Configs/LocaleConfig/locale_zht"), expected);
  EXPECT_EQ(Assets::LoadBuiltin<TextAsset>("Export/Configs/LocaleConfig/locale_loading_zht")->text, expected);
  // The :text mark keeps 20 a string, [] splits a cell into a list, a short row leaves out the
  // fields it lacks, and a section without rows is still written as an empty list.
  EXPECT_EQ(TextAt("Configs/shop"),
            R"({"goods":[{"id":1,"name":"20","items":[3,4],"note":"big one"},{"id":2}],"empty":[]})");
}

TEST_F(PackerTest, NamesTheLineOfEachFault) {
  const struct {
    const char *file, *text, *message;
  } cases[] = {
      {"a.xml", "<Image\n sprite='nothing'/>", "no picture named 'nothing'"},
      {"a.xml", "\n<Text text='UI_none'/>", "no text key 'UI_none'"},
      {"a.xml", "\n<Imago/>", "no template or class 'Imago'"},
      {"a.xml", "<Plate\n colour='#FFFFFF'/>", "no field or parameter 'colour'"},
      {"a.xml", "<Plate\n kind='pink'/>", "one of: red green"},
      {"a.xml", "\n<Image color='fishy'/>", "fishy"},
      {"a.xml", "\n<Probe target='Nowhere'/>", "Nowhere"},
      {"a.xml", "\n<Set name='Nowhere'/>", "no node 'Nowhere'"},
      {"a.xml", "\n<Layout path='a/b' from='a/b'/>", "derives from itself"},
      {"a.xml", "<Node>\n</Nod>", "mismatch"},
      {"a.svg", "<svg size='4'>\n<rect fill='url(#gone)'/></svg>", "nothing has the id 'gone'"},
      {"a.emoji", "\nword abc", "not one emoji"},
      {"a.texts", "\nKey = one | two", "2 languages"},
      {"a.texts", "\nKey = {0}|b|c|d|e|f|g|h|i|j|k", "'de'"},
      {"a.texts",
       "\nKey = {0:plural:a/b}|{0:plural:a/b}|{0:plural:a/b}|{0:plural:a/b}|{0:plural:a/b}|{0:plural:a/b}\n"
       " |{0:plural:a/b}|{0}|{0}|{0}|{0}",
       "'ru' gives a word 2 forms, where the language has 3"},
      {"a.table", "id\n1 | 2", "more cells"},
  };
  for (const auto& [file, text, message] : cases) {
    const std::string path = fmt::format("shop/{}", file);
    EXPECT_THAT(Pack({{path, text}}), testing::AllOf(testing::StartsWith(path + ":2: "), HasSubstr(message)));
    // Packing covers the whole source folder, so a faulty file left behind would add its error to
    // the next case with another file name.
    std::filesystem::remove(Source() / path);
  }
}

TEST_F(PackerTest, RedoesWhatAChangeTouchesAndNothingElse) {
  Install({{"shop/Prefabs/Card.xml", "<Plate name='Root'/>"}, {"shop/Configs/a.txt", "a"}});
  // The bundle with the shop's config has nothing to do with the kit, so its file time shows
  // whether it was written again.
  const auto written = [&] { return std::filesystem::last_write_time(Out() / "assetpack/configs.ab"); };
  const auto before = written();

  Install({{"kit/kit.xml", Strings::Replace(kKitTemplates, "stop", "halt")}});
  // Card.xml itself did not change; its layout has to be made again because the template it uses
  // did.
  EXPECT_EQ(Make("Prefabs/Card")->Child<Probe>("Root")->label, "halt");
  EXPECT_EQ(written(), before);
  // The new art no longer has the plates, so the unchanged template must be checked again and
  // fail.
  EXPECT_THAT(Pack({{"kit/art/plates.svg", "<svg size='1'/>"}}), HasSubstr("no picture named 'plate_red'"));
}

}  // namespace
}  // namespace velmora
