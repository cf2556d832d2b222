/*
 * Runs HTTP requests on one worker thread and hands the answers back on the thread that calls
 * poll(). send() queues a job, work() takes jobs one at a time in the order they were sent,
 * perform() makes the transfer through libcurl, and the result waits in finished_ for the next
 * poll(). mutex_ guards both queues and running_, and is not held during a transfer or a callback.
 * Destruction sets stop_, which aborts a running transfer and ends the worker.
 */
#include "engine/services/HttpClient.h"

#include <cctype>
#include <chrono>

#include "engine/services/CurlLibrary.h"

namespace dl {

namespace {

// libcurl may call this several times for one body, so each piece is appended. Returning a count
// other than size * n would make it abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// The split is at the first colon, so "Expires: 10:30" gives the name "expires" and the value
// "10:30". Lines without a colon, such as the status line, are skipped.
size_t header(char* data, size_t size, size_t n, void* out) {
  std::string line(data, size * n);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto trim = [](std::string& s) {
      while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
      size_t i = 0;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      s.erase(0, i);
    };
    trim(value);
    static_cast<HttpResponse*>(out)->headers.emplace_back(std::move(name), std::move(value));
  }
  return size * n;
}

// Lets a shutting-down client abort a transfer that is waiting on a slow server.
int progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}
}  // namespace

HttpClient::HttpClient() {
  worker_ = std::thread([this] { work(); });
}

HttpClient::~HttpClient() {
  {
    // stop_ changes under the lock so that the worker cannot miss the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

uint64_t HttpClient::send(HttpRequest request, Callback done) {
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = ++nextId_;
    queue_.push_back(Job{id, std::move(request), std::move(done)});
  }
  wake_.notify_one();
  return id;
}

void HttpClient::deliverLater(Callback done, HttpResponse response) {
  std::lock_guard lock(mutex_);
  finished_.push_back(Done{std::move(done), std::move(response)});
}

int HttpClient::poll() {
  std::vector<Done> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapping the list out lets callbacks run without the lock, so one may call send() or
    // deliverLater(); an answer added meanwhile waits for the next poll().
    ready.swap(finished_);
  }
  for (auto& d : ready)
    if (d.done) d.done(d.response);
  return static_cast<int>(ready.size());
}

size_t HttpClient::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_ + finished_.size();
}

void HttpClient::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the same lock as the pop, so pending() never misses a job on its way from
      // the queue to the transfer.
      ++running_;
    }
    HttpResponse res = perform(job.request, stop_);
    std::lock_guard lock(mutex_);
    --running_;
    if (stop_) return;
    finished_.push_back(Done{std::move(job.done), std::move(res)});
  }
}

HttpResponse HttpClient::perform(const HttpRequest& r, const std::atomic<bool>& stop) {
  HttpResponse res;
  auto start = std::chrono::steady_clock::now();
  const char* why = nullptr;
  const CurlLibrary* curl = curlLibrary(&why);
  if (!curl) {
    res.error = why;
    return res;
  }
  CURL* c = curl->easy_init();
  if (!c) {
    res.error = "the HTTP client could not start";
    return res;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (auto& [k, v] : r.headers) headers = curl->slist_append(headers, (k + ": " + v).c_str());
  curl->easy_setopt(c, CURLOPT_URL, r.url.c_str());
  // Only web addresses: a setting must not make the client read files or speak other protocols.
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, &res.body);
  curl->easy_setopt(c, CURLOPT_HEADERFUNCTION, header);
  curl->easy_setopt(c, CURLOPT_HEADERDATA, &res);
  // libcurl leaves the progress callback uncalled unless this is 0, and stop_ could then not end a
  // transfer early.
  curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  curl->easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
  if (headers) curl->easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  if (r.method == "POST") {
    curl->easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only a pointer to these bytes; r outlives easy_perform, so they stay valid.
    curl->easy_setopt(c, CURLOPT_POSTFIELDS, r.body.c_str());
    curl->easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
  }
  CURLcode code = curl->easy_perform(c);
  // An HTTP error status still lands here: a 404 gives transportOk true and status 404, and ok()
  // is false.
  if (code == CURLE_OK) {
    res.transportOk = true;
    curl->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &res.status);
  } else {
    res.error = errbuf[0] ? errbuf : curl->easy_strerror(code);
    res.body.clear();
    res.headers.clear();
  }
  if (headers) curl->slist_free_all(headers);
  curl->easy_cleanup(c);
  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return res;
}

}  // namespace dl
