/*
 * Exercises callbacks whose registration is tied to a Subscription token: moving, resetting or
 * destroying the token decides whether notify() still reaches them. Later cases change the list
 * from inside a running notification, drop the list before its token, and destroy it from one of
 * its own callbacks.
 */
#include "engine/platform/Subscription.h"

#include <gtest/gtest.h>

#include <optional>

namespace dl {
namespace {

TEST(Subscription, TokenLifetimeControlsRegistration) {
  SubscriptionList list;
  int calls = 0;
  {
    Subscription s = list.subscribe([&] { ++calls; });
    list.notify();
    // The move hands over the one registration, so the callback still runs once per notify(): two
    // calls in this block, none after it.
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    EXPECT_TRUE(moved.active());
    list.notify();
  }
  list.notify();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(list.size(), 0u);
}

TEST(Subscription, RemovalDuringNotificationIsSafe) {
  SubscriptionList list;
  std::vector<std::string> order;
  Subscription a, b, c;
  a = list.subscribe([&] { order.push_back("a"); a.reset(); });  // removes itself
  b = list.subscribe([&] { order.push_back("b"); c.reset(); });  // removes a later one
  c = list.subscribe([&] { order.push_back("c"); });
  Subscription late;
  // A callback added during a pass waits for the next one, so "late" is absent from the first
  // order.
  Subscription d = list.subscribe([&] { order.push_back("d"); late = list.subscribe([&] { order.push_back("late"); }); });
  list.notify();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d"}));
  order.clear();
  // Without this, d would run again and replace the "late" registration in mid-pass.
  d.reset();
  list.notify();
  EXPECT_EQ(order, (std::vector<std::string>{"b", "late"}));
}

TEST(Subscription, TokenMayOutliveList) {
  Subscription s;
  {
    SubscriptionList list;
    s = list.subscribe([] {});
  }
  s.reset();  // releasing after the list is gone is harmless
  EXPECT_FALSE(s.active());
}

TEST(Subscription, CallbackMayDestroyTheList) {
  // The optional lets a callback destroy the list while its notify() is still running.
  auto list = std::make_optional<SubscriptionList>();
  int calls = 0;
  Subscription a = list->subscribe([&] { ++calls; list.reset(); });
  Subscription b = list->subscribe([&] { ++calls; });
  list->notify();
  EXPECT_EQ(calls, 1);  // the list (and b's registration) went away with it
}

}  // namespace
}  // namespace dl
