#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <thread>

#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "framework/device/device_helper.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/sdk_events.h"
#include "framework/services/facebook_pic_mgr.h"
#include "framework/services/map_download_mgr.h"
#include "framework/services/ports.h"
#include "framework/services/scene_blur_manager.h"
#include "framework/threads/async.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "platform/app_host.h"
#include "platform/device.h"
#include "proto/coupon.pb.h"
#include "proto/others.pb.h"
#include "services/cooling_time_manager.h"
#include "services/deep_link_model.h"
#include "services/new_event_model.h"
#include "services/payment_cap.h"
#include "services/share_utils.h"
#include "storage/device_id.h"
#include "storage/records/storage_common.h"
#include "support/kept_slots.h"
#include "support/server_test.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

using ProfileServices = StorageTest;

TEST_F(ProfileServices, ADaysCoolDownEndsAtLocalMidnightInSummerTimeToo) {
  CoolingTimeManager& cooling = CoolingTimeManager::Instance();
  // The first span is the whole offset from UTC and the second the part of it due to summer time,
  // so 21:30 UTC is 23:30 on the local clock.
  Clock::Manual()->SetUtcOffset(TimeSpan(2, 0, 0), TimeSpan(1, 0, 0));
  // Half an hour before local midnight.
  Clock::Manual()->SetUtcNow(DateTime(2025, 7, 1, 21, 30, 0));
  cooling.UpdateCoolTime(CDType::OtherDay, "k", TimeUtils::DeviceMilliseconds(), 0);
  // This kind runs for the given length, one hour in milliseconds, whatever the time of day.
  cooling.UpdateCoolTime(CDType::LossTime, "k", TimeUtils::DeviceMilliseconds(), 3'600'000);
  // The steps add up: 29 minutes lead to 23:59, 2 more to 00:01, where the day's cool-down has
  // ended, and 30 more to 61 minutes in all, past the hour of the other kind.
  const auto after = [&](int minutes) {
    Clock::Manual()->Advance(minutes * 60);
    return std::pair(cooling.IsCooling(CDType::OtherDay, "k"), cooling.IsCooling(CDType::LossTime, "k"));
  };
  EXPECT_EQ(after(29), std::pair(true, true));
  EXPECT_EQ(after(2), std::pair(false, true));
  EXPECT_EQ(after(30), std::pair(false, false));
}

TEST_F(ProfileServices, ADaysCoolDownLastsTheWholeDayOnWhichTheClocksChange) {
  const struct {
    DateTime midnight;
    // In March local midnight is 23:00 UTC at offset 1 and the next one comes after 23 hours; in
    // October it is 22:00 UTC at offset 2 and the next comes after 25. A fixed 24 hours would end
    // an hour late in the first case and an hour early in the second.
    int offsetBefore, offsetAfter, hours;
  } days[] = {{DateTime(2025, 3, 29, 23, 0, 0), 1, 2, 23}, {DateTime(2025, 10, 25, 22, 0, 0), 2, 1, 25}};
  CoolingTimeManager& cooling = CoolingTimeManager::Instance();
  for (const auto& [midnight, offsetBefore, offsetAfter, hours] : days) {
    Clock::Manual()->SetUtcOffset(TimeSpan(offsetBefore, 0, 0), TimeSpan(1, 0, 0));
    Clock::Manual()->SetUtcNow(midnight.AddMinutes(1));
    cooling.UpdateCoolTime(CDType::OtherDay, "k", TimeUtils::DeviceMilliseconds());

    // The offset changes during the day, after the cool-down was stored, so its end cannot be
    // taken from the offset in force when it began.
    Clock::Manual()->SetUtcOffset(TimeSpan(offsetAfter, 0, 0), TimeSpan(1, 0, 0));
    Clock::Manual()->SetUtcNow(midnight.AddHours(hours).AddMinutes(-1));
    EXPECT_TRUE(cooling.IsCooling(CDType::OtherDay, "k")) << hours;
    // Exactly at midnight the cool-down is over; a minute earlier it still held.
    Clock::Manual()->SetUtcNow(midnight.AddHours(hours));
    EXPECT_FALSE(cooling.IsCooling(CDType::OtherDay, "k")) << hours;
  }
}

// A kind read from a table as a number outside the two kinds cools nothing and leaves both kinds' keys alone.
TEST_F(ProfileServices, ACoolDownOfNoKnownKindIsIgnored) {
  CoolingTimeManager& cooling = CoolingTimeManager::Instance();
  const auto unknown = static_cast<CDType>(2);
  // A real cool-down under the same key goes in first, so that a stray update or removal falling
  // through to this kind would be noticed.
  cooling.UpdateCoolTime(CDType::LossTime, "k", TimeUtils::DeviceMilliseconds(), 3'600'000);
  cooling.UpdateCoolTime(unknown, "k", TimeUtils::DeviceMilliseconds(), 3'600'000);
  cooling.UpdateCoolTime(unknown, "other", TimeUtils::DeviceMilliseconds(), 3'600'000);
  EXPECT_FALSE(cooling.IsCooling(unknown, "k"));
  // Fails if the unknown kind's update had been filed under this one.
  EXPECT_FALSE(cooling.IsCooling(CDType::LossTime, "other"));
  cooling.RemoveCooling(unknown, "k");
  EXPECT_TRUE(cooling.IsCooling(CDType::LossTime, "k"));
}

TEST_F(ProfileServices, TheFirstDeviceIdIsKeptInTheProfile) {
  const std::string first = DeviceHelper::GetDeviceId();
  // The device now reports another id, but the one stored by the first call wins.
  ScriptedDevice::Use().info.id = "another";
  EXPECT_EQ(DeviceHelper::GetDeviceId(), first);
}

// A long run of play taps and vibrates without end: the device notes only the latest of each.
TEST(ScriptedDeviceNotes, KeepTheLatestOfALongRun) {
  ScriptedDevice device;
  constexpr int kCalls = 1000;
  for (int i = 0; i < kCalls; ++i) {
    device.Vibrate(i);
    // The call number serves as the length of the step, which lets the kept patterns be told apart
    // later.
    device.VibratePattern({{i, 40}});
    device.OpenUrl(fmt::format("https://example.com/{}", i));
  }
  const std::pair<const char*, std::function<std::vector<int>()>> notes[] = {
      {"vibrations", [&] { return device.vibrations; }},
      {"patterns",
       [&] {
         std::vector<int> steps;
         for (const auto& pattern : device.patterns) steps.push_back(pattern.at(0).milliseconds);
         return steps;
       }},
      {"addresses",
       [&] {
         std::vector<int> pages;
         // The number after the last slash is the number of the call.
         for (const std::string& url : device.openedUrls) pages.push_back(std::stoi(url.substr(url.rfind('/') + 1)));
         return pages;
       }},
  };
  std::vector<int> latest(kMostReports);
  // The kept entries must be the last ones, in order. If kMostReports were 10, this would fill in
  // 990 to 999.
  std::iota(latest.begin(), latest.end(), kCalls - static_cast<int>(kMostReports));
  for (const auto& [name, noted] : notes) EXPECT_EQ(noted(), latest) << name;
}

TEST_F(ProfileServices, TheSpendingTierFollowsTheRevenue) {
  // The pairs sit at the edges: 198 cents is still below the first tier and 199 is in it, 4998 is
  // in the third and 4999 in the fourth.
  for (const auto& [cents, cap] : {std::pair(198, 0), {199, 5}, {499, 10}, {4998, 10}, {4999, 20}}) {
    StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(cents);
    EXPECT_EQ(CommonUtils::GetPaymentCap(), cap) << cents;
  }
}

// Takes every coupon and appends its items as JSON, so a coupon granted twice would show up as its
// text twice.
struct Wallet : CouponRewardsPort {
  bool Grant(const CouponData& coupon, Action<>) override {
    granted += ToJsonText(coupon.Items);
    return true;
  }

  std::string granted;
};

class ServerServices : public ServerTest {
 protected:
  // The server hands out what lies in the "res" folder, which is where Publish writes. The storage
  // must be launched too, as the tests read and write the profile.
  ServerServices() : ServerTest({.resourceFolder = TestFolder() / "res"}) { LaunchSubSystem<StorageSubSystem>(); }

  // Prepares the server's answer to a request, written as message text and parsed into the reply
  // type; it must be called before the request goes out.
  template <class Reply>
  void Answer(const std::string& request, const std::string& reply) {
    server.Expect(request, {.reply = std::make_shared<Reply>(MessageFrom<Reply>(reply))});
  }
  std::string Publish(const std::string& path, const std::string& bytes) {
    Files::Write(TestFolder() / "res" / path, bytes);
    return server.Url() + "/res/" + path;
  }
  // Gives the model a parsed query as a link would, then steps five frames so that the request it
  // may send gets its answer.
  static void OpenLink(DeepLinkModel& model, std::string_view query) {
    model.OnWorking(DeepLinkEvent().Data(CommonUtils::ParseQueryString(query)));
    Step(5);
  }
};

TEST_F(ServerServices, ACouponSurvivesARestartAtEveryStageAndIsGrantedOnce) {
  const KeptPort kept(couponRewards);
  const Wallet& wallet = couponRewards.Emplace<Wallet>();
  // Each model plays one run of the game: nothing passes from one to the next except what was
  // saved.
  DeepLinkModel firstRun, secondRun, thirdRun;
  account.status = LoginStatus::LOGOUT;
  OpenLink(firstRun, "route=coupon&couponId=GIFT");
  // A link to some other place must not push out the coupon that is waiting for a login; the claim
  // below still asks for GIFT.
  OpenLink(firstRun, "route=news");
  EXPECT_TRUE(server.Received("CClaimCoupon").empty());

  account.status = LoginStatus::LOGIN;
  // Of the two rewards, only the one whose type is a number reaches the wallet, as the granted
  // text shows.
  Answer<proto::SClaimCoupon>("CClaimCoupon", R"(coupon { rewards { reward_type: "101" reward_value: 50 }
                                                          rewards { reward_type: "gems" reward_value: 9 } })");
  secondRun.TryClaimCoupon();
  // The second attempt comes while the first is on its way and must not send another request.
  secondRun.TryClaimCoupon();
  Step(5);
  ASSERT_EQ(server.Received("CClaimCoupon").size(), 1u);
  EXPECT_EQ(server.Received<proto::CClaimCoupon>()[0].coupon_id(), "GIFT");
  // Once the coupon is claimed, the saved link is no longer needed and is removed.
  EXPECT_FALSE(Preferences::HasKey(DeepLinkModel::kQueryKey));

  // This model claimed nothing itself, so the coupon must come from saved state. Giving it uses it
  // up, and the second call finds none.
  EXPECT_TRUE(thirdRun.GiveCoupon());
  EXPECT_FALSE(thirdRun.GiveCoupon());
  EXPECT_EQ(wallet.granted, R"({"101":50})");
}

// The link is followed at each start. Until its coupon has been given, following it claims nothing more; once given,
// the player is told that it has been used.
TEST_F(ServerServices, ALinkFollowedAgainClaimsNothingUntilItsCouponIsGiven) {
  const KeptPort kept(couponRewards);
  const Wallet& wallet = couponRewards.Emplace<Wallet>();
  Answer<proto::SClaimCoupon>("CClaimCoupon", R"(coupon { rewards { reward_type: "101" reward_value: 50 } })");
  // Comes after the prepared reply, so the first claim succeeds and later ones are refused as
  // already claimed.
  server.Expect("CClaimCoupon", {.error = ErrorCode::CouponAlreadyClaimedError, .times = 2});
  DeepLinkModel claimedIn, nextStart, startAfter;
  OpenLink(claimedIn, "route=coupon&couponId=GIFT");
  ASSERT_EQ(claimedIn.CouponList().size(), 1u);

  OpenLink(nextStart, "route=coupon&couponId=GIFT");
  // Still the one request of the first run: a coupon that waits to be given is not claimed again,
  // so there is no refusal to tell the player about either.
  EXPECT_EQ(server.Received("CClaimCoupon").size(), 1u);
  EXPECT_EQ(nextStart.TakeRefusal(), "");
  EXPECT_TRUE(nextStart.GiveCoupon());
  EXPECT_FALSE(nextStart.GiveCoupon());
  EXPECT_EQ(wallet.granted, R"({"101":50})");

  OpenLink(startAfter, "route=coupon&couponId=GIFT");
  // With the coupon given, the link does lead to a request again, and its refusal becomes the text
  // for the player.
  EXPECT_EQ(server.Received("CClaimCoupon").size(), 2u);
  EXPECT_EQ(startAfter.TakeRefusal(), "UI_coupon_used");
  EXPECT_FALSE(startAfter.GiveCoupon());
  EXPECT_EQ(wallet.granted, R"({"101":50})");
}

TEST_F(ServerServices, OnlyAFinalRefusalForgetsACoupon) {
  // The flag says whether the link stays saved for another try. It does when coupons have run out
  // or the error is unknown, and goes when the coupon was already claimed.
  const std::pair<ErrorCode, bool> cases[] = {{ErrorCode::CouponNoMoreError, true},
                                              {ErrorCode::UnknownError, true},
                                              {ErrorCode::CouponAlreadyClaimedError, false}};
  DeepLinkModel model;
  for (const auto& [code, kept] : cases) {
    server.Expect("CClaimCoupon", {.error = code});
    // Opening the link saves it afresh, so each case begins with a saved link although the model
    // is shared.
    OpenLink(model, "route=coupon&couponId=GIFT");
    EXPECT_EQ(Preferences::HasKey(DeepLinkModel::kQueryKey), kept) << EnumName(code);
  }
}

TEST_F(ServerServices, AnAnnouncementsFiltersChooseItsAudience) {
  // The first two conditions are measured against this: a range of 100 to 100 includes it, so both
  // ends count, and 101 to 200 does not.
  StorageManager::GetStorage<StorageCommon>()->SetInstalledAt(100);
  const std::pair<const char*, bool> cases[] = {
      {R"({"createdTimeRange": [100, 100], "isPaid": false, "isFacebook": false, "platform": 3})", true},
      {R"({"createdTimeRange": [101, 200]})", false},
      {R"({"isPaid": true})", false},
      {R"({"isFacebook": true})", false},
      {R"({"platform": 2})", false},
      {R"({"maxNativeVersion": {"2": "1", "3": "99999999"}})", true},
      {R"({"maxNativeVersion": {"3": "1"}})", false},
      {R"({"createdTimeRange": [500], "isPaid": true})", true},
      {"{broken", true},
  };
  // A filter that cannot be read shuts no one out: the range with a single number is open even
  // though it also asks for payers, and so is the broken text. Versions are looked up by platform,
  // so a limit for 2 does not matter on 3.
  for (const auto& [condition, open] : cases) {
    const auto announcement = std::make_shared<proto::Announcement>();
    announcement->set_player_condition(condition);
    NewEventModel::Instance().Data = announcement;
    EXPECT_EQ(NewEventModel::Instance().GetOpenState(), open) << condition;
  }
}

TEST_F(ServerServices, TheFirstMatchingAnnouncementGetsItsPictureAndThenCoolsDown) {
  const std::string url = Publish("news.png", Bitmap(3, 2).EncodePng());
  // The first announcement is for payers and is passed over. The second has a text for "en", which
  // is preferred to its plain one.
  Answer<proto::SListAnnouncements>("CListAnnouncements", R"(
      announcement { player_condition: '{"isPaid": true}' msg_text: "for payers" }
      announcement { cd_seconds: 2 msg_text: "plain" locale_msg_infos { key: "en" value: "hello" } img_url: ")" +
                                                              url + "\" }");
  NewEventModel& model = NewEventModel::Instance();
  model.GetUpdateInfo();
  // The picture is fetched separately and arrives some frames after the text, so the test waits
  // for it.
  ASSERT_TRUE(StepUntil([&] { return model.wwwImage != nullptr; }));
  EXPECT_EQ(model.GetCustomizeMsg(), "hello");

  // Marks the announcement as just shown, which closes it for its 2 seconds; after 2.5 it is open
  // again.
  model.LastPopWindowTime = TimeUtils::DeviceMilliseconds();
  EXPECT_FALSE(model.GetOpenState());
  StepSeconds(2.5);
  EXPECT_TRUE(model.GetOpenState());
}

TEST_F(ServerServices, AFailedTextRequestGivesNoText) {
  EXPECT_EQ(CommonUtils::WWWLoadText(Publish("note.txt", "words")), "words");
  // A failed request gives no value at all, which keeps it apart from a file that is empty.
  EXPECT_EQ(CommonUtils::WWWLoadText(server.Url() + "/res/missing.txt"), std::nullopt);
}

TEST_F(ServerServices, AProfilePictureComesFromMemoryOrFromTheLastRunsFile) {
  ConfigurationController::Instance().SocialPictureHost = server.Url() + "/res";
  Publish("77/picture", Bitmap(3, 2).EncodePng());
  int pictures = 0;
  // Counts only calls that bring a picture, so an empty answer does not pass for a success.
  const auto count = [&](const std::string&, TexturePtr picture) { pictures += picture ? 1 : 0; };
  FacebookPicMgr::Instance().GetFacebookPic("77", count);
  StepSeconds(0.2);
  // Answered without a step in between and without a second request, so this one comes from
  // memory.
  FacebookPicMgr::Instance().GetFacebookPic("77", count);
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(server.Received("picture").size(), 1u);

  // Destroying the manager's node drops the pictures held in memory, and the server now answers
  // with an error. A third picture can then only come from the file that the first download left.
  DestroyNow(FacebookPicMgr::Instance().GetNode());
  server.Expect("picture", {.httpStatus = 500});
  FacebookPicMgr::Instance().GetFacebookPic("77", count);
  StepSeconds(0.2);
  EXPECT_EQ(pictures, 3);
}

using Downloads = EngineTest;

TEST_F(Downloads, AGroupReportsItsMeanProgressUntilAllHaveEndedEvenIfItsCallbackThrows) {
  // Has just the two fields that a task reads, its progress and whether it has ended.
  struct File {
    float currProgress = 0;
    bool isFinished = false;
  };
  const std::vector files = {std::make_shared<File>(File{0.5f, false}), std::make_shared<File>(File{1, true})};
  std::vector<float> reports;
  MapDownloadMgr& downloads = MapDownloadMgr::Instance();
  downloads.AddTask("room", files, [&](float progress) {
    reports.push_back(progress);
    // A callback that fails each time must neither stop the task's reports nor keep it from
    // ending.
    throw std::runtime_error("broken bar");
  });
  // The name is still in use, so this task is not taken on: -1 never shows up among the reports.
  downloads.AddTask("room", files, [&] { reports.push_back(-1); });
  Step();
  *files[0] = {1, true};
  Step(2);
  // The mean is (0.5 + 1) / 2 = 0.75 at first and 1 when both have ended. Two more frames bring a
  // single report of 1, as the finished task is gone by then.
  EXPECT_EQ(reports, (std::vector{0.75f, 1.f}));
  EXPECT_FALSE(downloads.HaveTask());
  EXPECT_TRUE(TookEngineError("broken bar"));
}

// Plays the room: it notes which file the blurred picture is wanted in, and an empty path means
// that the blur has been turned off.
struct Home : RoomBlurPort {
  int CurRoomId() const override { return room; }
  void SaveNextFrame(const std::filesystem::path& file) override { wanted = file; }
  void TurnBlurOff() override { wanted.clear(); }

  int room = 1;
  std::filesystem::path wanted;
};

using Pictures = EngineTest;

TEST_F(Pictures, TheBlurredPictureAlwaysBelongsToTheCurrentRoom) {
  const KeptPort kept(roomBlur);
  Home& home = roomBlur.Emplace<Home>();
  SceneBlurManager blur;
  int updates = 0;
  EventDispatcher::Instance().AddEventListener(EventEnum::UpdateBlurSprite, [&] { ++updates; });
  // Plays the part of the renderer. The file has to be written before the event is sent, because
  // the picture is loaded when the event arrives, in the next Step.
  const auto render = [&](const std::string& bytes) {
    Files::Write(home.wanted, bytes);
    EventDispatcher::Instance().DispatchEvent(EventEnum::SaveBlurSuccess);
    Step();
  };

  // There is no picture yet, so this call returns nothing but asks the room for one, which sets
  // the path used by render.
  EXPECT_EQ(blur.GetBlurSprite(), nullptr);
  render(Bitmap(3, 2).EncodePng());
  EXPECT_NE(blur.GetBlurSprite(), nullptr);
  EXPECT_EQ(home.wanted, "");

  home.room = 2;
  // The picture of room 1 is not shown in room 2; a new one is asked for under the new room's
  // name.
  EXPECT_EQ(blur.GetBlurSprite(), nullptr);
  EXPECT_EQ(blur.GetBlurSprite(), nullptr);
  EXPECT_EQ(home.wanted.filename(), "2.png");
  render("no picture");
  EXPECT_FALSE(blur.LoadBlurSprite());
  // Only the first picture was announced; bytes that cannot be decoded cause no update.
  EXPECT_EQ(updates, 1);
}

// The frame that makes the picture shows it at once, from memory; the file follows on a worker, newest picture last.
TEST_F(Pictures, AFreshPictureIsShownAtOnceAndItsFileWrittenBehind) {
  const KeptPort kept(roomBlur);
  Home& home = roomBlur.Emplace<Home>();
  // The queue for background work has to exist before a picture is kept, as its file is written on
  // a worker.
  QueueManager::InitAsyncObject();
  SceneBlurManager blur;
  EXPECT_EQ(blur.GetBlurSprite(), nullptr);
  const std::filesystem::path file = home.wanted;
  ASSERT_FALSE(file.empty());

  Bitmap older(4, 4, {10, 20, 30, 255});
  blur.KeepPicture(file, older);
  // Kept for the same file straight after the first. The widths, 4 and 5, tell which of the two is
  // shown and which ends up on disk.
  blur.KeepPicture(file, Bitmap(5, 3, {200, 100, 50, 255}));
  EventDispatcher::Instance().DispatchEvent(EventEnum::SaveBlurSuccess);
  Step();
  const SpritePtr shown = blur.GetBlurSprite();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->texture->Width(), 5);
  EXPECT_EQ(home.wanted, "") << "the blur is turned off";

  std::optional<Bitmap> written;
  // The worker runs in real time and not in frames, so this polls for up to 500 times 10 ms, about
  // 5 seconds. It may find no file yet, an unreadable one or the older picture, and goes on until
  // the width is 5.
  for (int tries = 0; tries < 500 && !(written && written->width == 5); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::optional<std::string> bytes = Files::TryRead(file);
    written = bytes ? Bitmap::Decode(*bytes) : std::nullopt;
  }
  ASSERT_TRUE(written) << "no file was written";
  EXPECT_EQ(written->width, 5);
  EXPECT_EQ(written->At(0, 0), (Color32{200, 100, 50, 255}));
}

TEST_F(Pictures, AWatermarkBlendsIntoTheCornerAndIsCutToFit) {
  constexpr Color32 kBlack{0, 0, 0, 255};
  Bitmap picture(3, 3, kBlack);
  // The mark is 5 wide and is placed one pixel from the right edge on the bottom row, so it covers
  // columns 0 and 1 there and the rest is cut off at the left. At 128 of 255 over black, 200
  // becomes 100 and 100 becomes 50; alpha is about 64 + 127 = 191.
  ShareUtils::AddWatermark(picture, Bitmap(5, 1, {200, 100, 0, 128}), 1, 0);
  EXPECT_EQ(picture.At(0, 2), (Color32{100, 50, 0, 191}));
  EXPECT_EQ(picture.At(2, 2), kBlack);
  EXPECT_EQ(picture.At(0, 1), kBlack);
  // With negative margins this 9 by 9 mark hangs over all four edges, so it must be cut on every
  // side; being opaque, it replaces the blended pixel.
  EXPECT_EQ(ShareUtils::AddWatermark(picture, Bitmap(9, 9, kBlack), -2, -2).At(0, 2), kBlack);
}

TEST_F(Pictures, SharesTakeTurnsAtTwoFiles) {
  const ScriptedAppHost& host = ScriptedAppHost::Use();
  for (int share = 0; share < 2; ++share) ShareUtils::ShareImg(Bitmap(8, 8), "title", "text", "subject");
  ASSERT_EQ(host.shares.size(), 2u);
  // The two names alternate, so a new share does not overwrite the file of the one just before it,
  // which another app may still be reading.
  EXPECT_EQ(host.shares[0].file.filename(), "shared_img1.jpg");
  EXPECT_EQ(host.shares[1].file.filename(), "shared_img0.jpg");
  EXPECT_EQ(host.shares[1].text, "text");
  EXPECT_EQ(Bitmap::Decode(Files::Read(host.shares[1].file)).value().width, 8);
}

}  // namespace
}  // namespace velmora
