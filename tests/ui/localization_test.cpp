#include "economy/utils/time_texts.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/text.h"
#include "engine/data/preferences.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_time.h"
#include "framework/utils/string_utils.h"
#include "framework/utils/time_utils.h"
#include "platform/device.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/localization/text_shapes.h"

namespace velmora {
namespace {

LocalizationManager& Localization() { return LocalizationManager::Instance(); }

void AddEnglish(std::string key, std::string text) {
  AddedI18nConfig row;
  row.Key = std::move(key);
  row.En = std::move(text);
  ReplaceLocalConfigManager::Instance().AddedI18nConfigs({row});
}

using LocalizationTest = InterfaceTest;

TEST_F(LocalizationTest, LooksUpKeysInEitherFormAndExpandsReferences) {
  AddEnglish("twice", "%{UI_button_ok}, %{UI_button_ok}, %{absent} %{");
  AddEnglish("ping", "<%{pong}>");
  AddEnglish("pong", "(%{ping})");
  AddEnglish("UI_button_watch", "Look");
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"UI_button_claim", "Claim"},   {" &key.UI_button_claim ", "Claim"},
      {"&key.absent", "absent"},      {"&key", ""},
      {"twice", "OK, OK, absent %{"}, {"ping", "<(ping)>"},
      {"UI_button_watch", "Look"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(Localized(key), text) << key;
  EXPECT_TRUE(TookEngineError("&key.absent"));
  EXPECT_EQ(Localization().GetLocalizedString("UI_button_watch", "de"), "Ansehen");
}

// The care intro's Skip ends the intro, where Next goes on to the next line: one word for both read as the same way on.
TEST_F(LocalizationTest, TellsTheCareIntrosSkipFromNextInEveryLanguage) {
  for (const char* language : {"en", "de", "fr", "pt", "es", "it", "ru", "kr", "jp", "zh", "zht"}) {
    EXPECT_NE(Localization().GetLocalizedString("UI_ASMR_skip", language),
              Localization().GetLocalizedString("UI_ASMR_next", language))
        << language;
  }
}

// A level's name reads alike on the 3D and screw levels' titles, the 3D lobby's plate and the tile levels: the word,
// a space and the number, in the languages that put the word first.
TEST_F(LocalizationTest, ALevelsNameIsTheWordASpaceAndTheNumberWhereverItShows) {
  for (const char* language : {"en", "de", "fr", "pt", "es", "it", "ru", "kr", "jp", "zh", "zht"})
    for (const char* name : {"UI_normal_mode_name", "UI_Level"}) {
      const std::string title = Localization().GetLocalizedString(name, language);
      for (const char* word : {"UI_tm_level_label", "UI_common_text_LevelLabel"}) {
        const std::string label = Localization().GetLocalizedString(word, language);
        if (title.starts_with(label)) EXPECT_EQ(title, label + " {0}") << language << ", " << name << ", " << word;
      }
    }
}

// The tables come from outside: a chain of references must not run the stack out, nor texts that double at each level
// the memory.
TEST_F(LocalizationTest, ExpandsNoDeeperAndNoFurtherThanAnyTextNeeds) {
  constexpr int kLinks = 100;
  constexpr int kDoublings = 15;
  for (int link = 0; link < kLinks; ++link)
    AddEnglish(fmt::format("chain{}", link), fmt::format("%{{chain{}}}", link + 1));
  for (int level = 0; level < kDoublings; ++level) {
    AddEnglish(fmt::format("double{}", level), fmt::format("%{{double{0}}}%{{double{0}}}", level + 1));
  }
  const std::string leaf(256, 't');
  AddEnglish(fmt::format("double{}", kDoublings), leaf);

  EXPECT_EQ(Localized("chain0"), "chain16");
  const std::string doubled = Localized("double0");
  EXPECT_TRUE(doubled.starts_with(leaf + leaf));
  EXPECT_LT(doubled.size(), size_t{1} << 20);
}

TEST_F(LocalizationTest, FillsBothKindsOfPlaceholder) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"%s %S %s", "a 2 %s"}, {"%%s %d %s", "%%s %d a"}, {"%s 100%", "a 100%"}, {"", ""}};
  for (const auto& [pattern, text] : cases) EXPECT_EQ(LocalizationManager::Format(pattern, {"a", 2}), text);

  AddEnglish("mixed", "{1:D2} of %s");
  AddEnglish("broken", "{3}");
  EXPECT_EQ(Localization().GetLocalizedStringWithFormatsMutil("mixed", {"May", 7}), "07 of May");
  EXPECT_EQ(Localized("broken", 1), "{3}");
}

TEST_F(LocalizationTest, TheFirstStartFollowsTheDeviceAndLaterOnesTheProfile) {
  auto* profile = StorageManager::GetStorage<StorageCommon>();
  const struct {
    std::string stored, language, country, locale;
  } cases[] = {
      {"", "ja", "JP", "jp"}, {"", "zh", "TW", "zht"},  {"", "zh", "", "zh"},
      {"", "nb", "NO", "en"}, {"nl", "ko", "KR", "kr"}, {"ru", "de", "DE", "ru"},
  };
  for (const auto& [stored, language, country, locale] : cases) {
    ScriptedDevice& device = ScriptedDevice::Use();
    device.info.language = language;
    device.info.country = country;
    profile->SetLocale(stored);
    Localization().MatchLanguage();
    EXPECT_EQ(Localization().GetCurrentLocale(), locale);
    EXPECT_EQ(profile->Locale(), locale);
  }
  EXPECT_EQ(profile->OrigLocale(), "kr");
}

TEST_F(LocalizationTest, ARemoteLoadingTableReplacesTheBuiltInOneUnlessItIsUnreadable) {
  struct Remote : RemoteLocalePort {
    std::string AddChangeableConfig(const std::string& key, const std::string&) override {
      return key == "locale_en" ? R"([{"Key": "UI_button_no", "Value": "Nope"}])" : "<html>";
    }
  };
  const KeptPort keptLocales(remoteLocales);
  remoteLocales.Emplace<Remote>();
  LocaleConfigManager tables;
  tables.LoadBakLocale();
  EXPECT_EQ(tables.TryGetLocalString("UI_button_no", "en"), "Nope");
  EXPECT_EQ(tables.TryGetLocalString("UI_button_ok", "en"), std::nullopt);
  EXPECT_EQ(tables.TryGetLocalString("UI_button_no", "de"), "Nein");
}

// A save can fail before the content's texts are read, as when the disk fills while the first start unpacks the
// content: the window that says so, and the one that says it is saved again, read what comes with the program.
TEST_F(LocalizationTest, TheCannotSaveWindowsWordsComeWithTheProgram) {
  std::vector<std::string> keys = {"UI_cannot_save_title", "UI_cannot_save_hint", "UI_saved_again_title",
                                   "UI_saved_again_desc"};
  for (const Preferences::SaveProblem problem : EnumValues<Preferences::SaveProblem>())
    if (problem != Preferences::SaveProblem::None) keys.push_back(fmt::format("UI_cannot_save_{}", EnumName(problem)));
  LocaleConfigManager tables;
  tables.LoadBakLocale();
  for (const std::string_view locale : LocalizationManager::supportedLocale)
    for (const std::string& key : keys)
      EXPECT_NE(tables.TryGetLocalString(key, std::string(locale)), std::nullopt) << key << " in " << locale;
}

TEST_F(LocalizationTest, TheFontReportFindsACharacterThatNoFontHas) {
  EXPECT_EQ(Localization().GetLanguageNullContent(), "");
  auto& english = const_cast<LocaleTable&>(LocaleConfigManager::Instance().GetLocalConfig("en"));
  // The tables last the process: the game's English is put back for the tests after this one.
  const Kept keptEnglish(english);
  english = {{"fine", "Привет 한"}, {"blank", "\u200B"}, {"odd", "a \U0010FFF0"}};
  EXPECT_EQ(Localization().GetErrorFontLanguageWithOutAlphabet(), "en : [odd : a \U0010FFF0]\n");
  EXPECT_EQ(Localization().GetErrorFontLanguage(),
            "en : [odd : a \U0010FFF0]\n</color=#FFF>其中缺少的具体字符如下：\n\U0010FFF0，</color>")
      << "a zero-width space is meant to show no ink";
}

TEST_F(LocalizationTest, ATextFollowsItsTermIntoAnotherLanguageUntilCodeSetsIt) {
  const auto text = Spawn<Text>();
  const auto localized = text->OwnNode().Add<LocalizeTextMeshProUGUI>();
  const auto shownIn = [&](std::string_view locale) {
    Localization().SetCurrentLocale(locale);
    text->SetActive(false);
    text->SetActive(true);
    Step();
    return text->GetText();
  };
  localized->SetTerm("UI_button_play");
  EXPECT_EQ(shownIn("de"), "Spielen");
  localized->SetText("12");
  EXPECT_EQ(shownIn("fr"), "12");
}

// Unlimited lives, a room's countdown and an offer's timer all write their units in the player's language, set apart
// from the number where the language sets them apart.
TEST_F(LocalizationTest, DurationsSpeakThePlayersLanguage) {
  const struct {
    std::string_view locale, minutes, daysAndHours, countdown, livesLeft;
  } cases[] = {
      {"en", "30m", "1d 05h", "2d 4h", "1h59m"},
      {"de", "30\u00a0min", "1\u00a0T 05\u00a0h", "2\u00a0T 4\u00a0h", "1\u00a0h\u00a059\u00a0min"},
      {"ru", "30\u00a0мин", "1\u00a0д 05\u00a0ч", "2\u00a0д 4\u00a0ч", "1\u00a0ч\u00a059\u00a0мин"},
      {"jp", "30分", "1日 05時間", "2日 4時間", "1時間59分"},
  };
  for (const auto& c : cases) {
    Localization().SetCurrentLocale(c.locale);
    EXPECT_EQ(TimeUtils::GetTimeString(1800, /*shortStr=*/true), c.minutes) << c.locale;
    EXPECT_EQ(CommonUtils::DisplayTimeStr(86400 + 5 * 3600), c.daysAndHours) << c.locale;
    EXPECT_EQ(CommonUtils::FormatLongToTimeStr((2 * 86400 + 4 * 3600) * 1000LL), c.countdown) << c.locale;
    EXPECT_EQ(CommonUtils3::GetLimitTimeNumText(2 * 3600 - 60), c.livesLeft) << c.locale;
  }
}

// Coins, prizes, counts and percentages group their thousands, mark their fraction and set their "%" as the player's
// language does, in a style, in a number's own text and in an offer's words; an id stays as it is, and what tables and
// the server write is still read the one way.
TEST_F(LocalizationTest, NumbersAreWrittenWithTheMarksOfThePlayersLanguage) {
  const struct {
    std::string_view locale, grouped, fraction, percent, count, offer;
  } cases[] = {
      {"en", "1,234,567", "12.5", "12.5%", "x1,500", "85% off"},
      {"de", "1.234.567", "12,5", "12,5\u00a0%", "x1.500", "85\u00a0% Rabatt"},
      {"fr", "1\u202f234\u202f567", "12,5", "12,5\u00a0%", "x1\u202f500", "-85\u00a0%"},
      {"jp", "1,234,567", "12.5", "12.5%", "x1,500", "85%オフ"},
      {"ru", "1\u00a0234\u00a0567", "12,5", "12,5%", "x1\u00a0500", "−85%"},
      {"en", "1,234,567", "12.5", "12.5%", "x1,500", "85% off"},
  };
  for (const auto& c : cases) {
    Localization().SetCurrentLocale(c.locale);
    EXPECT_EQ(FormatValue(1234567, "N0"), c.grouped) << c.locale;
    EXPECT_EQ(Localization().FormatCSharp("{0:#0.0}", {12.5}), c.fraction) << c.locale;
    EXPECT_EQ(FormatPercent(12.5, 1), c.percent) << c.locale;
    EXPECT_EQ(FormatValue(0.125, "P1"), c.percent) << c.locale;
    EXPECT_EQ(ResData(ResourceId::Shuffle, 1500).GetResNumShow(), c.count) << c.locale;
    EXPECT_EQ(Localized("UI_FirstPayGiftPack_%", FormatPercent(85)), c.offer) << c.locale;
    EXPECT_EQ(ResData(ResourceId::BackGround, 1500).GetNumStr(), "1500") << c.locale;
    EXPECT_EQ(StringExtension::ToInt("1,234"), 1234) << c.locale;
  }
}

// A count gives the word after it the form that its language's rule asks: Russian's three by the last two digits, also
// of a count written as text in the player's marks, French's singular also for none, and every count alike in
// Japanese. The rule goes with the language into the next one.
TEST_F(LocalizationTest, ACountGivesItsWordTheFormOfItsLanguage) {
  AddedI18nConfig row;
  row.Key = "UI_counted";
  row.En = "{0} {0:plural:level/levels}";
  row.De = "{0} {0:plural:Level/Levels}";
  row.Fr = "{0} {0:plural:niveau/niveaux}";
  row.Pt = "{0:plural:Falta/Faltam} {0}";
  row.Ru = "{0} {0:plural:уровень/уровня/уровней}";
  row.Jp = "{0}{0:plural:レベル}";
  ReplaceLocalConfigManager::Instance().AddedI18nConfigs({row});
  const struct {
    std::string_view locale;
    FormatArgument count;
    std::string_view text;
  } cases[] = {
      {"en", 1, "1 level"},
      {"en", 0, "0 levels"},
      {"en", 2, "2 levels"},
      {"en", 21, "21 levels"},
      {"en", "1,000", "1,000 levels"},
      {"de", 1, "1 Level"},
      {"de", 11, "11 Levels"},
      {"fr", 0, "0 niveau"},
      {"fr", 1, "1 niveau"},
      {"fr", 2, "2 niveaux"},
      {"pt", 1, "Falta 1"},
      {"pt", 3, "Faltam 3"},
      {"ru", 1, "1 уровень"},
      {"ru", 2, "2 уровня"},
      {"ru", 4, "4 уровня"},
      {"ru", 5, "5 уровней"},
      {"ru", 11, "11 уровней"},
      {"ru", 12, "12 уровней"},
      {"ru", 14, "14 уровней"},
      {"ru", 20, "20 уровней"},
      {"ru", 21, "21 уровень"},
      {"ru", 22, "22 уровня"},
      {"ru", 25, "25 уровней"},
      {"ru", 101, "101 уровень"},
      {"ru", 111, "111 уровней"},
      {"ru", 112, "112 уровней"},
      {"ru", 123, "123 уровня"},
      {"ru", 0, "0 уровней"},
      {"ru", -1, "-1 уровень"},
      {"ru", uint64_t{1'000'000'002}, "1000000002 уровня"},
      {"ru", "21", "21 уровень"},
      {"ru", "1\u00a0021", "1\u00a0021 уровень"},
      {"ru", "1,5", "1,5 уровня"},
      {"jp", 1, "1レベル"},
      {"jp", 5, "5レベル"},
      {"en", 1, "1 level"},
      {"en", 5, "5 levels"},
  };
  for (const auto& [locale, count, text] : cases) {
    Localization().SetCurrentLocale(locale);
    EXPECT_EQ(Localized("UI_counted", count), text) << locale << " " << count.ToString();
  }

  const struct {
    std::string_view locale, key;
    int count;
    std::string_view text;
  } shipped[] = {
      {"ru", "UI_ASMR_level_unlocktips", 3, "Пройдите 3 уровня, чтобы открыть"},
      {"ru", "UI_lava_win1", 21, "Ты делишь приз с 21 игроком."},
      {"en", "UI_lava_normal_desc2", 1, "1 more win to the top!"},
      {"pt", "UI_lava_normal_desc2", 1, "Falta 1 vitória para o topo!"},
  };
  for (const auto& [locale, key, count, text] : shipped) {
    Localization().SetCurrentLocale(locale);
    EXPECT_EQ(Localized(key, count), text) << locale << " " << key;
  }
}

TEST_F(LocalizationTest, LettersStandAlongAnArcOrRiseWithACurve) {
  const auto text = Spawn<Text>();
  text->GetRect()->SetSize({400, 100});
  text->SetText("HHH");
  const auto centre = [&](int index) {
    const auto& quad = text->Layout().Characters()[index].quad;
    return (quad[0] + quad[2]) / 2.0f;
  };
  const Vec2 flat = centre(1);

  const auto wrap = text->OwnNode().Add<TMTextWrap>();
  wrap->VertexCurve = {{0, 0}, {0.5f, 1}, {1, 0}};
  wrap->CurveScale = 30;
  Step(2);
  EXPECT_NEAR(centre(1).y - flat.y, 30, 0.5);

  wrap->SetEnabled(false);
  text->OwnNode().Add<CircleText>();
  Step();
  EXPECT_LT(Distance(centre(0), Vec2(-50, 0)), 0.1f);
  EXPECT_LT(Distance(centre(2), Vec2(25, 43.3f)), 0.1f);
}

}  // namespace
}  // namespace velmora
