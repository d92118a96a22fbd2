#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/utils/utils.h"
#include "shop/iap/payment_book.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Field;
using testing::IsEmpty;
using Names = std::vector<std::string>;

class DeliveredPayments : public EngineTest {
 protected:
  DeliveredPayments() {
    std::vector<std::unique_ptr<StorageBase>> roots;
    roots.push_back(std::make_unique<StorageCommon>());
    StorageManager::Instance().Init(std::move(roots));
  }

  static StorageCommon& Profile() { return *StorageManager::GetStorage<StorageCommon>(); }

  // Delivers each into the profile, as a purchase on this device does.
  static void Deliver(PaymentBook& book, const Names& paymentIds) {
    for (const std::string& id : paymentIds) {
      const PaymentPtr payment = book.Open("coins");
      payment->PaymentId = id;
      payment->Status = PaymentStatus::ACCEPTED;
      payment->Delivered = true;
      book.NoteDelivered(*payment);
      book.Close(id);
    }
  }

  static Names Missing(const PaymentBook& book) {
    Names ids;
    for (const DeliveredPayment& payment : book.MissingFromProfile()) ids.push_back(payment.PaymentId);
    return ids;
  }

  static Names Others(size_t count) {
    Names ids;
    for (size_t i = 0; i < count; ++i) ids.push_back("elsewhere-" + std::to_string(i));
    return ids;
  }
};

// With how they came: "b" as a late delivery. A list kept before that was noted reads as delivered at purchase.
TEST_F(DeliveredPayments, AreNamedInTheProfileAndOutliveTheirClosingAndARestart) {
  PaymentBook book;
  book.Load();
  Deliver(book, {"a", "b"});
  book.NoteDeliveredLate("b");
  EXPECT_THAT(Profile().DeliveredPayments().value_or(Names{}), ElementsAre("a", "b"));
  ASSERT_TRUE(book.Save());

  PaymentBook later;
  later.Load();
  Profile().SetDeliveredPayments(Names{});
  EXPECT_THAT(Missing(later), ElementsAre("a", "b"));
  EXPECT_EQ(later.MissingFromProfile().front().ProductId, "coins");
  EXPECT_THAT(later.MissingFromProfile(),
              ElementsAre(Field(&DeliveredPayment::Late, false), Field(&DeliveredPayment::Late, true)));

  CommonUtils::SaveToLocal(PaymentBook::kDeliveredKey,
                           R"([{"PaymentId":"a","ProductId":"coins","TransactionId":"t","PriceUS":"0.99"}])");
  PaymentBook older;
  older.Load();
  EXPECT_THAT(older.MissingFromProfile(),
              ElementsAre(AllOf(Field(&DeliveredPayment::PaymentId, "a"), Field(&DeliveredPayment::Late, false))));
}

// The payments that a profile lacks, by what it names.
TEST_F(DeliveredPayments, ThoseAProfileLacksAreTheOnesItDoesNotName) {
  const Names ours = {"a", "b", "c"};
  Names fullWithB = Others(PaymentBook::kDeliveredKept - 1);
  fullWithB.push_back("b");
  struct Case {
    const char* what;
    std::optional<Names> named;
    Names missing;
  };
  const Case cases[] = {
      {"a copy that names none", Names{}, ours},
      {"a copy made after the first", Names{"elsewhere", "a"}, {"b", "c"}},
      {"a copy that took this device's and lost a later one", Names{"b"}, {"a", "c"}},
      {"a full copy, whose oldest went", fullWithB, {"c"}},
      // It may have let ours go, and is not given them again on its word.
      {"a full copy of others only", Others(PaymentBook::kDeliveredKept), {}},
      {"an overfull copy of others only", Others(3 * PaymentBook::kDeliveredKept), {}},
      {"a copy that holds them all", ours, {}},
  };
  PaymentBook book;
  book.Load();
  Deliver(book, ours);
  for (const Case& test : cases) {
    Profile().SetDeliveredPayments(test.named);
    EXPECT_THAT(Missing(book), ElementsAreArray(test.missing)) << test.what;
  }
}

// A copy read from the server may name many more than are kept, or one twice: it keeps the last ones once each.
TEST_F(DeliveredPayments, AnOverfullCopyKeepsTheLastOnesOnceEach) {
  PaymentBook book;
  book.Load();
  Names named = Others(3 * PaymentBook::kDeliveredKept);
  named.push_back("a");
  Profile().SetDeliveredPayments(named);
  Deliver(book, {"a", "b"});
  const Names held = Profile().DeliveredPayments().value_or(Names{});
  ASSERT_EQ(held.size(), PaymentBook::kDeliveredKept);
  EXPECT_EQ(held.back(), "b");
  EXPECT_EQ(held[held.size() - 2], "a");
  EXPECT_THAT(Missing(book), IsEmpty());
}

// A save from before the payments were named holds those delivered here; a cleared profile, as the server's copy is
// taken into, names none of the device's.
TEST_F(DeliveredPayments, AProfileThatNamesNoneIsTakenToHoldThoseDeliveredHere) {
  PaymentBook book;
  book.Load();
  Deliver(book, {"a"});
  Profile().Clear();
  EXPECT_FALSE(Profile().DeliveredPayments().has_value());
  EXPECT_THAT(Missing(book), IsEmpty());
  book.NameProfilesPayments();
  EXPECT_THAT(Profile().DeliveredPayments().value_or(Names{}), ElementsAre("a"));

  // Named once, and for a book not yet read, not at all.
  Profile().SetDeliveredPayments(Names{});
  book.NameProfilesPayments();
  EXPECT_THAT(Missing(book), ElementsAre("a"));
  Profile().Clear();
  PaymentBook unread;
  unread.NameProfilesPayments();
  EXPECT_FALSE(Profile().DeliveredPayments().has_value());
}

}  // namespace
}  // namespace velmora
