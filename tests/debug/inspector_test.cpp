/*
 * Tests the value inspector, first by itself and then as an overlay on a running game. Most tests
 * draw one value on an InspectorScreen, feed it taps and keys as events and compare the texts of
 * its last repaint. The later fixtures switch the overlay on with SetOn, step the game and read
 * the texts from the overlay's surface. Fold state is kept under the path given to Inspect, so a
 * test can open a value through isFoldout without a tap. The GUI pointer, clock and container
 * cache are process-wide, so InspectorScreen sets and clears them.
 */
#include <gtest/gtest.h>

#include "debug/inspector/mem_inspector.h"
#include "debug/inspector/visualizers.h"
#include "debug/tester_journey.h"
#include "engine/immediate/gui_surface.h"
#include "engine/input/raycaster.h"
#include "engine/register.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "platform/device.h"
#include "support/interface_test.h"

namespace velmora::ValueBrowser {
namespace {

// Holds one member for each sort of editor: narrow, unsigned and 64-bit numbers, text, a list, an
// empty holder and a rectangle.
struct Sample {
  int8_t small = 1;
  uint32_t big = 5;
  int64_t wide = 7;
  int count = 3;
  std::string name = "a";
  std::vector<int> numbers;
  std::shared_ptr<std::vector<std::string>> maybe;
  Rect area{1, 2, 3, 4};

  FIELDS(Sample, small, big, wide, count, name, numbers, maybe, area);
};

// An inspector drawn on a GUI of its own, which is read and tapped like a screen.
class InspectorScreen {
 public:
  // The clock is set before the first repaint, so that drawing never sees the real time. That
  // repaint also means the texts can be read right after construction.
  explicit InspectorScreen(std::function<void(Inspector&)> draw) : _draw(std::move(draw)) {
    GUIContainerTools::SetNow([this] { return now; });
    Repaint();
  }
  // The clock function holds this object, so it has to be taken back before the object goes.
  // Emptying the cache keeps what was stored for one test's containers from reaching the next.
  ~InspectorScreen() {
    GUIContainerTools::SetNow(nullptr);
    GUIContainerTools::Cache().clear();
  }

  void Run(const GuiEvent& event) {
    // The GUI is set as the current one just for the length of the drawing call. The very tall
    // area leaves long lists room, so that rows far down still have a place to be found and
    // tapped.
    gui.Run(
        [this](ImmediateGui& g) {
          GUITools::SetGui(&g);
          _draw(inspector);
          GUITools::SetGui(nullptr);
        },
        event, {1200, 40000});
  }
  void Repaint() { Run({.type = GuiEventType::Repaint}); }

  // The texts of the last repaint, in drawing order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& item : gui.DrawItems()) {
      if (item.kind == ImmediateGui::DrawItem::Kind::Text) texts.push_back(item.label);
    }
    return texts;
  }
  bool Shows(std::string_view text) const { return std::ranges::count(Texts(), text) > 0; }
  size_t Count(std::string_view text) const { return std::ranges::count(Texts(), text); }

  // Returns the first match in drawing order. When there is none it records a failure and gives an
  // empty rectangle, so the test goes on and a tap lands at that rectangle's centre.
  Rect Find(std::string_view text) const {
    for (const auto& item : gui.DrawItems()) {
      if (item.kind == ImmediateGui::DrawItem::Kind::Text && item.label == text) return item.rect;
    }
    ADD_FAILURE() << "no " << text;
    return {};
  }

  // Down and up make one tap. The repaint after them is needed because the texts are read from the
  // last pass, which would otherwise show the state before the tap.
  void Tap(Vec2 at) {
    Run({.type = GuiEventType::PointerDown, .position = at});
    Run({.type = GuiEventType::PointerUp, .position = at});
    Repaint();
  }
  void Tap(std::string_view text) { Tap(Find(text).Center()); }

  // Into the field on the row of a label, which takes the keyboard with all its text chosen.
  void Type(std::string_view label, std::string_view text) {
    // The field is expected to begin within 60 points to the right of the label's end, at the same
    // height. The whole text arrives in one key event, and Enter commits it.
    const Rect row = Find(label);
    Tap(Vec2(row.XMax() + 60, row.Center().y));
    Run({.type = GuiEventType::KeyDown, .text = std::string(text)});
    Run({.type = GuiEventType::KeyDown, .key = Key::Enter});
    Repaint();
  }

  ImmediateGui gui;
  Inspector inspector;
  // Moved by hand, so that waiting costs no real time. It starts at one hour and not at zero.
  GUIContainerTools::Clock::time_point now{std::chrono::hours(1)};

 private:
  std::function<void(Inspector&)> _draw;
};

TEST(Inspector, NumberFieldsKeepToTheirTypesWidthAndBadTextIsHandledAsEachTypeSays) {
  Sample sample;
  InspectorScreen screen([&](Inspector& inspector) { inspector.Inspect("Sample", "s", &sample, &TypeOf<Sample>()); });
  // The fields are drawn only once the foldout is open.
  screen.Tap("Sample");
  // Numbers wrap to the width of their type: 300 in eight bits is 300 - 256 = 44, and -1 in 32
  // unsigned bits is 4294967295. Bad text depends on the type: the 64-bit field keeps its 7, while
  // the int falls to 0.
  const struct {
    std::string_view field, typed;
    std::function<bool()> holds;
  } cases[] = {
      {"small", "300", [&] { return sample.small == 44; }}, {"big", "-1", [&] { return sample.big == 4294967295u; }},
      {"wide", "12x", [&] { return sample.wide == 7; }},    {"count", "abc", [&] { return sample.count == 0; }},
      {"name", "Mo", [&] { return sample.name == "Mo"; }},
  };
  for (const auto& [field, typed, holds] : cases) {
    screen.Type(field, typed);
    EXPECT_TRUE(holds()) << field << " " << typed;
  }
}

TEST(Inspector, AnEmptyHolderShowsPlusWhichMakesTheValueAndReportsTheChange) {
  Sample sample;
  int changes = 0;
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.Inspect("maybe", "m", &sample.maybe, &TypeOf<std::shared_ptr<std::vector<std::string>>>(), nullptr,
                      [&](void*) { ++changes; });
  });
  ASSERT_TRUE(screen.Shows("null"));
  // The plus makes an empty list in the holder, hence the count of 0, and the change is reported
  // once. The minus empties the holder again.
  screen.Tap("+");
  ASSERT_TRUE(sample.maybe);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(screen.Shows("Count: 0"));
  screen.Tap("-");
  EXPECT_FALSE(sample.maybe);
}

TEST(Inspector, RegistryChangesAreRefusedOnceAValueWasDrawnAndMarksGoWithTheMarks) {
  Inspector inspector;
  auto own = std::make_shared<StringVisualizer>();
  // Registered under an attribute, and found below for an int that carries this attribute: the
  // mark is looked at before the plain type.
  inspector.SetVisualizer(&TypeOf<UnixTimestampAttribute>(), own);
  EXPECT_EQ(inspector.ChooseVisualizer(&TypeOf<int>(), &TypeOf<UnixTimestampAttribute>()), own.get());
  EXPECT_NE(dynamic_cast<const ListVisualizer*>(inspector.ChooseVisualizer(&TypeOf<std::vector<int>>(), nullptr)),
            nullptr);
  EXPECT_NE(dynamic_cast<const DictionaryVisualizer*>(
                inspector.ChooseVisualizer(&TypeOf<std::map<std::string, int>>(), nullptr)),
            nullptr);
  EXPECT_NE(
      dynamic_cast<const BranchVisualizer<Branch::Composite>*>(inspector.ChooseVisualizer(&TypeOf<Sample>(), nullptr)),
      nullptr);
  // Nothing has been painted here. The ChooseVisualizer calls above are enough to close the
  // registry, so own visualizers must be set before the first lookup.
  try {
    inspector.SetVisualizer(&TypeOf<Sample>(), own);
    ADD_FAILURE() << "accepted after a value was drawn";
  } catch (const InspectorError& error) {
    EXPECT_STREQ(error.what(), "Can not setup visualizer after Inspect()");
  }
}

TEST(Inspector, ABoxsInnerVectorsShowOnlyWithNonPublicFieldsAndEachGetsAFoldout) {
  Bounds box{{1, 2, 3}, {4, 4, 4}};
  InspectorScreen screen([&](Inspector& inspector) { inspector.Inspect("box", "b", &box, &TypeOf<Bounds>()); });
  EXPECT_TRUE(screen.Shows("box")) << "no foldout: always shown";
  EXPECT_FALSE(screen.Shows("m_Center"));
  // Options are read in every pass, so the change needs a repaint but no new screen.
  screen.inspector.options.showNonPublicFields = true;
  screen.Repaint();
  EXPECT_TRUE(screen.Shows("m_Center"));
  EXPECT_FALSE(screen.Shows("x")) << "the vectors inside are folded";
  // A closed foldout is drawn as a plus with a blank after it, which tells it from the bare plus
  // button of an empty holder. Two of them stand for the two inner vectors.
  EXPECT_EQ(screen.Count("+ "), 2u);
}

TEST(Inspector, StaticsShowTheirValuesAndAFailingGetterReadsReadFailed) {
  // Static, because the registered type keeps the variable's address and the registry lasts longer
  // than this test.
  static int level = 12;
  NamedType& type = TypeRegistry::Instance().Add("Tests.Statics");
  type.statics = {TypeRegistry::StaticField("level", &level),
                  TypeRegistry::StaticProperty("broken", []() -> int { throw std::runtime_error("no"); })};
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.isFoldout["t"] = true;
    inspector.Inspect("Tests.Statics", "t", &type, &TypeOf<NamedType>());
  });
  EXPECT_TRUE(screen.Shows("12"));
  EXPECT_FALSE(screen.Shows("broken")) << "properties only when asked for";
  screen.inspector.options.showProperties = true;
  screen.Repaint();
  // The exception ends at the failing row: the other static is still drawn and can be edited
  // afterwards.
  EXPECT_TRUE(screen.Shows("read failed"));
  screen.Type("level", "30");
  EXPECT_EQ(level, 30);
}

NAMED_ENUM(Weather, Sunny, Rainy);

TEST(Inspector, SetsDatesAndEnumsShowWhatTheyHoldWithoutSizeFields) {
  std::set<std::string> tags{"a", "b", "c"};
  // One day before the epoch, so the Unix view shows its error text in place of a number.
  DateTime early(1969, 12, 31);
  Weather weather = Weather::Rainy;
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.isFoldout["tags"] = inspector.isFoldout["early"] = true;
    inspector.Inspect("tags", "tags", &tags, &TypeOf<std::set<std::string>>());
    inspector.Inspect("early", "early", &early, &TypeOf<DateTime>());
    inspector.Inspect("weather", "weather", &weather, &TypeOf<Weather>());
  });
  EXPECT_TRUE(screen.Shows("Count: 3"));
  // Three elements stand at positions 0, 1 and 2. A set has no size field, since it cannot be
  // given new elements by length.
  EXPECT_TRUE(screen.Shows("2")) << "elements by position";
  EXPECT_FALSE(screen.Shows("Size"));
  EXPECT_TRUE(screen.Shows("[Bad date: Under 1970 UTC]"));
  EXPECT_TRUE(screen.Shows("Rainy"));
  // One day after the epoch is 24 * 3600 = 86400 seconds.
  EXPECT_EQ(UnixText(DateTime(1970, 1, 2)), "86400");
}

// A set orders its elements by their values, so a value typed into an element's row must not reach the set.
TEST(Inspector, AnElementOfASetIsEditedAsACopyAndTheSetStaysWhole) {
  std::set<int> ids{1, 2, 3};
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.isFoldout["ids"] = true;
    inspector.Inspect("ids", "ids", &ids, &TypeOf<std::set<int>>());
  });
  // Position 0 holds the element 1. Written in place, the 9 would stand before 2 and 3 and break
  // the set's order.
  screen.Type("0", "9");
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
  // Equality walks the elements in order while contains searches by comparison, so both ways of
  // reading the set are tried.
  EXPECT_TRUE(ids.contains(1));
}

TEST(Inspector, ATimeSpanReadsItsStandardTextWithOrWithoutAFraction) {
  // One minute, the value that must remain whenever a text is refused.
  const TimeSpan before(0, 1, 0);
  // The fraction takes up to seven digits, and the seventh is a single tick: the third row is two
  // minutes and one tick, negative. Refused are an hour of 24, eight digits, a missing part and a
  // letter.
  const struct {
    std::string_view typed;
    TimeSpan holds;
  } cases[] = {
      {"1.02:03:04", TimeSpan(1, 2, 3, 4)},
      {"00:00:01.5", TimeSpan(15 * TimeSpan::kTicksPerSecond / 10)},
      {"-00:02:00.0000001", -TimeSpan(2 * TimeSpan::kTicksPerMinute + 1)},
      {"24:00:00", before},
      {"00:00:01.12345678", before},
      {"01:02", before},
      {"1:2:x", before},
  };
  for (const auto& [typed, holds] : cases) {
    // Every case gets a fresh value and screen, so a refused text is compared with the starting
    // minute and not with the case before.
    TimeSpan span = before;
    InspectorScreen screen(
        [&](Inspector& inspector) { inspector.Inspect("span", "span", &span, &TypeOf<TimeSpan>()); });
    screen.Type("span", typed);
    EXPECT_EQ(span.Ticks(), holds.Ticks()) << typed;
    // Typed with one digit, the fraction is shown with all seven.
    if (typed == "00:00:01.5") EXPECT_TRUE(screen.Shows("00:00:01.5000000"));
  }
}

// The foldout carries the name and the device's zone; the row beside it is the local time alone.
TEST(Inspector, ATimeStampFieldShowsItsZoneAndItsTimeOnceAndEditsItsSeconds) {
  ScriptedDevice::Use().info.timeZone = "Europe/Paris";
  int stamp = 86400;
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.Inspect("stamp", "stamp", &stamp, &TypeOf<int>(), &TypeOf<UnixTimestampAttribute>());
  });
  EXPECT_TRUE(screen.Shows("stamp [Europe/Paris]"));
  // Texts are compared whole, so this finds only a second, bare "stamp".
  EXPECT_FALSE(screen.Shows("stamp"));
  screen.Tap("stamp [Europe/Paris]");
  screen.Type("Unix Time Stamp", "60");
  EXPECT_EQ(stamp, 60);
  // Called once more so that the Paris zone does not stay for later tests.
  ScriptedDevice::Use();
}

int Seven() { return 7; }

// A callable class, so that the std::function made from it has a target type with a name to show.
struct Counter {
  int operator()() const { return 1; }
};

TEST(Inspector, ADelegateNamesTheTypeOfWhatItCallsAndAPlainFunctionHasNoTarget) {
  std::function<int()> plain = &Seven;
  std::function<int()> bound = Counter{};
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.isFoldout["plain"] = inspector.isFoldout["bound"] = true;
    inspector.Inspect("plain", "plain", &plain, &TypeOf<std::function<int()>>());
    inspector.Inspect("bound", "bound", &bound, &TypeOf<std::function<int()>>());
  });
  // The bare label belongs to the plain function. The bound one carries its type in brackets and
  // does not match.
  EXPECT_EQ(screen.Count("Target"), 1u);
  EXPECT_TRUE(screen.Shows("Target[Counter]"));
  EXPECT_EQ(screen.Count("Method"), 2u);
}

TEST(Inspector, ACurveShowsItsTextWithoutAFoldout) {
  Curve curve = Curve::Linear(0, 0, 1, 1);
  InspectorScreen screen([&](Inspector& inspector) { inspector.Inspect("curve", "c", &curve, &TypeOf<Curve>()); });
  EXPECT_TRUE(screen.Shows("curve"));
  EXPECT_TRUE(screen.Shows("Curve"));
  // No closed foldout is drawn, although nothing has opened one.
  EXPECT_EQ(screen.Count("+ "), 0u);
}

TEST(TypeTools, ListsGrowWithNewEntriesAndSortsLeaveWhatCannotBeCompared) {
  std::vector<std::string> names{"b"};
  TypeTools::ResizeArray(&names, &TypeOf<std::vector<std::string>>(), 3);
  // Entries added by growing are default-made, here empty strings. A negative size throws.
  EXPECT_EQ(names, (std::vector<std::string>{"b", "", ""}));
  EXPECT_THROW(TypeTools::ResizeArray(&names, &TypeOf<std::vector<std::string>>(), -1), InspectorError);

  int three = 3, one = 1;
  std::vector<Boxed> keys{{nullptr, &three, &TypeOf<int>()}, {nullptr, &one, &TypeOf<int>()}};
  TypeTools::TrySort(keys);
  // The boxes hold addresses, so sorting reorders the boxes while three and one stay where they
  // are.
  EXPECT_EQ(keys[0].address, &one);
  Sample sample;
  std::vector<Boxed> mixed{{nullptr, &three, &TypeOf<int>()}, {nullptr, &sample, &TypeOf<Sample>()}};
  TypeTools::TrySort(mixed);
  // An int and a Sample have no common order, so the sort leaves them as they were and does not
  // throw.
  EXPECT_EQ(mixed[0].address, &three);
}

TEST(ContainerBrowsing, LongListsOpenInRangesAndAreSearched) {
  std::vector<int> numbers(10000);
  // Values are twice their position and so even: an odd number on the screen can only be a
  // position.
  for (int i = 0; i < 10000; ++i) numbers[i] = i * 2;
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.isFoldout["n"] = true;
    inspector.Inspect("numbers", "n", &numbers, &TypeOf<std::vector<int>>());
  });
  EXPECT_TRUE(screen.Shows("Count: 10000"));
  EXPECT_TRUE(screen.Shows("0, ..."));
  // Twelve ranges of 900 cover 10000 entries, the last one starting at 11 * 900 = 9900.
  EXPECT_TRUE(screen.Shows("9900, ...")) << "ranges of 900";
  EXPECT_FALSE(screen.Shows("0"));
  screen.Tap("0, ...");
  EXPECT_TRUE(screen.Shows("870, ...")) << "which open into ranges of 30";
  // Opens positions 30 to 59, so 59 is the last row and 61 falls outside.
  screen.Tap("30, ...");
  EXPECT_TRUE(screen.Shows("59"));
  EXPECT_FALSE(screen.Shows("61"));

  // The filter waits until typing has rested. The clock is moved 600 milliseconds on by hand, and
  // the screen is painted again before the result is read.
  screen.Type("Search: ", "9998");
  EXPECT_TRUE(screen.Shows("0, ...")) << "not before the typing has rested";
  screen.now += std::chrono::milliseconds(600);
  screen.Repaint();
  screen.Repaint();
  EXPECT_FALSE(screen.Shows("0, ..."));
  EXPECT_TRUE(screen.Shows("9998"));
  EXPECT_FALSE(screen.Shows("9997"));
}

TEST(ContainerBrowsing, ThirtyEntriesAreRowsAndThirtyOneAreTwoRanges) {
  // Sizes on both sides of two limits: up to 30 entries are drawn as rows, and the search field
  // appears from 10 on. With 31 entries the second range holds a single one.
  for (const auto& [size, rows] : {std::pair{9, true}, {30, true}, {31, false}}) {
    // The elements are all 0, so the last position can appear only as the label of its own row.
    std::vector<int> numbers(size);
    InspectorScreen screen([&](Inspector& inspector) {
      inspector.isFoldout["n"] = true;
      inspector.Inspect("numbers", "n", &numbers, &TypeOf<std::vector<int>>());
    });
    EXPECT_EQ(screen.Shows(std::to_string(size - 1)), rows) << size;
    EXPECT_EQ(screen.Shows("Search: "), size >= 10) << size;
    if (!rows) {
      EXPECT_TRUE(screen.Shows("0, ..."));
      EXPECT_TRUE(screen.Shows("30, ..."));
    }
  }
}

// A dictionary that a getter hands out as a new copy in every pass, as the window manager's table of windows is.
struct Registry {
  std::map<std::string, int> table{{"alpha", 1}, {"beta", 2}, {"gamma", 3}};
};

}  // namespace

// A specialisation has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again afterwards.
template <>
struct Described<Registry> {
  static void Describe(TypeBuilder<Registry>& type) {
    // The map is returned by value, so each read gives a new map that does not outlive its use. An
    // address kept from one pass means nothing in the next.
    type.ReadOnly("Table", [](Registry& registry) { return registry.table; });
  }
};

namespace {

TEST(ContainerBrowsing, ADictionaryReadAfreshInEveryPassShowsItsEntriesInEveryPass) {
  Registry registry;
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.options.showProperties = true;
    inspector.isFoldout["r"] = inspector.isFoldout["r.Table"] = true;
    inspector.Inspect("Registry", "r", &registry, &TypeOf<Registry>());
  });
  // One pass would not do: anything kept wrongly from an earlier read shows only when a later pass
  // uses it.
  for (int pass = 0; pass < 3; ++pass) {
    screen.Repaint();
    for (const std::string_view key : {"alpha", "beta", "gamma"}) EXPECT_TRUE(screen.Shows(key)) << key;
    // The value of beta appears once, so repeated passes do not add rows.
    EXPECT_EQ(screen.Count("2"), 1U);
  }
  registry.table.erase("beta");
  registry.table["delta"] = 4;
  // A single repaint has to show both the removal and the new entry, without stale rows from the
  // copy before.
  screen.Repaint();
  EXPECT_FALSE(screen.Shows("beta"));
  EXPECT_TRUE(screen.Shows("delta"));
  EXPECT_TRUE(screen.Shows("4"));
}

TEST(ContainerBrowsing, SortedKeysOfAnEnumGoByTheirNamesAndStillFindTheirValues) {
  // The values run against the order of the names, so a key paired with the wrong value after
  // sorting would show.
  std::map<GuiEventType, int> byEvent{{GuiEventType::Repaint, 1}, {GuiEventType::Layout, 2}, {GuiEventType::Drag, 3}};
  InspectorScreen screen([&](Inspector& inspector) {
    inspector.options.sortFields = true;
    inspector.isFoldout["e"] = true;
    inspector.Inspect("events", "e", &byEvent, &TypeOf<std::map<GuiEventType, int>>());
  });
  screen.Repaint();
  const std::vector<std::string> texts = screen.Texts();
  const auto drag = std::ranges::find(texts, "Drag");
  ASSERT_NE(drag, texts.end());
  // Each row gives two texts, the key and then its value, so three rows are six texts from the
  // first key on.
  const std::vector<std::string> rows(drag, std::min(drag + 6, texts.end()));
  EXPECT_EQ(rows, (std::vector<std::string>{"Drag", "3", "Layout", "2", "Repaint", "1"}));
}

TEST(ContainerBrowsing, LongKeysLoseTheirMiddleAndLineFeeds) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  // Twenty-seven characters stay whole, and a cut name comes out at the same length: twelve from
  // the front, three dots and twelve from the end.
  EXPECT_EQ(GUIContainerTools::CutName(thirty.substr(0, 27)), thirty.substr(0, 27));
  EXPECT_EQ(GUIContainerTools::CutName(thirty), "abcdefghijkl...stuvwxyz0123");
  EXPECT_EQ(GUIContainerTools::CutName("a\nb\n"), "ab");
  // Characters, not bytes: nine Chinese characters stay whole, thirty lose their middle.
  EXPECT_EQ(GUIContainerTools::CutName("关卡跳组开关关卡跳"), "关卡跳组开关关卡跳");
  EXPECT_EQ(GUIContainerTools::CutName("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"),
            "一二三四五六七八九十一二...九十一二三四五六七八九十");
}

class InspectorOverlay : public InterfaceTest {
 protected:
  // Done in the destructor, so that the overlay is switched off even when an assertion ends a test
  // early.
  ~InspectorOverlay() override { Framework::InGameMemInspector::SetOn(false); }

  // Looked up at every call, because the overlay comes and goes with the switch. The result is
  // empty while it is off.
  static Ref<MBCodeMemInspector> Overlay() { return Scene::FindFirst<MBCodeMemInspector>(); }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // Takes the labels of all drawn items, not just the texts. It reads through the overlay
    // unchecked, so the overlay must be on.
    for (const auto& item : Overlay()->Surface()->Gui().DrawItems()) texts.push_back(item.label);
    return texts;
  }
  static bool Shows(std::string_view text) { return std::ranges::count(Texts(), text) > 0; }
};

TEST_F(InspectorOverlay, ShowsTheStaticsOfATypeNamedInTheBoxAndTheWindowManager) {
  Framework::InGameMemInspector::SetOn(true);
  // Switching on twice must not make a second overlay: the single switch-off below has to leave
  // none.
  Framework::InGameMemInspector::SetOn(true);
  Step(2);
  ASSERT_TRUE(Overlay());
  EXPECT_TRUE(Shows("Inspector Options"));
  EXPECT_TRUE(Shows("UIManager"));
  EXPECT_TRUE(Shows("null")) << "the first type name names no type";

  Overlay()->inputType = "UIManager";
  Overlay()->v.isFoldout["UIManager"] = true;
  Overlay()->v.options.showProperties = true;
  Step(2);
  EXPECT_TRUE(Shows("Instance"));
  Overlay()->inputType = "UIManagr";
  // The steps give the overlay a new pass, since the texts come from its last drawing.
  Step(2);
  EXPECT_FALSE(Shows("Instance"));

  Framework::InGameMemInspector::SetOn(false);
  Step(2);
  EXPECT_FALSE(Overlay());
  EXPECT_FALSE(Framework::InGameMemInspector::On());
}

// The window manager hands out its table of windows as a new copy in every pass.
TEST_F(InspectorOverlay, ShowsTheWindowManagersTableOfWindows) {
  const auto& windows = UIManager::Instance().WindowsInfo();
  ASSERT_FALSE(windows.empty());
  std::string first = windows.begin()->first;
  // The table need not be in order of names, while the inspector shows it sorted, so the smallest
  // name is searched for here.
  for (const auto& [name, info] : windows) first = std::min(first, name);
  Framework::InGameMemInspector::SetOn(true);
  Step(2);
  ASSERT_TRUE(Overlay());
  Overlay()->v.options.showProperties = true;
  Overlay()->v.isFoldout["UIManager"] = Overlay()->v.isFoldout["UIManager.WindowsInfo"] = true;
  Step(3);
  EXPECT_TRUE(Shows(fmt::format("Count: {}", windows.size())));
  const std::string label = GUIContainerTools::CutName(first);
  // A short table shows the first name as a row. A long one shows it as the head of a range, with
  // the dots after it.
  EXPECT_TRUE(Shows(label) || Shows(label + ", ...")) << label;
}

// The overlay goes with the game that it was opened in: the next start in the same process finds it off, and opens it.
TEST_F(InspectorOverlay, IsOffAtTheNextStartOfTheGameAndOpensThere) {
  Framework::InGameMemInspector::SetOn(true);
  Step(2);
  ASSERT_TRUE(Overlay());
  // Imitates a new start within the process: reset, register the engine again, start the
  // interface. Nothing calls SetOn(false) in between, so the switch has to go off by itself.
  Engine::Instance().Reset();
  RegisterEngine();
  StartInterface("en");
  EXPECT_FALSE(Framework::InGameMemInspector::On());
  Framework::InGameMemInspector::SetOn(true);
  Step(2);
  EXPECT_TRUE(Overlay());
  EXPECT_TRUE(Framework::InGameMemInspector::On());
}

// The overlay over a tester's game, driven by taps on the screen and keys.
class InspectorByTaps : public TesterJourney {
 protected:
  static Ref<MBCodeMemInspector> Overlay() { return Scene::FindFirst<MBCodeMemInspector>(); }
  static const ImmediateGui& Gui() { return Overlay()->Surface()->Gui(); }
  bool Shows(std::string_view text) {
    return std::ranges::any_of(Gui().DrawItems(), [text](const auto& item) { return item.label == text; });
  }
  // Taps the middle of a text that reads so (the first, unless told), from the overlay's points to the screen's pixels.
  void TapText(std::string_view text, int skipped = 0) {
    for (const auto& item : Gui().DrawItems()) {
      // The count goes down only at a matching text, because the earlier conditions cut the
      // expression short. With skipped at 1, the second match is tapped.
      if (item.kind != ImmediateGui::DrawItem::Kind::Text || item.label != text || skipped-- > 0) continue;
      const Ref<GuiSurface> surface = Overlay()->Surface();
      const Rect area = surface->GetRect()->LocalRect();
      const Vec2 middle = item.rect.Center();
      // The overlay counts y downwards and the rectangle upwards, so y is turned over: 30 from the
      // top of an area reaching from 0 to 100 is 70. The screen point is turned over once more for
      // TapAt, which counts from the top again.
      const Vec3 world = surface->OwnNode().TransformPoint(Point(middle.x + area.x, area.YMax() - middle.y));
      const Vec2 screen = WorldToScreenPoint(world, nullptr);
      game.TapAt({screen.x, Screen::Size().y - screen.y});
      game.Step(2);
      return;
    }
    ADD_FAILURE() << "no " << text;
  }
};

TEST_F(InspectorByTaps, ATypeTypedIntoTheBoxShowsItsStatics) {
  game.EnterLobby();
  Framework::InGameMemInspector::SetOn(true);
  game.Step(2);
  ASSERT_TRUE(Overlay());
  TapText("Inspector Options");
  TapText("showProperties");
  EXPECT_TRUE(Overlay()->v.options.showProperties);
  TapText("Inspector Options");

  ASSERT_TRUE(Shows("Framework.Main"));
  // The box is found by the name it holds. Typing replaces that name as a whole, as the exact
  // comparison below shows.
  TapText("Framework.Main");
  game.Type("UIManager");
  game.Step(2);
  EXPECT_EQ(Overlay()->inputType, "UIManager");
  EXPECT_FALSE(Shows("HasInstance"));
  // The box now reads so too; the row of the type named comes next.
  TapText("UIManager", 1);
  EXPECT_TRUE(Shows("HasInstance")) << "the statics of the type named";

  // Without a skip the first match is the box itself, which takes the misspelt name.
  TapText("UIManager");
  game.Type("UIManagr");
  game.Step(2);
  EXPECT_FALSE(Shows("HasInstance"));
  EXPECT_TRUE(Shows("null")) << "a misspelt name names no type";
  // This fixture has no destructor that switches the overlay off, so the test does it.
  Framework::InGameMemInspector::SetOn(false);
}

// The overlay lies over the tester's own plates and buttons, which would otherwise hide its rows and take their taps.
TEST_F(InspectorByTaps, LiesOverTheTestersOwnOverlay) {
  game.EnterLobby();
  const std::string_view controls[] = {"Fps/FpsButton", "ErrorBadge", "DebugOverlay/Trigger"};
  // The controls must be reachable beforehand, or the check after switching on would pass without
  // the overlay covering anything.
  for (const std::string_view control : controls) ASSERT_TRUE(game.CanTap(control)) << control;
  Framework::InGameMemInspector::SetOn(true);
  game.Step(2);
  for (const std::string_view control : controls) EXPECT_FALSE(game.CanTap(control)) << control;
  Framework::InGameMemInspector::SetOn(false);
}

}  // namespace
}  // namespace velmora::ValueBrowser
