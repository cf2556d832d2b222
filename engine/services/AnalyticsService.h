#pragma once
// The analytics client: design, progression, resource, business and ad events are queued in SQLite
// in the data folder (analytics.db) and uploaded in batches as JSON to the collector address of the
// settings. Without an address they stay in the queue, whose oldest events go once it passes its size
// cap. Main thread only; uploads go through the HTTP client's worker.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceSettings.h"

struct sqlite3;

namespace dl {

class HttpClient;

class AnalyticsService {
 public:
  enum class Progression : int { Start = 1, Complete = 2, Fail = 3 };
  static constexpr int kFlowSink = 2;
  static constexpr int kAdRewardReceived = 4;
  static constexpr int kAdRewardedVideo = 2;

  AnalyticsService(HttpClient& http, AnalyticsSettings settings, std::filesystem::path dataDir);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Opens the queue; events sent before are kept in memory and written now.
  void initialize();
  bool initialized() const { return db_ != nullptr; }

  void designEvent(const std::string& id);
  void designEvent(const std::string& id, double value);
  void progressionEvent(Progression status, const std::string& part1, const std::string& part2,
                        std::optional<int> score = std::nullopt);
  void resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                     const std::string& itemId);
  void businessEvent(const std::string& currency, int amount, const std::string& itemType,
                     const std::string& itemId, const std::string& cartType);
  void adEvent(int action, int adType, const std::string& network, const std::string& placement);

  // Uploads a batch when one is due (enough events, or the interval has passed).
  void update(double realSeconds);

  // Events sent during this run by kind ("design", "progression", ...), and by design identifier.
  const std::map<std::string, int>& sentByKind() const { return sentByKind_; }
  const std::map<std::string, int>& sentByDesignId() const { return sentByDesign_; }
  int queued() const;
  int uploaded() const { return uploaded_; }
  int dropped() const { return dropped_; }
  bool uploading() const { return uploading_; }
  void setCollectorUrl(std::string url) { settings_.collectorUrl = std::move(url); }

 private:
  void record(const std::string& kind, nlohmann::json event);
  void write(const std::string& kind, const std::string& body);
  void rotate();
  void startUpload();

  HttpClient& http_;
  AnalyticsSettings settings_;
  std::filesystem::path dataDir_;
  sqlite3* db_ = nullptr;
  std::vector<std::pair<std::string, std::string>> early_;  // before initialize()
  std::map<std::string, int> sentByKind_;
  std::map<std::string, int> sentByDesign_;
  int uploaded_ = 0;
  int dropped_ = 0;
  int writesSinceRotate_ = 0;
  bool uploading_ = false;
  double sinceUpload_ = 0;
  double backoff_ = 0;
  int64_t seq_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace dl
