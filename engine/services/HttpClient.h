#pragma once
// A small asynchronous HTTP client on libcurl. Requests run on one worker thread; their answers wait
// in a queue until the main thread calls poll(), which the services module does at the start of every
// frame, so a callback never runs inside send() and always on a later frame than the request.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dl {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::string body;            // POST body
  std::vector<std::pair<std::string, std::string>> headers;
  double timeoutSeconds = 3;   // whole transfer, connection included
};

struct HttpResponse {
  bool transportOk = false;  // an answer came back (any status)
  long status = 0;           // HTTP status, 0 without an answer
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // answer headers, names lower-cased
  std::string error;         // why there is no answer (time-out, refused, bad URL...)
  double seconds = 0;        // time the request took
  bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient();  // aborts the running request and drops undelivered answers
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request; `done` runs on the thread that calls poll(), never inside send().
  uint64_t send(HttpRequest request, Callback done);
  // Delivers `response` through the same queue as real answers (a request that could not be made).
  void deliverLater(Callback done, HttpResponse response);
  // Delivers the answers that have arrived. Returns how many callbacks ran.
  int poll();
  // Requests queued or running plus answers not yet delivered.
  size_t pending() const;

 private:
  struct Job {
    uint64_t id;
    HttpRequest request;
    Callback done;
  };
  struct Done {
    Callback done;
    HttpResponse response;
  };
  void work();
  static HttpResponse perform(const HttpRequest& r, const std::atomic<bool>& stop);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Done> finished_;
  size_t running_ = 0;
  uint64_t nextId_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace dl
