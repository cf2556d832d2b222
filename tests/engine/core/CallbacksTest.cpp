// Code callback lists: snapshot calls, removal of the most recent matching registration, subscriptions
// and registrations whose owner is gone.
#include <gtest/gtest.h>
#include <optional>

#include "Probe.h"
#include "engine/core/Callbacks.h"

namespace {

using Calls = std::vector<std::string>;

// An invoke works on the registrations present when it starts. In call 1, A adds "late" and
// removes B, yet exactly A and B are heard; call 2 shows both changes.
TEST(CallbacksTest, ChangesDuringACallTakeEffectFromTheNextCall) {
  dl::CallbackList<int> list;
  Calls calls;
  int ownerB = 0;
  dl::Subscription late;
  list.addPersistent([&](int v) {
    calls.push_back(std::string("A").append(std::to_string(v)));
    // The active() check keeps A from adding a second "late" in call 2.
    if (!late.active()) late = list.add([&](int w) { calls.push_back(std::string("late").append(std::to_string(w))); });
    list.remove(&ownerB);  // B still hears this call
  });
  // The address of ownerB identifies the registration; its value is not used.
  list.addPersistent([&](int v) { calls.push_back(std::string("B").append(std::to_string(v))); }, &ownerB);
  list.invoke(1);
  EXPECT_EQ(calls, (Calls{"A1", "B1"}));
  calls.clear();
  list.invoke(2);
  EXPECT_EQ(calls, (Calls{"A2", "late2"}));
}

TEST(CallbacksTest, RemoveTakesTheMostRecentRegistrationOfThatOwnerAndKey) {
  dl::CallbackList<> list;
  Calls calls;
  int owner = 0;
  list.addPersistent([&] { calls.push_back("first"); }, &owner, 1);
  list.addPersistent([&] { calls.push_back("other-key"); }, &owner, 2);
  list.addPersistent([&] { calls.push_back("second"); }, &owner, 1);
  // Two registrations match owner and key 1. The newer one, "second", goes first, although
  // "other-key" was added between them; the next remove takes "first".
  EXPECT_TRUE(list.remove(&owner, 1));
  list.invoke();
  EXPECT_EQ(calls, (Calls{"first", "other-key"}));
  EXPECT_TRUE(list.remove(&owner, 1));
  EXPECT_FALSE(list.remove(&owner, 1));  // absent: ignored
  EXPECT_EQ(list.size(), 1u);
}

TEST(CallbacksTest, SameCallbackAddedTwiceAndRemovedOnceStaysOnce) {
  dl::CallbackList<> list;
  int n = 0, owner = 0;
  auto fn = [&] { ++n; };
  // Equal owner and key do not merge: the list holds two entries, so one remove leaves one call.
  list.addPersistent(fn, &owner, 7);
  list.addPersistent(fn, &owner, 7);
  list.remove(&owner, 7);
  list.invoke();
  EXPECT_EQ(n, 1);
}

TEST(CallbacksTest, SubscriptionsReleaseTheirOwnRegistration) {
  dl::CallbackList<> list;
  Calls calls;
  int owner = 0;
  dl::Subscription a = list.add([&] { calls.push_back("a"); }, &owner);
  dl::Subscription b = list.add([&] { calls.push_back("b"); }, &owner);
  // Both subscriptions share this owner and the default key, so the newest match, b's, is taken. a
  // must still release exactly its own entry afterwards.
  list.remove(&owner);  // takes b's registration
  a.reset();            // takes a's, not another one
  list.addPersistent([&] { calls.push_back("c"); });
  list.invoke();
  EXPECT_EQ(calls, (Calls{"c"}));
  b.reset();  // its registration is already gone: nothing happens
  EXPECT_EQ(list.size(), 1u);
  {
    dl::SubscriptionBag bag;
    bag.add(list.add([&] { calls.push_back("bag"); }));
    dl::Subscription moved = list.add([&] { calls.push_back("moved"); });
    dl::Subscription target = std::move(moved);
    EXPECT_FALSE(moved.active());
    // Three entries: "c", the bag's and the moved one. The move hands over the registration
    // without adding or dropping any.
    EXPECT_EQ(list.size(), 3u);
    bag.clear();
    EXPECT_EQ(list.size(), 2u);
  }
  // target releases its entry at the end of the block, leaving "c".
  EXPECT_EQ(list.size(), 1u);
  dl::Subscription outlives;
  {
    dl::CallbackList<> shortLived;
    outlives = shortLived.add([] {});
  }
  outlives.reset();  // the list is gone: safe
}

TEST(CallbacksTest, RegistrationsWhoseLifetimeExpiredAreSkipped) {
  dl::CallbackList<> list;
  Calls calls;
  auto token = std::make_shared<int>(0);
  auto expired = std::make_shared<int>(0);
  std::weak_ptr<void> expiredWeak = expired;
  expired.reset();
  // The list must not keep the token alive, or the reset further down could not silence this
  // callback.
  list.addPersistent([&] { calls.push_back("guarded"); }, nullptr, 0, token);
  list.addPersistent([&] { calls.push_back("unguarded"); });
  list.addPersistent([&] { calls.push_back("dead-at-add"); }, nullptr, 0, expiredWeak);
  // A weak_ptr that never had a target also reports expired(), yet it counts as no guard here,
  // unlike expiredWeak, whose target has died. The list has to tell the two apart.
  list.addPersistent([&] { calls.push_back("empty-token"); }, nullptr, 0, std::weak_ptr<void>());
  list.invoke();
  EXPECT_EQ(calls, (Calls{"guarded", "unguarded", "empty-token"}));
  calls.clear();
  token.reset();
  list.invoke();
  EXPECT_EQ(calls, (Calls{"unguarded", "empty-token"}));
}

TEST(CallbacksTest, ComponentLifetimeGuardsAfterItIsFreed) {
  dl::Engine engine;
  dl::Scene& s = engine.createScene("T");
  dl::Entity* e = s.createEntity("E");
  auto* p = e->addComponent<dltest::Probe>();
  engine.place(*e);
  dl::CallbackList<int> list;
  int heard = 0;
  // The owner pointer is just an identity; it is the lifetime token that stops the call once the
  // probe is freed. Had the second invoke got through, heard would be 11.
  list.addPersistent([&heard](int v) { heard += v; }, p, 0, p->lifetime());
  list.invoke(1);
  e->destroy();
  engine.runFrame(0.f);
  list.invoke(10);
  EXPECT_EQ(heard, 1);
}

TEST(CallbacksTest, ADiscardedSubscriptionRemovesAtOnceADetachedOneStays) {
  dl::CallbackList<> list;
  int n = 0;
  { dl::Subscription s = list.add([&] { ++n; }); }
  // Without detach() the temporary subscription would release the registration at the end of this
  // statement.
  list.add([&] { ++n; }).detach();
  list.invoke();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(list.size(), 1u);
}

TEST(CallbacksTest, ACallbackMayClearTheListItIsCalledFrom) {
  dl::CallbackList<> list;
  int n = 0;
  // Clearing takes effect after the running call, so the second callback still counts and n
  // reaches 2. The next invoke finds nothing.
  list.addPersistent([&] { ++n; list.clear(); });
  list.addPersistent([&] { ++n; });
  list.invoke();
  EXPECT_EQ(n, 2);
  list.invoke();
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(list.empty());
}

}  // namespace

namespace {

TEST(CallbacksTest, ASubscriptionMayOutliveItsList) {
  dl::Subscription s;
  {
    dl::CallbackList<> list;
    s = list.add([] {});
    EXPECT_TRUE(s.active());
  }
  s.reset();  // releasing after the list is gone is harmless
  EXPECT_FALSE(s.active());
}

TEST(CallbacksTest, ACallbackMayDestroyTheListItIsCalledFrom) {
  // An optional lets the callback destroy the list in place while invoke is still running on it.
  auto list = std::make_optional<dl::CallbackList<>>();
  int calls = 0;
  // After this reset, invoke may not touch any member of the list; what it still has to call must
  // be kept alive apart from the list.
  dl::Subscription a = list->add([&] { ++calls; list.reset(); });
  dl::Subscription b = list->add([&] { ++calls; });
  list->invoke();
  EXPECT_EQ(calls, 2);  // the call goes on with the registrations it started with
  EXPECT_FALSE(list.has_value());
  a.reset();
  b.reset();
}

}  // namespace
