/*
 * Checks JSON in three layers: Json values parsed and written as text, structs carried to and from
 * JSON by their FIELDS descriptions, and enums converted to and from names. The sample types below
 * supply the awkward cases, such as optional lists, maps with number keys, and fields in a second
 * base. Many checks compare whole texts, so the order of fields and the spelling of numbers are
 * part of what is tested.
 */
#include "engine/data/json.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// The values are -1, 0, 8, 9 and 0: Ash follows on from Elm, and Usual is a second name for Oak.
NAMED_ENUM(Wood, None = -1, Oak, Elm = 1 << 3, Ash, Usual = Oak);

struct Plank {
  int length = 0;
  Wood wood = Wood::None;
  FIELDS(Plank, length, wood);
};

struct Shelf {
  std::string name = "plain";
  std::vector<Plank> planks;
  std::optional<std::vector<int>> pegs;
  // JSON keys are strings, so the numbers are written in quotes, and the wide key type lets
  // 9000000000 through.
  OrderedMap<int64_t, float> loads;
  FIELDS(Shelf, name, planks, pegs, loads);
};

struct Label {
  std::optional<std::string> title;
  bool varnished = false;
  unsigned long long serial = 0;
  float weight = 0;
  double price = 0;
  Wood wood = Wood::None;
  OrderedMap<int, int8_t> marks;
  std::optional<std::vector<int16_t>> notes;
  FIELDS(Label, title, varnished, serial, weight, price, wood, marks, notes);
};

struct Painted {
  virtual ~Painted() = default;
  std::string paint;
};

// Its fields lie in a second base, which does not start where the object does.
class Cupboard : public Painted, public Shelf {
 public:
  int Doors() const { return _doors; }
  // The cap at two shows whether a value came in through the setter or was written straight to the
  // field.
  void SetDoors(int doors) { _doors = std::min(doors, 2); }

  static void DescribeFields(FieldBuilder<Cupboard> fields) {
    // The builder is converted to one for the base, so that Shelf's fields are found at their
    // place inside a Cupboard. Painted is not described, and its paint stays unknown to the
    // fields.
    Shelf::DescribeFields(FieldBuilder<Shelf>(fields));
    fields.Property("doors", &Cupboard::Doors, &Cupboard::SetDoors);
  }

 private:
  int _doors = 0;
};

TEST(Json, KeepsOrderAndEveryDigit) {
  // The two large integers are the limits of 64 bits and would lose digits as doubles. The keys
  // are not in alphabetical order, so sorting them would show.
  const std::string text =
      R"({"z":18446744073709551615,"a":-9223372036854775808,"m":[0.1,2.0,1e+300,null,true],"t":"é\"\\\n\u0001","e":{}})";
  EXPECT_EQ(Json::Parse(text).Dump(), text);
  EXPECT_EQ(Json::Parse(Json::Parse(text).Dump(2)), Json::Parse(text));
  // Widened to a double first, this would come out as 0.10000000149011612.
  EXPECT_EQ(Json(0.1f).Dump(), "0.1");
  // What is written can always be read again.
  EXPECT_EQ(Json::Parse(Json("a\xFFz").Dump()).AsString(), "a\uFFFDz");
  EXPECT_TRUE(std::isnan(Json::Parse(Json(NAN).Dump()).AsFloat()));
  // A document kept as a text: plain stretches before, between and after its escapes.
  EXPECT_EQ(Json(R"({"a": [1, 2], "b": "x\ny"} é end)").Dump(), R"("{\"a\": [1, 2], \"b\": \"x\\ny\"} é end")");
}

TEST(Json, SaysWhereATextIsBadWithoutQuotingIt) {
  EXPECT_THAT([] { Json::Parse("{\n\"token\": \"secret"); },
              ThrowsMessage<JsonError>(AllOf(HasSubstr("line 2"), Not(HasSubstr("secret")))));
  // Nothing at all, something after the end, and nesting so deep that a parser recursing without a
  // limit could run out of stack.
  for (const std::string& text : {std::string(), std::string("[1] 2"), std::string(100'000, '[')}) {
    EXPECT_FALSE(Json::TryParse(text));
  }
}

TEST(Fields, KeepAnAbsentListApartFromAnEmptyOne) {
  for (const std::string text : {
           R"({"name":"","planks":[{"length":3,"wood":8}],"pegs":null,"loads":{"9000000000":0.1,"1":2.0}})",
           R"({"name":"top","planks":[],"pegs":[],"loads":{}})",
       }) {
    EXPECT_EQ(ToJsonText(FromJsonText<Shelf>(text)), text);
  }
  // Only the absent pegs are left out; the empty list and the empty map are still written.
  EXPECT_EQ(ToJsonText(Shelf(), {.skipNulls = true}), R"({"name":"plain","planks":[],"loads":{}})");
}

TEST(Fields, WriteTheTextOfTheirTreeAndLeaveOutNullsFirstAndLast) {
  // In the first label the title and the notes, its first and last fields, are both null, so
  // leaving them out must not leave a stray comma at either end.
  const Label labels[] = {
      {},
      {"oak \"A\"\n", true, 18446744073709551615ull, 0.1f, -1e300, Wood::Ash, {{-3, -128}, {7, 127}}, {{-1, 2}}},
      {std::nullopt, false, 1, -2.5f, 3, Wood::Usual, {}, {{}}},
  };
  for (const Label& label : labels) {
    for (const bool skipNulls : {false, true}) {
      const std::string text = ToJsonText(label, {.skipNulls = skipNulls});
      // ToJsonText must give exactly what building the tree and dumping it gives.
      EXPECT_EQ(text, ToJson(label, {.skipNulls = skipNulls}).Dump());
      if (skipNulls) EXPECT_THAT(text, Not(HasSubstr("null")));
      if (skipNulls && !label.title) EXPECT_TRUE(text.starts_with(R"({"varnished")")) << text;
    }
  }
}

TEST(Fields, AreLenientUnlessAskedToBeStrict) {
  // Each text needs one leniency: another case in the name, a number in quotes, a whole number
  // written with a fraction, and an unknown field.
  for (const char* text : {R"({"LENGTH":4})", R"({"length":"4"})", R"({"length":4.0})", R"({"length":4,"x":1})"}) {
    EXPECT_EQ(FromJsonText<Plank>(text).length, 4) << text;
    EXPECT_THROW(FromJsonText<Plank>(text, {.ignoreCase = false, .strict = true}), JsonError) << text;
  }
  for (const std::string length : {"4.5", "3000000000", "\"long\"", "[]"}) {
    // The list starts with an empty plank, so the bad one has index 1 in the path that the message
    // names.
    EXPECT_THAT([&] { FromJsonText<Shelf>(R"({"planks":[{},{"length":)" + length + "}]}"); },
                ThrowsMessage<JsonError>(HasSubstr("planks[1].length: ")));
  }
}

TEST(Fields, AreSetFromTextAndCopiedThroughBasesAndSetters) {
  const FieldList& fields = FieldsOf<Cupboard>();
  FieldContext context;
  Cupboard cupboard;
  // The name matches in spite of its case, and the setter turns 5 into 2, which the copy below
  // also holds.
  EXPECT_TRUE(fields.SetFromText(&cupboard, "Doors", "5", context));
  EXPECT_TRUE(fields.SetFromText(&cupboard, "pegs", "1, 2", context));
  // An unknown name returns false, while a known name with a bad value throws.
  EXPECT_FALSE(fields.SetFromText(&cupboard, "paint", "red", context));
  EXPECT_THAT([&] { fields.SetFromText(&cupboard, "doors", "many", context); },
              ThrowsMessage<EngineError>(HasSubstr("doors=\"many\"")));

  Cupboard copy;
  fields.Copy(&copy, &cupboard, context);
  EXPECT_EQ(copy.Doors(), 2);
  EXPECT_EQ(copy.pegs, std::vector({1, 2}));
}

TEST(EnumNames, CountAsTheCompilerDoes) {
  EXPECT_EQ(EnumValues<Wood>(), std::vector({Wood::None, Wood::Oak, Wood::Elm, Wood::Ash, Wood::Usual}));
  // Oak and Usual share a value, which prints under the name declared first; a value without a
  // name prints as its number.
  EXPECT_EQ(fmt::format("{} {} {}", Wood::Ash, Wood::Usual, Wood{77}), "Ash Oak 77");
  // The second argument ignores case; without it, as below, "elm" is not found.
  EXPECT_EQ(ParseEnum<Wood>("elm", true), Wood::Elm);
  EXPECT_FALSE(TryParseEnum<Wood>("elm"));
}

}  // namespace
}  // namespace velmora
