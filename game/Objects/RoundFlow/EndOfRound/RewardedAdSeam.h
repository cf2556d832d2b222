#pragma once
// The rewarded-ad service as the end screen sees it, until the mobile-services ads client is in: ask
// whether an ad is ready, load one, show one. Every answer comes later, on the main thread, through a
// completion callback, and may be a failure, as with a real ad network.
//
// The built-in client is a local stand-in: it answers after `answerDelay` seconds of real time with
// the outcomes set on it (tests and the debug build choose them). The ads subsystem installs the real
// client with setRewardedAdClient. Each engine has its own. (Kept in its own namespace: the ads
// subsystem brings its own types.)
#include <functional>
#include <string>

namespace dl {
class Engine;
}

namespace dl::roundflow {

// Ad results as the ads client reports them.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* adResultName(AdResult r);

class IRewardedAdClient {
 public:
  virtual ~IRewardedAdClient() = default;
  virtual bool isReady() const = 0;
  virtual void load(std::function<void(bool success, const std::string& error)> done) = 0;
  // Shows the ready ad; without one the answer is Failed.
  virtual void show(std::function<void(AdResult result)> done) = 0;
};

class LocalRewardedAdClient : public IRewardedAdClient {
 public:
  explicit LocalRewardedAdClient(Engine* engine = nullptr) : engine_(engine) {}  // answers on its frames
  float answerDelay = 0.5f;          // real seconds before each answer
  bool loadSucceeds = true;
  AdResult showResult = AdResult::Finished;

  bool isReady() const override { return ready_; }
  void load(std::function<void(bool, const std::string&)> done) override;
  void show(std::function<void(AdResult)> done) override;
  void reset();  // no ad ready, default outcomes

 private:
  void later(std::function<void()> answer);
  Engine* engine_;  // nullptr: the current engine
  bool ready_ = false;
};

// The engine's client in use (its local stand-in until another is installed; nullptr restores it).
IRewardedAdClient& rewardedAdClient(Engine& engine);
LocalRewardedAdClient& localRewardedAdClient(Engine& engine);
void setRewardedAdClient(Engine& engine, IRewardedAdClient* client);

}  // namespace dl::roundflow
