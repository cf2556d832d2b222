// The local store: it answers on later updates, never inside the call; every confirmed payment ends
// purchased, failed, or pending and later resolved, as scripted; what the observer has not finished is
// kept in the data folder and handed to the next observer (also in a new run); owned non-consumables
// are restored and cannot be bought twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "engine/services/PurchaseService.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

// Two products with ids, matching the count of 2 that make() expects. Only bits.small has a German
// price and currency, so the language test can see both a switch and the fall back to English.
const char* kCatalogue = R"({"products": [
  {"id": "bits.small", "title": "Handful of Bits", "type": "consumable", "price": 0.99,
   "prices": {"en": "$0.99", "de": "0,99 €"}, "currencies": {"en": "USD", "de": "EUR"}},
  {"id": "noads", "title": "No Ads", "type": "non-consumable", "prices": {"en": "$1.99"}}
]})";

// At this step the default limit of 2000 frames is about 33 seconds of store time, and 300 frames
// are 5 seconds.
constexpr double kFrame = 1.0 / 60;

struct Recorder : ITransactionObserver {
  std::vector<Transaction> updates;
  std::vector<RestoreResult> restores;
  // Not owned. While it is null, transactions stay unfinished, which the next-run test relies on.
  PurchaseService* finishWith = nullptr;  // finishes every non-pending update, like a game that granted it
  void OnTransactionUpdated(const Transaction& t) override {
    updates.push_back(t);
    // The finish happens inside the service's own callback, so the service has to allow that call
    // while it delivers an update. Pending is left alone because a second update with the same id
    // is still to come.
    if (finishWith && t.state != TransactionState::Pending) finishWith->finishTransaction(t.transactionId);
  }
  void OnRestoreCompleted(const RestoreResult& r) override { restores.push_back(r); }
};

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, the counter keeps the tests of one
    // process apart. The folder is cleared but not created here.
    static std::atomic<int> n{0};
    dir = fs::temp_directory_path() / ("dl-store-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Each call opens a new service on the same folder, so a second call within a test stands for
  // the next run of the game.
  std::unique_ptr<PurchaseService> make() {
    auto s = std::make_unique<PurchaseService>(PurchaseSettings{}, dir);
    EXPECT_EQ(s->loadCatalogue(kCatalogue, "test"), 2);
    return s;
  }
  // Updates until `done` (at most `limit` frames); returns the frames it took.
  template <class F> int frames(PurchaseService& s, F done, int limit = 2000) {
    // The condition is tested before each update, so one that already holds returns 0 without
    // advancing the store. Running into the limit is not reported as a failure; callers check the
    // condition again themselves.
    int i = 0;
    while (!done() && i < limit) {
      s.update(kFrame);
      ++i;
    }
    return i;
  }
  void connect(PurchaseService& s, Recorder& r) {
    bool answered = false;
    s.connect([&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);  // never inside the call
    frames(s, [&] { return answered; });
    // ASSERT_TRUE leaves only this helper: after a failed connection no observer is set, but the
    // calling test goes on.
    ASSERT_TRUE(s.isConnected());
    s.setObserver(&r);
  }
  fs::path dir;
};

TEST_F(Store, ConnectsOnALaterFrameAndCanFailToConnect) {
  auto s = make();
  // Covers one attempt only; the second connect below succeeds without resetting it.
  s->failNextConnects = 1;
  int answers = 0;
  // Starts as true so that the later false must have come from the callback.
  bool last = true;
  s->connect([&](bool ok) { ++answers; last = ok; });
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(s->product("bits.small"));  // no product details before a connection
  const int took = frames(*s, [&] { return answers > 0; });
  EXPECT_GT(took, 1);
  EXPECT_FALSE(last);
  EXPECT_FALSE(s->isConnected());
  s->connect([&](bool ok) { ++answers; last = ok; });
  frames(*s, [&] { return answers > 1; });
  EXPECT_TRUE(last);
  auto p = s->product("bits.small");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->localizedPrice, "$0.99");
  s->setLanguage("de");
  EXPECT_EQ(s->product("bits.small")->localizedPrice, "0,99 €");
  EXPECT_EQ(s->product("bits.small")->currencyCode, "EUR");
  s->setLanguage("fr");  // a language without a price of its own: the English one
  EXPECT_EQ(s->product("bits.small")->localizedPrice, "$0.99");
  EXPECT_FALSE(s->product("bits.huge"));
}

TEST_F(Store, EveryOutcomeOfAConfirmedSheet) {
  // The expected states in order of arrival, and the error text of the last update.
  struct Case {
    PurchaseOutcome outcome;
    std::vector<TransactionState> states;
    const char* error;
  };
  // A cancelled payment has no state of its own: it arrives as Failed, and only the error text
  // tells it from a declined one.
  const Case cases[] = {
      {PurchaseOutcome::Purchased, {TransactionState::Purchased}, ""},
      {PurchaseOutcome::Failed, {TransactionState::Failed}, "declined"},
      {PurchaseOutcome::Cancelled, {TransactionState::Failed}, "cancelled"},
      {PurchaseOutcome::PendingThenPurchased, {TransactionState::Pending, TransactionState::Purchased}, ""},
      {PurchaseOutcome::PendingThenFailed, {TransactionState::Pending, TransactionState::Failed}, "declined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(purchaseOutcomeName(c.outcome));
    // Cleared before make(), since transactions kept by the previous case would otherwise be
    // handed to this case's observer.
    fs::remove_all(dir);
    auto s = make();
    Recorder r;
    r.finishWith = s.get();
    connect(*s, r);
    s->scriptOutcome(c.outcome);
    ASSERT_TRUE(s->addPayment("bits.small"));
    ASSERT_NE(s->sheet(), nullptr);
    EXPECT_EQ(s->sheet()->price, "$0.99");
    EXPECT_FALSE(s->addPayment("bits.small"));  // one sheet at a time
    s->confirmSheet();
    EXPECT_TRUE(r.updates.empty());
    frames(*s, [&] { return r.updates.size() >= c.states.size(); });
    // The condition never holds, so all 300 frames run and a repeated or late update would show up
    // in the exact count below. That count also guards the indexing in the loop.
    frames(*s, [] { return false; }, 300);  // nothing more follows
    ASSERT_EQ(r.updates.size(), c.states.size());
    for (size_t i = 0; i < c.states.size(); ++i) EXPECT_EQ(r.updates[i].state, c.states[i]) << i;
    EXPECT_EQ(r.updates.back().error, c.error);
    EXPECT_EQ(r.updates.front().transactionId, r.updates.back().transactionId);  // one transaction, updated
    // The recorder finishes failures as well as purchases, so no outcome may leave anything on the
    // list.
    EXPECT_TRUE(s->unfinished().empty());
  }
}

TEST_F(Store, ThePlayerCancelsTheSheet) {
  auto s = make();
  Recorder r;
  connect(*s, r);
  ASSERT_TRUE(s->addPayment("bits.small"));
  // The sheet is gone as soon as the call returns, while the failure has to be waited for like any
  // other answer.
  s->cancelSheet();
  EXPECT_EQ(s->sheet(), nullptr);
  frames(*s, [&] { return !r.updates.empty(); });
  ASSERT_EQ(r.updates.size(), 1u);
  EXPECT_EQ(r.updates[0].state, TransactionState::Failed);
  EXPECT_EQ(r.updates[0].error, "cancelled");
  EXPECT_EQ(s->purchasesCompleted(), 0);
}

// A false return is a refusal on the spot, with no sheet. An owned product is different: the
// payment is accepted and answered later with a Failed update.
TEST_F(Store, RefusesPaymentsItCannotTake) {
  auto s = make();
  EXPECT_FALSE(s->addPayment("bits.small"));  // not connected
  Recorder r;
  connect(*s, r);
  EXPECT_FALSE(s->addPayment("bits.huge"));   // unknown product
  EXPECT_EQ(s->sheet(), nullptr);
}

TEST_F(Store, UnfinishedTransactionsAreHandedToTheNextRunsObserver) {
  std::string id;
  {
    auto s = make();
    Recorder r;  // hears the purchase but never finishes it (the game quit first)
    connect(*s, r);
    // Scripted outcomes are used up in order: the first payment takes Purchased, the second
    // PendingThenPurchased.
    s->scriptOutcome(PurchaseOutcome::Purchased);
    s->scriptOutcome(PurchaseOutcome::PendingThenPurchased);
    ASSERT_TRUE(s->addPayment("bits.small"));
    s->confirmSheet();
    frames(*s, [&] { return !r.updates.empty(); });
    id = r.updates[0].transactionId;
    ASSERT_TRUE(s->addPayment("bits.small"));
    s->confirmSheet();
    // Stops on the frame that brings the pending update, so the service is destroyed at the end of
    // the block before that payment resolves.
    frames(*s, [&] { return r.updates.size() >= 2; });
    EXPECT_EQ(r.updates[1].state, TransactionState::Pending);
    EXPECT_EQ(s->unfinished().size(), 2u);
  }
  auto s = make();
  // Checked before connecting: the list comes from the data folder, not from the connection.
  EXPECT_EQ(s->unfinished().size(), 2u);
  Recorder r;
  r.finishWith = s.get();
  connect(*s, r);
  EXPECT_TRUE(r.updates.empty());  // handed over on a later frame
  // Two kept transactions give three updates: the purchase again, the pending one again, then its
  // result.
  frames(*s, [&] { return r.updates.size() >= 3; });
  ASSERT_EQ(r.updates.size(), 3u);
  EXPECT_EQ(r.updates[0].transactionId, id);
  EXPECT_EQ(r.updates[0].state, TransactionState::Purchased);
  EXPECT_EQ(r.updates[1].state, TransactionState::Pending);    // still waiting...
  EXPECT_EQ(r.updates[2].state, TransactionState::Purchased);  // ...and resolved in this run
  EXPECT_EQ(r.updates[2].transactionId, r.updates[1].transactionId);
  EXPECT_TRUE(s->unfinished().empty());
  // The first service is still alive here, so finishing must already have reached the folder and
  // cannot wait for the destructor.
  auto again = make();
  EXPECT_TRUE(again->unfinished().empty());  // finished ones are gone from the file too
}

TEST_F(Store, RestoresOwnedNonConsumablesAndNeverSellsThemTwice) {
  auto s = make();
  Recorder r;
  r.finishWith = s.get();
  connect(*s, r);
  ASSERT_TRUE(s->addPayment("noads"));
  s->confirmSheet();
  frames(*s, [&] { return !r.updates.empty(); });
  const std::string original = r.updates[0].transactionId;
  ASSERT_TRUE(s->addPayment("bits.small"));
  s->confirmSheet();
  frames(*s, [&] { return r.updates.size() >= 2; });
  // Both purchases were finished, but only the non-consumable counts as owned.
  EXPECT_EQ(s->ownedProducts(), std::vector<std::string>{"noads"});

  ASSERT_TRUE(s->addPayment("noads"));  // owned: answered as a failure, no sheet
  EXPECT_EQ(s->sheet(), nullptr);
  frames(*s, [&] { return r.updates.size() >= 3; });
  EXPECT_EQ(r.updates[2].state, TransactionState::Failed);
  EXPECT_EQ(r.updates[2].error, "already owned");

  // Emptied so that the restored transaction is at index 0 and the count below covers the restore
  // alone.
  r.updates.clear();
  s->restoreCompletedTransactions();
  EXPECT_TRUE(r.restores.empty());
  // Waits for the completion call only, yet the restored update is expected right after it, so
  // that update may not come in a later frame than the completion.
  frames(*s, [&] { return !r.restores.empty(); });
  ASSERT_EQ(r.updates.size(), 1u);  // the consumable is not restored
  EXPECT_EQ(r.updates[0].state, TransactionState::Restored);
  EXPECT_EQ(r.updates[0].productId, "noads");
  EXPECT_EQ(r.updates[0].originalTransactionId, original);
  // A restored transaction gets an id of its own and points back to the purchase through
  // originalTransactionId.
  EXPECT_NE(r.updates[0].transactionId, original);
  EXPECT_TRUE(r.restores[0].success);
  EXPECT_EQ(r.restores[0].restored, 1);
}

TEST_F(Store, ADamagedCatalogueLeavesNoProducts) {
  // Built directly because make() insists on a catalogue with two products.
  PurchaseService s(PurchaseSettings{}, dir);
  // The return value is the number of products taken: 0 for empty text, cut-off JSON, a wrong root
  // type and a list that is not a list.
  for (const char* bad : {"", "{", "[]", R"({"products": 3})"}) EXPECT_EQ(s.loadCatalogue(bad, "bad"), 0) << bad;
  // An entry without an id is skipped and the rest is kept; an id alone is enough, hence 1.
  EXPECT_EQ(s.loadCatalogue(R"({"products": [{"title": "no id"}, {"id": "ok"}]})", "partial"), 1);
  EXPECT_FALSE(s.loadCatalogueFile(dir / "missing.json"));
  // The product "ok" was loaded just before, so a missing file also clears what an earlier load
  // had left.
  EXPECT_EQ(s.productCount(), 0u);
}

TEST_F(Store, TheSheetCanAnswerItself) {
  auto s = make();
  Recorder r;
  r.finishWith = s.get();
  connect(*s, r);
  // With false the sheet answers as a cancelled one: nothing here confirms or cancels it, yet the
  // update arrives.
  s->autoAnswer = false;
  ASSERT_TRUE(s->addPayment("bits.small"));
  frames(*s, [&] { return !r.updates.empty(); });
  EXPECT_EQ(r.updates[0].error, "cancelled");
}

}  // namespace
}  // namespace dl::test
