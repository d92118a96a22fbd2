#include "drive/gallery/photographer.h"
#include "engine/core/files.h"
#include "gallery/checks.h"
#include "gallery/words_beside.h"

// The gallery's checks of every window, which opens without blemish in German, on a tablet and on any shape, answers
// the back key and lets no tap on its ground through to what lies below, and of any page's German words, tips and tall
// windows.
namespace velmora::gallery_checks {
namespace {

// Those of a setting together, so that a batch of pages that runs from one start needs few starts.
std::vector<std::string> ExhibitNames() {
  std::vector<Exhibit> exhibits = Gallery::Whole().Exhibits();
  std::ranges::stable_sort(exhibits, {}, &Exhibit::setting);
  std::vector<std::string> names;
  for (const Exhibit& exhibit : exhibits) names.push_back(exhibit.name);
  return names;
}

class Window : public testing::TestWithParam<std::string> {};

void ExpectNoBlemish(Driver&) { EXPECT_EQ(FindBlemishes(), std::vector<std::string>{}); }

// In German, whose words are the longest.
TEST_P(Window, OpensWithoutBlemish) { CheckPage(GetParam(), {.locale = "de"}, ExpectNoBlemish); }

// At 3:4 the screen is shortest for its width, and a tablet has windows of its own.
TEST_P(Window, OpensWithoutBlemishOnATablet) {
  CheckPage(GetParam(), {.width = 1024, .height = 1366, .locale = "de"}, ExpectNoBlemish);
}

// A desktop window may take any shape: a square one, and one lying on its side, shorter than any phone's, lay the
// windows out whole.
class OnAnyShape : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(OnAnyShape, AWindowOpensWithoutBlemish) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second, .locale = "de"}, ExpectNoBlemish);
}

// The 3D mode's bar stays over its reward windows, and its exchange is the tallest of its windows.
INSTANTIATE_TEST_SUITE_P(Gallery3D, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{900, 900}),
                                          testing::Values("triplematch-TMatchCommonReward",
                                                          "triplematch-TMatchStarsReward",
                                                          "triplematch-TMatchGradeReward", "triplematch-UICredits")));

// The home's windows, made for a phone's height, whole on a square screen.
INSTANTIATE_TEST_SUITE_P(GalleryHome, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{900, 900}),
                                          testing::Values("economy-UIBuyEnergy", "battle_pass-UIBattlePassMain",
                                                          "level-UIRevive")));

// On a screen lying on its side the windows made for a phone's height shrink to it, whatever their kind: a popup with
// an offer below its panel, one whose buttons come in once the reward is counted, one that pops in from nothing, an
// activity's board over its own backdrop, the 3D mode's streak path under its top bar, and the care game's lobby, whose
// second page waits beyond the screen's edge whatever its width.
INSTANTIATE_TEST_SUITE_P(GalleryLandscape, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{1280, 720}),
                                          testing::Values("level-UIRevive", "economy-UIBuyEnergy",
                                                          "level-UIGameVictory", "lobby-UIPopupGoldenReward",
                                                          "contests-TrophyMain", "rounds-UITileWinStreakMain",
                                                          "tm_win_streak-UIWinStreakMain", "asmr-UICreature")));

// A level of each game, and the tile home, lay out whole on a square screen and on one lying on its side.
INSTANTIATE_TEST_SUITE_P(GalleryLevels, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{900, 900}),
                                          testing::Values("level-UIGameMain", "screw-Level1",
                                                          "triplematch-UITMatchMain-boosters", "asmr-UILevel",
                                                          "lobby-UIHomeMain")));

// The window on top of the others, among those that the game's and the triple-match mode's managers show.
Ref<UIWindowBase> TopWindow() {
  Ref<UIWindowBase> top;
  const auto consider = [&](const Ref<UIWindowBase>& window) {
    if (!window || !window->OwnNode().ActiveInHierarchy() || !window->canvas) return;
    if (!top || window->canvas->SortingOrder() >= top->canvas->SortingOrder()) top = window;
  };
  for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) consider(window);
  if (UIManagerForRcOnly::HasInstance()) {
    // The mode's currency bar stands above its popups and never takes the key.
    for (const auto& window : UIManagerForRcOnly::Instance().WindowStack()) {
      if (window && window->WindowType() != UIWindowType::Fixed) consider(window);
    }
  }
  return top;
}

// Whether the lobby's question whether to leave the game is on the screen.
bool AsksToQuit() {
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    const Ref<Text> text = node->Get<Text>();
    if (text && text->GetText() == Localized("UI_quit_game_tips_text")) return true;
  }
  return false;
}

// The windows that keep the back key and stay: each waits for a choice that the game cannot make for the player.
const std::set<std::string, std::less<>> kWaitForAChoice = {
    "PrivacyPolicy",                 // the terms, which the player accepts before playing
    "Home/UILogin",                  // signing in
    "Common/UIPopupChooseProgress",  // which of two saved games to keep
    // An opponent being found, which ends by itself in the race.
    "UI/Activities/GolfVS/Prefabs/UIGolfVSMatching",
    "ScrewExport/ScrewMatch/Activities/SMGolfVS/Prefabs/UIGolfVSMatching",
    "Common/UIGuidePortrait",  // a lesson, which waits for the tap that it points at
};

// What stands on top without asking anything: a moment's work that takes no input and goes by itself, or a bar that
// stands beside other windows and lets the key through to them.
const std::set<std::string, std::less<>> kAskNothing = {
    "Transition/UITransition",
    "Home/LoadingTransition",
    "RcTransition/TMatchLoadingTransition",
    "RcLoading/RcUILoading",
    "Asmr/Prefabs/UILoading",
    "Common/Waiting",
    "Basic/UIWaiting",
    "ScrewExport/Prefabs/Common/UIRaycastMask",  // the screw home's entrance, while it plays
    "IfRcCommon/TMatchLayerBlock",               // the 3D mode's moves, while they play
    "Home/UICurrentCoins",                       // the coins held, beside the windows that sell
    "Home/UIMainRewardItem",  // the golden tile's reward item, whose claim answers only its opener, and play has none
};

// The screens under every window, where the key asks whether to leave the game, or pauses a level.
const std::set<std::string, std::less<>> kScreens = {UINameConst::UIMainHome, "UIRcMain/UIMainForHome"};

// The phone's back key answers on every window on top: it closes it or goes on as its close button or its way on
// does; a lobby asks whether to leave the game, and a level pauses. A window whose one button claims first and then
// goes on takes a press for each. The key never goes past a window to the lobby's question.
TEST_P(Window, TheBackKeyIsAnswered) {
  CheckPage(GetParam(), {}, [](Driver& game) {
    constexpr int kMostPresses = 3;
    const Ref<UIWindowBase> window = TopWindow();
    if (!window) GTEST_SKIP() << "no window on top";
    const std::string name = window->WindowName();
    if (kAskNothing.contains(name)) GTEST_SKIP() << name << " asks nothing";
    // The engine gives the key to a cover, such as the tester's panel, before any window.
    if (ModalCover::AnyShows()) GTEST_SKIP() << "a cover takes the key";
    // A 3D lesson in a level holds the level's clock, and the pause with it, until its tap; in the lobby it steps aside
    // for what the key brings. A notice may refuse the key.
    const bool waits = kWaitForAChoice.contains(name) || (GuideView::Get() && IFRcMainController::Opened()) ||
                       (name == UINameConst::UINotice && UIPopupNoticeController::IsLockSystemBack);
    const bool screen = kScreens.contains(name);
    const bool askedAlready = AsksToQuit();
    // Some windows hold their close button back for a moment after they open, so that it is not tapped by mistake.
    game.Wait(3);
    const auto shows = [&] { return window && window->OwnNode().ActiveInHierarchy(); };
    const auto gone = [&] { return !shows() || TopWindow() != window; };
    // A window that has gone by itself, as a tip does once it has shown, tells nothing of the key.
    if (gone()) GTEST_SKIP() << name << " went by itself before the key";
    for (int press = 0; press < kMostPresses && !gone(); ++press) {
      game.Back();
      game.Wait(1);
    }
    const bool asks = !askedAlready && AsksToQuit();
    if (waits) {
      EXPECT_FALSE(gone()) << name << " waits for a choice";
      EXPECT_FALSE(asks) << name << ": the key went past it to the lobby";
    } else if (screen) {
      EXPECT_TRUE(gone()) << name << ": neither the question nor the pause";
    } else {
      EXPECT_TRUE(gone()) << name << " stayed";
      EXPECT_FALSE(asks && shows()) << name << ": the key went past it to the lobby";
    }
  });
}

// The grounds and shades of a window that lie over the whole screen: what lies below them is hidden or dimmed.
std::vector<Ref<Graphic>> GroundsOf(UIWindowBase& window) {
  const Rect screen{0, 0, Screen::Size().x, Screen::Size().y};
  std::vector<Ref<Graphic>> grounds;
  for (const Ref<Graphic>& graphic : window.OwnNode().GetAllInChildren<Graphic>(false)) {
    if (graphic->IsActiveAndEnabled() && NodeSearch::IsVisible(graphic->OwnNode()) &&
        Holds(NodeSearch::ScreenArea(graphic->OwnNode()), screen, -1)) {
      grounds.push_back(graphic);
    }
  }
  return grounds;
}

// A window that covers the screen, or dims what lies below it, takes every tap on its ground and its shade: none
// reaches the window, the level or the room below it. Its own buttons take theirs, and so does what is drawn over its
// ground, such as the home's counts that stay lit over the shops. A lesson lets through the tap that it points at.
// The points lie on a grid over the whole screen, so that a tap beside a window's buttons is among them.
TEST_P(Window, ATapOnItsGroundReachesNothingBelowIt) {
  CheckPage(GetParam(), {}, [](Driver&) {
    constexpr int kColumns = 6, kRows = 10;
    const Ref<UIWindowBase> window = TopWindow();
    if (!window) GTEST_SKIP() << "no window on top";
    const std::string name = window->WindowName();
    if (kScreens.contains(name)) GTEST_SKIP() << name << " is the screen below the windows";
    if (name == "Common/UIGuidePortrait") GTEST_SKIP() << "a lesson lets through the tap that it points at";
    if (ModalCover::AnyShows()) GTEST_SKIP() << "a cover takes the taps";
    const std::vector<Ref<Graphic>> grounds = GroundsOf(*window);
    if (grounds.empty()) GTEST_SKIP() << name << " leaves the screen beside it to what lies below";
    // Whether the topmost of what takes a tap there lies below the window's ground: were the ground to take taps, it
    // would be found first.
    const auto reachesBelow = [&](Vec2 at) -> Ref<Node> {
      const RaycastHit hit = EventSystem::Raycast(at);
      if (!hit || &*hit.node == &window->OwnNode() || hit.node->IsChildOf(&window->OwnNode())) return {};
      std::vector<bool> took;
      for (const Ref<Graphic>& ground : grounds) {
        took.push_back(ground->RaycastTarget());
        ground->SetRaycastTarget(true);
      }
      const RaycastHit over = EventSystem::Raycast(at);
      for (size_t i = 0; i < grounds.size(); ++i) grounds[i]->SetRaycastTarget(took[i]);
      return over.node == hit.node ? Ref<Node>() : hit.node;
    };
    std::vector<std::string> reached;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Vec2 at{Screen::Size().x * (column + 0.5f) / kColumns, Screen::Size().y * (row + 0.5f) / kRows};
        if (const Ref<Node> below = reachesBelow(at)) {
          reached.push_back(fmt::format("({:.0f}, {:.0f}) {}", at.x, at.y, below->Path()));
        }
      }
    }
    EXPECT_EQ(reached, std::vector<std::string>{}) << name << " lets these taps reach what lies below it";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, Window, testing::ValuesIn(ExhibitNames()));

// The tallest windows shrink on a tablet, whose screen is shortest for its width: their ribbons stay whole on it, a
// little clear of its top.
class TallWindowOnATablet : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(TallWindowOnATablet, KeepsItsRibbonOnTheScreen) {
  const auto& [page, ribbon] = GetParam();
  CheckPage(page, {.width = 1024, .height = 1366, .locale = "de"}, [&](Driver& game) {
    const Ref<Node> band = game.Find(ribbon);
    ASSERT_TRUE(band && NodeSearch::IsVisible(*band));
    // The screen's y runs up. A ribbon that meets the screen's edge reads as cut.
    constexpr float kLeastRoom = 8;
    const float room = Screen::Size().y - NodeSearch::ScreenArea(*band).YMax();
    EXPECT_GE(room, kLeastRoom) << page;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, TallWindowOnATablet,
    testing::Values(std::pair{"battle_pass-UIBattlePassMain", "UIBattlePassMain/Ribbon"},
                    std::pair{"battle_pass-UIBattleCatPassMain", "UIBattleCatPassMain/Ribbon"},
                    std::pair{"battle_pass-UIGoldPassReward", "UIGoldPassReward/Title"},
                    std::pair{"mushroom-UIMushroomPop", "UIMushroomPop/Ribbon"},
                    std::pair{"triplematch-UIWeekChallenge", "UIWeekChallenge/Ribbon"},
                    std::pair{"triplematch-UIWeekChallengeHelp", "UIWeekChallengeHelp/Ribbon"},
                    std::pair{"daily-UIDailyChallengeMain", "UIDailyChallengeMain/Ribbon"},
                    std::pair{"contests-UIPopupRankingMain-TileBlue", "UIPopupRankingMain/Ribbon"},
                    std::pair{"contests-UIPopupRankingMain-TileGreen", "UIPopupRankingMain/Ribbon"},
                    std::pair{"screwoffers-UIADWheelRewardMain", "UIADWheelRewardMain/e_Root/Ribbon"},
                    std::pair{"rounds-UITileWinStreakSuccess", "UITileWinStreakSuccess/Root/Ribbon"},
                    std::pair{"account-UIPopupSet", "UIPopupSet/Ribbon"}));

// A page shows the German word where the English one stood: a contest's board names the player's own row, and the
// duels' start tells the hour of unlimited lives that it costs, as the game's other times do.
struct GermanWord {
  std::string page, german, english;
};

class InGerman : public testing::TestWithParam<GermanWord> {};

TEST_P(InGerman, ShowsTheGermanWordAndNotTheEnglish) {
  CheckPage(GetParam().page, {.locale = "de"}, [&](Driver& game) {
    EXPECT_TRUE(game.Sees(GetParam().german));
    EXPECT_FALSE(game.Sees(GetParam().english));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, InGerman,
                         testing::Values(GermanWord{"contests-TrophyMain", "=Du", "=You"},
                                         GermanWord{"contests-ArcheryMain", "=Du", "=You"},
                                         GermanWord{"screw_contests-TrophyMain", "=Du", "=You"},
                                         GermanWord{"rounds-GolfVSMain", "=1\u00a0h", "=1h"},
                                         GermanWord{"screw_contests-GolfVSMain", "=1\u00a0h", "=1h"}));

// The same in the other languages whose words were left in English: the first purchase's pack, of the tiles and of the
// screws, gave its discount as "70% off" in Portuguese.
struct WordOfALanguage {
  std::string page, locale, word, english;
};

void PrintTo(const WordOfALanguage& word, std::ostream* out) { *out << word.page << " in " << word.locale; }

class InItsLanguage : public testing::TestWithParam<WordOfALanguage> {};

TEST_P(InItsLanguage, ShowsItsWordAndNotTheEnglish) {
  CheckPage(GetParam().page, {.locale = GetParam().locale}, [&](Driver& game) {
    EXPECT_TRUE(game.Sees(GetParam().word));
    EXPECT_FALSE(game.Sees(GetParam().english));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, InItsLanguage,
                         testing::Values(WordOfALanguage{"offers-FirstPayPack", "pt", "=-70%", "=70% off"},
                                         WordOfALanguage{"offers-SMFirstPayPack", "pt", "=-70%", "=70% off"}));

// The words of each row of a list keep a clear gap from the piece beside them, and shrink before it, in every
// language: the screw weekly ladder's "30 мин" stood against its step's padlock and "Chasse aux boulons" against
// the help button on its ribbon, "Привязать Facebook" against the settings button's icon and "Открыть" against the
// video on the level rush's button, "Подарок спасения" against the discount on the screw revive gift, "День 3" against
// the sign-in's help button, a 3D level's "Уровень 12" against its clock, and a guide's full line, "Склеенные плитки
// идут в" or "Alguém precisa de carinho!", against the paw that Miso waves beside it.
class WordsInARow : public RowsOfWords {};

TEST_P(WordsInARow, KeepClearOfThePieceBesideThem) {
  MeasureRows([](std::string_view row, Text& words, Rect letters, Rect area) {
    // Less than this and the words' outline meets the piece.
    constexpr float kGapPixels = 8;
    const float gap = letters.x >= area.XMax() ? letters.x - area.XMax() : area.x - letters.XMax();
    EXPECT_GE(gap, kGapPixels) << row << ": \"" << words.GetText() << "\" spans " << letters.x << " to "
                               << letters.XMax() << ", the piece beside it " << area.x << " to " << area.XMax();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, WordsInARow,
    testing::Combine(
        testing::Values(
            WordsBeside{"screw_contests-UIWeekChallenge",
                        "UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content",
                        "RewardGroup/NumberText", "Lock"},
            WordsBeside{"account-UIPopupSet", "UIPopupSet/Root/BGGroup/BG/MiddleButtonGroup", "Text", "Icon"},
            WordsBeside{"levelrush-UIPopupLevelRushMain-box", "UIPopupLevelRushMain/Root/AdGroup", "Text", "Video"},
            // The tile sign-in's six days before its last, the help button on the third's corner.
            WordsBeside{"daily-UIPopupDailySign", "MiddleGroup/Day{}", "Special/Title", "HelpButton", 6},
            // A 3D level's number beside its clock.
            WordsBeside{"triplematch-UISettlementFail", "UITMatchMain/Root", "LevelText", "TimeGroup"},
            // The screw level's revive gift, whose name stands beside its discount on the card's top.
            WordsBeside{"screw-UIGameFail-gift", "UIGameFail/Root/GiftPar/Viewport/Content", "Root/Name",
                        "Root/Discount"},
            // The screw weekly ladder's title, whose help button stands on its ribbon.
            WordsBeside{"screw_contests-UIWeekChallenge", "UIWeekChallenge", "TitleGroup/TitleText", "HelpButton"},
            // The guide over the home, over the care game's entry and over a level's lesson.
            WordsBeside{"app-UIGuidePortrait", "UIGuidePortrait/UIGuideNPC", "Text", "NPCAvater/AvatarImage/Paw"},
            WordsBeside{"app-UIGuidePortrait-care", "UIGuidePortrait/UIGuideNPC", "Text", "NPCAvater/AvatarImage/Paw"},
            WordsBeside{"app-Lesson6", "UIGuidePortrait/UIGuideNPC", "Text", "NPCAvater/AvatarImage/Paw"},
            WordsBeside{"app-Lesson30", "UIGuidePortrait/UIGuideNPC", "Text", "NPCAvater/AvatarImage/Paw"}),
        testing::ValuesIn(kEveryLanguage)));

// The settings' buttons keep their words on one line in every language: "Mit Facebook verbinden" broke onto two that
// filled its button from its gloss to its lip, where every other language kept to one.
class WordsOfAButton : public RowsOfWords {};

TEST_P(WordsOfAButton, KeepToOneLine) {
  MeasureRows([](std::string_view row, Text& words, Rect, Rect) {
    EXPECT_EQ(words.Layout().Lines().size(), 1u) << row << ": \"" << words.GetText() << "\"";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, WordsOfAButton,
                         testing::Combine(testing::Values(WordsBeside{"account-UIPopupSet",
                                                                      "UIPopupSet/Root/BGGroup/BG/MiddleButtonGroup",
                                                                      "Text", "Icon"}),
                                          testing::ValuesIn(kEveryLanguage)));

// A lone button of a window keeps its words on one line in every language: the circus gift's free bonus broke
// "Бесплатный бонус" onto two lines that filled its button, and the 3D level's question to quit "Играть дальше", as
// did the ladders', the sand treasure's and the flower garden's preview before their opening level, and the passes'
// reward boxes broke "Tap to continue" onto two in every language but English ("Zum Fortfahren tippen", "Нажмите, чтобы
// продолжить").
struct ButtonOfAPage {
  const char* page;
  const char* words;
};

void PrintTo(const ButtonOfAPage& button, std::ostream* out) { *out << button.page; }

class WordsOfALoneButton : public testing::TestWithParam<std::tuple<ButtonOfAPage, std::string>> {};

TEST_P(WordsOfALoneButton, KeepToOneLine) {
  const auto& [button, locale] = GetParam();
  CheckPage(button.page, {.locale = locale}, [&](Driver& game) {
    const Ref<Node> words = game.Find(button.words);
    ASSERT_TRUE(words) << button.words;
    Text& text = *words->Get<Text>();
    EXPECT_EQ(text.Layout().Lines().size(), 1u) << button.words << ": \"" << text.GetText() << '"';
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, WordsOfALoneButton,
    testing::Combine(
        testing::Values(
            ButtonOfAPage{"screwoffers-CircusGiftMain", "CircusGiftMain/Root/High2/e_BuyButton/Text"},
            ButtonOfAPage{"triplematch-UISettlementInterrupt", "UISettlementInterrupt/Root/StayButton/Text"},
            ButtonOfAPage{"triplematch-UISettlementInterrupt", "UISettlementInterrupt/Root/QuitButton/Text"},
            ButtonOfAPage{"streak-StreakBallonPop-preview", "StreakBallonPop/Root/e_PlayBtn/e_Text"},
            ButtonOfAPage{"streak-StreakSeabedPop-preview", "StreakSeabedPop/Root/e_PlayBtn/e_Text"},
            ButtonOfAPage{"sandytreasure-SandyTreasurePop-preview", "SandyTreasurePop/Root/e_PlayBtn/e_Text"},
            ButtonOfAPage{"dungeon-FlowerJoin-preview", "UITileFlowerDungeon/Root/e_ContinueButton/e_PlayText"},
            ButtonOfAPage{"screw_contests-BattlePassRewardBox", "BattlePassRewardBox/Root/e_CollectBtn/Text"},
            ButtonOfAPage{"battle_pass-UIGoldPassReward", "UIGoldPassReward/Root/ContinueButton/Text"}),
        testing::ValuesIn(kEveryLanguage)));

// A window's title stands near the size of the kit's titles, clear of the words below it, in every language: the
// window of a game that cannot be saved, and of one already open, shrank "Das Spiel kann nicht speichern" and "Das
// Spiel ist schon geöffnet" to fit one line, and broke "Impossible d'enregistrer la partie" onto a second line against
// the folder's name; the ribbon of the one that says so in play broke "Сохранение невозможно" onto two.
class TitleOfAWindow : public RowsOfWords {};

TEST_P(TitleOfAWindow, StandsNearTheKitsSizeClearOfTheWordsBelow) {
  MeasureRows([](std::string_view row, Text& title, Rect letters, Rect below) {
    // The kit's popups title at 50: a title that had to shrink below this reads as squeezed beside them.
    constexpr float kLeastSize = 40;
    constexpr float kGapPixels = 8;
    EXPECT_GE(title.Layout().FontSize(), kLeastSize) << row << ": \"" << title.GetText() << "\"";
    EXPECT_GE(letters.y - below.YMax(), kGapPixels) << row << ": \"" << title.GetText() << "\" ends at " << letters.y
                                                    << ", the words below it begin at " << below.YMax();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, TitleOfAWindow,
    testing::Combine(
        testing::Values(WordsBeside{"app-StoreUnusable", "UIStoreUnusable/Root", "Title", "Folder", 1},
                        WordsBeside{"app-StoreUnusable-in-use", "UIStoreUnusable/Root", "Title", "Folder", 1},
                        WordsBeside{"app-LoadingStopped-files", "UILoading/Failed/Panel", "Title", "Reason", 1},
                        WordsBeside{"ui-UIPopupCannotSave", "UIPopupCannotSave/Root", "TitleGroup/TitleText", "Reason",
                                    1}),
        testing::ValuesIn(kEveryLanguage)));

// A popup's title keeps to one line of its ribbon, near the kit's size, in every language: the screw trophy race's
// "Course aux trophées boulons" and "Гонка винтовых трофеев", the weekly bolt hunt's "Wöchentliche Bolzenjagd", the
// screw gold pass's "Goldener Schraubenpass" and "Золотой пропуск активен", the tile gold pass reward's "Récompense du
// Pass d'or", the kitty gold pass's "Золотой кошачий пропуск", the tile gold pass's "Золотой пропуск плиток" and the
// damaged save's "Сохранение повреждено" and "Salvataggio danneggiato" broke onto two lines that filled the ribbon to
// its edges, the tile ladders' "Plongée profonde" and "Inmersión Profunda" shrank to half of their size, and the
// welcome pack's "Приветственный набор" to three quarters and the tile gold pass's "Passe de Peças Dourado" and the
// collection room's want of shells "Pas assez de coquillages" and "Conchiglie insufficienti" under eight tenths.
struct TitleOnARibbon {
  const char* page;
  const char* title;
  // The kit's popups title at 50, their ribbons at 52: much below that reads as squeezed beside them.
  float leastSize = 40;
};

inline void PrintTo(const TitleOnARibbon& title, std::ostream* out) { *out << title.page; }

class TitleOfAPopup : public testing::TestWithParam<std::tuple<TitleOnARibbon, std::string>> {};

TEST_P(TitleOfAPopup, KeepsToOneLineOfItsRibbonNearTheKitsSize) {
  const auto& [popup, locale] = GetParam();
  CheckPage(popup.page, {.locale = locale}, [&](Driver& game) {
    const Ref<Node> node = game.Find(popup.title);
    ASSERT_TRUE(node && NodeSearch::IsVisible(*node)) << popup.title;
    Text& title = *node->Get<Text>();
    EXPECT_EQ(title.Layout().Lines().size(), 1u) << "\"" << title.GetText() << "\"";
    EXPECT_GE(title.Layout().FontSize(), popup.leastSize) << "\"" << title.GetText() << "\"";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, TitleOfAPopup,
    testing::Combine(
        testing::Values(
            TitleOnARibbon{"screw_contests-TrophyPop", "TrophyPop/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"screw_contests-TrophyMain", "TrophyMain/Root/Panel/TitleGroup/TitleText"},
            TitleOnARibbon{"screw_contests-UIWeekChallenge", "UIWeekChallenge/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"screw_contests-UIWeekChallengeHelp", "UIWeekChallengeHelp/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"screw_contests-SMUIBattlePassBuy", "SMUIBattlePassBuy/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"screw_contests-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Content/Title/Text"},
            TitleOnARibbon{"battle_pass-UIGoldPassReward", "UIGoldPassReward/Root/Title/Text"},
            TitleOnARibbon{"battle_pass-UIBattleCatPassBuy", "UIBattleCatPassBuy/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"battle_pass-UIBattlePassBuy", "UIBattlePassBuy/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"offers-FirstPayPack", "FirstPayPack/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"collectroom-UIPopupNoCollection", "UIPopupNoCollection/Root/TitleGroup/TitleText"},
            TitleOnARibbon{"app-LostSave-afresh", "UIPopupNotice/Root/BgPopupBoand/TextTitle"},
            // The ladders' ribbons are narrow, for the boxes' column to pass beside them: "Salita in Mongolfiera"
            // shrank to 24 there.
            TitleOnARibbon{"streak-StreakBallonMain", "StreakBallonMain/Root/TitleBar/Ribbon/Text", 32},
            TitleOnARibbon{"streak-StreakSeabedMain-start", "StreakSeabedMain/Root/TitleBar/Ribbon/Text", 32}),
        testing::ValuesIn(kEveryLanguage)));

// The text at the path shows, drawn at four fifths of its size or more: a layout that shrinks it further to fit its
// box reads as squeezed beside the words around it.
void ExpectNearItsSize(Driver& game, std::string_view path) {
  const Ref<Node> node = game.Find(path);
  ASSERT_TRUE(node && NodeSearch::IsVisible(*node)) << path;
  Text& text = *node->Get<Text>();
  EXPECT_GE(text.Layout().FontSize(), 0.8f * text.FontSize())
      << "\"" << text.GetText() << "\" at " << text.Layout().FontSize() << " of " << text.FontSize();
}

// A button's word keeps near the kit's size in every language where its window has room to make the button wide enough:
// the contests' and the collection room's "Réessayer" shrank to seven tenths of it, "Tentar de novo" to half, the daily
// videos' "Regarder" and "Chargement…" to three fifths, the first revive's "Бесплатно" to half, the time of unlimited
// lives on the homes' bar to three fifths in every language, full lives there, the time to the next life beside its "+"
// and on the shop's bar to three quarters, the give-up of the bull's-eye's and the win streak's questions to quit
// "Abandonner" to seven tenths, the daily challenge's video for a missed day "Смотреть" to three fifths, the email
// check's "Продолжить" to seven tenths, the 3D tickets' refill "Пополнить" to three quarters, the 3D pass's "Стать
// золотым" on two lines to three quarters, the tile victory's video for more keys "Бесплатно" above its count, the
// care game's skip of its welcome "Überspringen" under eight tenths and the time of unlimited 3D tickets on their
// counter, "1 ч 59 мин", to half.
struct WordOnAButton {
  const char* page;
  const char* word;
  // Shown in place of the button that the page shows, where the two stand in one place by turns.
  const char* instead = nullptr;
};

inline void PrintTo(const WordOnAButton& button, std::ostream* out) { *out << button.page << " " << button.word; }

class WordOfAButton : public testing::TestWithParam<std::tuple<WordOnAButton, std::string>> {};

TEST_P(WordOfAButton, KeepsNearTheKitsSize) {
  const auto& [button, locale] = GetParam();
  CheckPage(button.page, {.locale = locale}, [&](Driver& game) {
    if (button.instead) {
      const Ref<Node> beside = game.Find(button.instead);
      ASSERT_TRUE(beside);
      beside->SetActive(false);
      const std::string_view word = button.word;
      const std::string_view name = word.substr(0, word.rfind('/'));
      beside->Parent()->Child(std::string(name.substr(name.rfind('/') + 1)))->SetActive(true);
      game.Wait(0.1);
    }
    ExpectNearItsSize(game, button.word);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, WordOfAButton,
    testing::Combine(
        testing::Values(
            WordOnAButton{"collectroom-UICollectionFailed",
                          "UICollectionFailed/Root/WindowsGroup/ButtonsGroup/ReplayButton/Text"},
            WordOnAButton{"screw-UISettlementInterrupt", "UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Text"},
            WordOnAButton{"triplematch-UISettlementFail", "UISettlementFail/Root/PlayButton/Text"},
            WordOnAButton{"contests-UIRankingFailed",
                          "UIRankingFailed/Root/WindowsGroup/BG/ButtonsGroup/ReplayButton/Text"},
            WordOnAButton{"contests-ArcheryPopup", "ArcheryPopup/Root/e_GiveBtn/Text"},
            WordOnAButton{"rounds-UITileWinStreakQuitTip", "UITileWinStreakQuitTip/Root/e_GiveBtn/Text"},
            WordOnAButton{
                "daily-UIDailyRV",
                "UIDailyRV/Root/MiddleGroup/Scroll View/Viewport/Content/Offer0/BottomGroup/LoadingButton/Text"},
            WordOnAButton{
                "daily-UIDailyRV",
                "UIDailyRV/Root/MiddleGroup/Scroll View/Viewport/Content/Offer0/BottomGroup/ReplayButton/Text",
                "UIDailyRV/Root/MiddleGroup/Scroll View/Viewport/Content/Offer0/BottomGroup/LoadingButton"},
            // The first revive's free button, where "Бесплатно" kept to the room of a price beside its coin.
            WordOnAButton{"level-UIRevive-lesson", "UIRevive/Root/UIBg/WindowsGroup/GroupButton/ButtonPay/ExpenseText"},
            // The lives' bar, a button as a whole, under unlimited lives: their time, "118:59", kept to the room
            // beside the "+" that it hides.
            WordOnAButton{"lobby-UIHomeMain-unlimited",
                          "UIHomeMain/Root/Views/MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            WordOnAButton{"lobby-screw-home-unlimited",
                          "UIHomeMain/Root/Views/SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            // The time to the next life beside the "+", "29:59", which kept to the room that coins have there.
            WordOnAButton{"lobby-UIHomeMain-lives",
                          "UIHomeMain/Root/Views/MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            // Full lives, "Макс.", and the time to the next life in the shop, both with the "+" hidden.
            WordOnAButton{"lobby-UIHomeMain",
                          "UIHomeMain/Root/Views/MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            WordOnAButton{"lobby-screw-home",
                          "UIHomeMain/Root/Views/SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            WordOnAButton{"shop-UIShopMain-level", "UIShopMain/Root/TopGroup/ResourcesGroup/CurrencyBarGroup1/Text"},
            // The 3D tickets' refill beside its price.
            WordOnAButton{"triplematch-UIOutLives", "UIOutLives/Root/ButtonGruop/RefillButton/Text"},
            // The 3D tickets' counter, a button as a whole, under unlimited tickets: their time, "1 ч 59 мин", kept
            // to the room of a count.
            WordOnAButton{"triplematch-UIMain-unlimited",
                          "UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage/textCount"},
            // The 3D pass's way to its gold beside its bar.
            WordOnAButton{"tm_battle_pass-UIBattlePassMain-new", "UIBattlePassMain/Root/ChooseGroup/Gold/Bg/Text"},
            // The email check's way on beside its way back.
            WordOnAButton{"account-UIEmailVerifyWarn", "UIEmailVerifyWarn/Root/Main/Buttons/ButtonOK/Text"},
            // A missed day's video beside its price.
            WordOnAButton{"challengenew-DailyChallengeNewMain-missed", "DailyChallengeNewMain/Root/e_RvButton/Text"},
            // The tile victory's video for more of what the level collected, its words beside the prize's picture.
            WordOnAButton{"level-UIGameVictory-collected",
                          "UIGameVictory/FirstGroup/ButtonsGroup/CollectionButton/fitmentGroup/NextText"},
            // The care game's way past its welcome.
            WordOnAButton{"asmr-UICreature-intro", "UICreature/Root/SpineGroup/SkipButton/Text"}),
        testing::ValuesIn(kEveryLanguage)));

// Words of a card, a title or a tip keep near their size in every language: the shop's gold pass cards shrank "Золотой
// кошачий пропуск" to two thirds of it, the 3D store's pack "Ограниченное предложение" to half, its daily boosts
// "Potenciadores del día" to seven tenths, its chests "Forziere del giorno" and "Forziere di monete" and its daily cash
// "Contanti del giorno" to three quarters, a bonus level's title and the home's play button "Бонус-уровень" to seven
// tenths, a booster lesson's free tip "Бесплатно" to three fifths, the sign-in's days "Giorno 1" to seven tenths
// between the margins of a help button that only the third day shows, or on the screw sign-in of a gift that only the
// day to claim shows, the Paris walk's ribbon "Прогулка по Парижу" to three fifths, the ladders' "Balloon Climb",
// "Montgolfière", "Voo de balão" and "Погружение" to seven tenths and "Mongolfiera" under eight between their ribbon's
// rounded ends, the head of the 3D pass's free rewards "Бесплатно" to seven tenths, the beach hut's card among the
// rooms "Capanno sulla spiaggia" to two thirds, the airship race's prize "Aufs Treppchen geschafft!" under eight
// tenths, the screw shop's bundle without ads "Sem anúncios e um pacote" and "Niente pubblicità e un pacchetto" on two
// lines to three quarters, the sand treasure's ribbon "Tesoro nella sabbia" under eight tenths, the ladder's streak
// over a victory "Série de victoires" to three quarters beside its count, the 3D weekly challenge's title on its gate
// "ウィークリーチャレンジ" to seven tenths beside the time left, the 3D revive pack's reason to buy "Возьми это
// предложение и очисти панель бесплатно!" to three quarters on three lines, in a box narrower than the room before its
// price, and the 3D store's amounts "1 500" and "2.500" to three quarters in the room that their marks left them.
struct WordsOnAPage {
  const char* page;
  const char* words;
};

inline void PrintTo(const WordsOnAPage& words, std::ostream* out) { *out << words.page << " " << words.words; }

class WordsOfAPage : public testing::TestWithParam<std::tuple<WordsOnAPage, std::string>> {};

TEST_P(WordsOfAPage, KeepNearTheirSize) {
  const auto& [page, locale] = GetParam();
  CheckPage(page.page, {.locale = locale}, [&](Driver& game) { ExpectNearItsSize(game, page.words); });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, WordsOfAPage,
    testing::Combine(
        testing::Values(WordsOnAPage{"shop-UIShopMain-passes", "UIShopGoldCatPass/Root/Title"},
                        WordsOnAPage{"shop-UIShopMain-passes", "UIShopGoldPass/Root/Title"},
                        WordsOnAPage{"triplematch-UIShopMain", "UIShopPropItem2/Root/TitleText"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_daily_boosts/Root/Name/Text"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_daily_cash/Root/Name/Text"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_daily_chest/Root/Name/Text"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_gold_big/Root/Name/Text"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_daily_chest/Root/Content/ItemTMCash/Text"},
                        WordsOnAPage{"triplematch-UIStore", "UI_store_gold_big/Root/Content/ItemGolden/Text"},
                        WordsOnAPage{"level-UIGameCollectionTarget", "UIGameMain/Root/TopGroup/LevelInfoText"},
                        WordsOnAPage{"level-UIGameCollectionTarget", "MainGroup/Play/BonusLevel"},
                        WordsOnAPage{"app-Lesson3", "PropsMatchButton/PropButton/GuideTip/Text"},
                        WordsOnAPage{"level-lesson-5", "PropsRereshButton/PropButton/GuideTip/Text"},
                        WordsOnAPage{"level-lesson-7", "PropsBackButton/PropButton/GuideTip/Text"},
                        WordsOnAPage{"level-lesson-9", "PropsAddSeatButton/PropButton/GuideTip/Text"},
                        WordsOnAPage{"daily-UIPopupDailySign", "MiddleGroup/Day1/Special/Title"},
                        WordsOnAPage{"daily-UIPopupDailySign", "MiddleGroup/Day3/Special/Title"},
                        WordsOnAPage{"screwoffers-UIPopupDailySign", "MiddleGroup/Day1/TextTitle/Text"},
                        WordsOnAPage{"screwoffers-UIPopupDailySign", "MiddleGroup/Day3/TextTitle/Text"},
                        WordsOnAPage{"dungeon-ParisMap", "UIParisDungeonMap/Root/Title/Text"},
                        WordsOnAPage{"streak-StreakBallonMain", "StreakBallonMain/Root/TitleBar/Ribbon/Text"},
                        WordsOnAPage{"streak-StreakSeabedMain", "StreakSeabedMain/Root/TitleBar/Ribbon/Text"},
                        WordsOnAPage{"rounds-AirshipRaceCollect", "AirshipRaceCollect/Root/Title"},
                        WordsOnAPage{"screw-UIShopMain", "AdsItem/BG/UIBg2/ContentText"},
                        WordsOnAPage{"screwoffers-SandyTreasureMain", "SandyTreasureMain/Root/TitleBar/Ribbon/Text"},
                        WordsOnAPage{"streak-UIGameVictory",
                                     "UIGameVictory/Root/e_StreakBallonPoint/p_StreakBallonGameVictory/Label"},
                        WordsOnAPage{"triplematch-WeeklyGate", "WeekChallengeGroup/Title"},
                        WordsOnAPage{"triplematch-UISettlementTimeout-pack", "UIReviveGift/Root/DesText"},
                        WordsOnAPage{"triplematch-UISettlementInsufficientSpace-pack", "UIReviveGift/Root/DesText"},
                        WordsOnAPage{"tm_battle_pass-UIBattlePassMain-new", "UIBattlePassItem/Root2/FreeHead/Caption"},
                        WordsOnAPage{"collectroom-UIChooseRoom",
                                     "UIChooseRoom/Room80001/NormalGroup/NameGroup/TextTitle"}),
        testing::ValuesIn(kEveryLanguage)));

// The passes' button to the gold offer holds its two lines in the room that the kit's buttons leave for words between
// their gloss and their lip, in every language: at the height of the button beside it they reached over both.
class GoldPassButton : public testing::TestWithParam<std::string> {};

TEST_P(GoldPassButton, HoldsItsLinesBetweenItsGlossAndItsLip) {
  CheckPage("screw_contests-UIBattlePassMain", {.locale = GetParam()}, [&](Driver& game) {
    const Ref<Node> words = game.Find("Button/Gold/Bg/Text");
    ASSERT_TRUE(words && NodeSearch::IsVisible(*words));
    const Rect room = NodeSearch::ScreenArea(*words), letters = LettersOf(*words);
    EXPECT_GE(letters.y, room.y) << words->Get<Text>()->GetText();
    EXPECT_LE(letters.YMax(), room.YMax()) << words->Get<Text>()->GetText();
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, GoldPassButton, testing::ValuesIn(kEveryLanguage));

// A hard screw level's tag under its number keeps its words near their size in every language: its pill shrank
// "Сложный уровень" to two thirds of it, smaller than any other word of the level.
class HardScrewLevelTag : public testing::TestWithParam<std::string> {};

TEST_P(HardScrewLevelTag, KeepsItsWordsNearTheirSize) {
  CheckPage("screw-KeyFlight", {.locale = GetParam()},
            [](Driver& game) { ExpectNearItsSize(game, "UIGame/Root/TopGroup/Difficult/Text"); });
}

INSTANTIATE_TEST_SUITE_P(Gallery, HardScrewLevelTag, testing::ValuesIn(kEveryLanguage));

// The bubbles that a window's rewards and boxes open draw over the window, in whatever place of the stack it stands,
// and over the list that they stand in.
class TipsOf : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(TipsOf, EachBubbleDrawsOverItsWindow) {
  const auto& [exhibit, windowName] = GetParam();
  CheckPage(exhibit, {}, [&](Driver& game) {
    const Ref<Node> window = game.Find(windowName);
    ASSERT_TRUE(window);
    const Canvas& drawnWith = window->Get<Canvas>()->SortingCanvas();
    int bubbles = 0;
    for (const Ref<Canvas>& canvas : window->GetAllInChildren<Canvas>(true)) {
      if (canvas->OwnNode().Name().find("Bubble") == std::string::npos) continue;
      ++bubbles;
      EXPECT_TRUE(canvas->SortingLayerName() == drawnWith.SortingLayerName() &&
                  canvas->SortingOrder() > drawnWith.SortingOrder())
          << canvas->OwnNode().Path() << " draws at " << canvas->SortingOrder() << ", its window at "
          << drawnWith.SortingOrder();
    }
    EXPECT_GT(bubbles, 0) << "no bubble of its own in " << windowName;
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TipsOf,
                         testing::Values(std::pair{"battle_pass-UIBattlePassMain", "UIBattlePassMain"},
                                         std::pair{"battle_pass-UIBattleCatPassMain", "UIBattleCatPassMain"},
                                         std::pair{"tm_battle_pass-UIBattlePassMain", "UIBattlePassMain"},
                                         std::pair{"streak-StreakBallonMain", "StreakBallonMain"},
                                         std::pair{"streak-StreakSeabedMain", "StreakSeabedMain"}));

#ifdef VELMORA_DEV
// The tester's object inspector shows each label and value whole in its column, on a phone's narrow screen too.
class InspectorPage : public testing::TestWithParam<std::string> {};

TEST_P(InspectorPage, ShowsEveryLabelWhole) {
  CheckPage(GetParam(), {}, [&](Driver& game) {
    game.Step();
    const Ref<MBCodeMemInspector> inspector = Scene::FindFirst<MBCodeMemInspector>();
    ASSERT_TRUE(inspector);
    int texts = 0;
    for (const ImmediateGui::DrawItem& item : inspector->Surface()->Gui().DrawItems()) {
      if (item.kind != ImmediateGui::DrawItem::Kind::Text) continue;
      ++texts;
      EXPECT_FALSE(item.text->Overflows()) << "\"" << item.label << "\" is cut at " << item.rect.width;
    }
    EXPECT_GT(texts, 8);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, InspectorPage, testing::Values("debug-Inspector", "debug-Inspector-samples"));
#endif

// The main button of a window that a new player meets stands on the cream of its frame with room below it, breathing
// and all, as the kit's windows keep theirs: the feet of the mail's Claim, of the 3D win's Continue and of the care
// result's Collect lay on the frame's rim.
TEST_P(OnEveryScreen, AWindowsButtonStandsOnTheCreamOfItsFrame) {
  // In the window's units: the kit's buttons stand 11 above the cream's edge, and a breath takes 3 of them.
  constexpr float kRoom = 6;
  for (const auto& [page, framePath, buttonPath] :
       {std::tuple{"account-UIPopupMail", "UIPopupMail/Root/WindowsGroup/Frame", "UIPopupMail/ReplayButton"},
        std::tuple{"triplematch-UISettlementSuccess", "UISettlementSuccess/Root/Frame",
                   "UISettlementSuccess/PlayButton"},
        std::tuple{"asmr-UIGameSuccess", "UIGameSuccess/Root/Frame", "UIGameSuccess/BtQuit"}}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> frame = game.Find(framePath), button = game.Find(buttonPath);
      ASSERT_TRUE(frame && button && NodeSearch::IsVisible(*button)) << page;
      const Rect area = NodeSearch::ScreenArea(*frame);
      const float scale = area.height / frame->GetRect()->LocalRect().height;
      // The screen's y runs up.
      const float room = (NodeSearch::ScreenArea(*button).y - FrameInsideBottom(*frame)) / scale;
      EXPECT_GE(room, kRoom) << page << ": the button's foot stands " << room << " units above the cream's edge";
    });
  }
}

// Two runs of the gallery write the same bytes, wherever they write: the link that no browser opened named the local
// server's port, new at each run, and the windows that cannot save named the run's own data folder, as did the contact
// sheets that hold them.
TEST(GalleryRuns, WriteTheSamePicturesIntoAnyFolder) {
  for (const std::string_view pages : {"account-LinkNotOpened", "ui-UIPopupCannotSave"}) {
    const std::filesystem::path first = TestFolder() / "first", second = TestFolder() / "another";
    ASSERT_TRUE(PhotographGallery(first, pages, {})) << pages;
    ASSERT_TRUE(PhotographGallery(second, pages, {})) << pages;
    int pictures = 0;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(first)) {
      if (!file.is_regular_file()) continue;
      ++pictures;
      EXPECT_TRUE(Files::Read(file.path()) == Files::Read(second / file.path().filename()))
          << file.path().filename().string() << " differs";
    }
    EXPECT_GE(pictures, 2) << pages;
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
  }
}

INSTANTIATE_TEST_SUITE_P(Gallery, OnEveryScreen,
                         testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}));

}  // namespace
}  // namespace velmora::gallery_checks
