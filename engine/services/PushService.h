#pragma once
// Push messaging: the device's registration token, topic subscriptions and the messages received.
//
// `LocalPushService` stands in for the messaging service on the desktop: the token (made once for the
// device) and the subscribed topics are kept in SQLite in the data folder (push.db), and the service's
// server side — sendToTopic, used by tests and the debug panel — leaves messages for the devices
// subscribed to a topic. Every answer comes on a later frame: the token after registration, the
// result of a (un)subscription (failures can be injected), and each message, which waits in push.db
// until the game has registered for messages (a message sent while the game was closed comes at the
// next start).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/services/ServiceAnswers.h"

struct sqlite3;

namespace dl {

struct PushMessage {
  std::string from;
  std::string topic;
  std::string title;
  std::string body;
};

class LocalPushService {
 public:
  explicit LocalPushService(std::filesystem::path dataDir);
  ~LocalPushService();
  LocalPushService(const LocalPushService&) = delete;
  LocalPushService& operator=(const LocalPushService&) = delete;

  CallbackList<const std::string&> tokenReceived;
  CallbackList<const PushMessage&> messageReceived;

  // Asks for the token and for the messages from now on (both come on later frames).
  void registerForMessages();
  bool registered() const { return registered_; }
  using Done = std::function<void(bool ok, const std::string& error)>;
  void subscribe(const std::string& topic, Done done = {});
  void unsubscribe(const std::string& topic, Done done = {});
  std::vector<std::string> topics() const;

  // --- the messaging server's side
  // Leaves a message for this device when it is subscribed to `topic`; returns whether it was.
  bool sendToTopic(const std::string& topic, const std::string& from, const std::string& title, const std::string& body);
  void failNextSubscription(std::string error) { failNext_ = std::move(error); }
  double answerDelay = 0.2;
  int received() const { return received_; }

  void update(double realSeconds);

 private:
  void open() const;
  bool isSubscribed(const std::string& topic) const;
  void deliverInbox();

  std::filesystem::path dataDir_;
  mutable sqlite3* db_ = nullptr;
  mutable bool opened_ = false;
  bool registered_ = false;
  bool delivering_ = false;
  std::optional<std::string> failNext_;
  int received_ = 0;
  ServiceAnswers answers_;
};

}  // namespace dl
