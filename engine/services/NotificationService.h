#pragma once
// Local notifications: the device's permission, notifications scheduled by key (title, body, a delay
// from now), pending ones removed, and the notification that opened the game.
//
// `LocalNotificationService` is the desktop's own notification centre, kept in SQLite in the data
// folder (notifications.db), so it outlives the run like a phone's would. It answers as a device does:
// on a later frame, with failures (permission refused, a bad delay, an error injected by a test).
// Notifications whose time comes while the game is not running are delivered at the next start; the
// game shows them itself (there is no desktop tray) and acknowledges each one it showed. The most
// recent of those counts as the notification that opened the game (the player came back for it).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/services/ServiceAnswers.h"

struct sqlite3;

namespace dl {

struct LocalNotification {
  int key = 0;
  std::string title;
  std::string body;
  int64_t fireAtUnix = 0;  // seconds since 1970 UTC
  bool operator==(const LocalNotification&) const = default;
};

class NotificationService {
 public:
  enum class Permission { NotAsked, Granted, Denied };
  virtual ~NotificationService() = default;

  virtual Permission permission() const = 0;
  // Asks the player once; later requests answer the stored choice. Answered on a later frame.
  virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
  // Schedules `key` after `delaySeconds` (whole seconds, more than 0) from now; a pending notification
  // with the same key is replaced. Answered on a later frame: success, or failure with the service's
  // error message.
  virtual void schedule(int key, const std::string& title, const std::string& body, int64_t delaySeconds,
                        std::function<void(bool ok, const std::string& error)> done) = 0;
  virtual void removePending(int key) = 0;
  virtual void removeAllPending() = 0;
  virtual std::vector<LocalNotification> pending() const = 0;
  // Delivered while the game was away and not yet shown by it, oldest first.
  virtual std::vector<LocalNotification> delivered() const = 0;
  // The game has shown a delivered notification: it is not delivered again.
  virtual void acknowledge(int key) = 0;
  // The notification that opened the game this run, if any.
  virtual std::optional<LocalNotification> lastOpened() const = 0;
  // Frame work: answers due are delivered.
  virtual void update(double realSeconds) = 0;
};

class LocalNotificationService final : public NotificationService {
 public:
  // `dataDir` empty: kept in memory only. `clock` is asked for the time whenever it is needed (the
  // engine's wall clock, which tests set).
  LocalNotificationService(std::filesystem::path dataDir, std::function<const Clock&()> clock);
  ~LocalNotificationService() override;
  LocalNotificationService(const LocalNotificationService&) = delete;
  LocalNotificationService& operator=(const LocalNotificationService&) = delete;

  Permission permission() const override;
  void requestAuthorization(std::function<void(bool granted)> done) override;
  void schedule(int key, const std::string& title, const std::string& body, int64_t delaySeconds,
                std::function<void(bool ok, const std::string& error)> done) override;
  void removePending(int key) override;
  void removeAllPending() override;
  std::vector<LocalNotification> pending() const override;
  std::vector<LocalNotification> delivered() const override;
  void acknowledge(int key) override;
  std::optional<LocalNotification> lastOpened() const override;
  void update(double realSeconds) override;

  // --- the device's side, for tests and the debug panel
  bool playerAllows = true;        // what the player answers when asked for permission
  bool permissionAnswers = true;   // false: the permission question is never answered
  double answerDelay = 0.1;       // real seconds before each answer
  void failNextSchedule(std::string error) { failNext_ = std::move(error); }
  // Forgets the stored permission, as a reinstall would.
  void resetPermission();

 private:
  void open() const;
  void deliverDue() const;
  bool exec(const char* sql) const;
  int64_t now() const;

  std::filesystem::path dataDir_;
  std::function<const Clock&()> clock_;
  mutable sqlite3* db_ = nullptr;
  mutable bool opened_ = false;
  mutable std::optional<LocalNotification> opened_with_;
  std::optional<std::string> failNext_;
  ServiceAnswers answers_;
};

}  // namespace dl
