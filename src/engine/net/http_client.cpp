/*
 * Sends HTTP requests on a background thread and hands the answers back on the thread that calls
 * Pump. Send makes a Call, which builds a Transfer and queues it with the NetworkThread. That
 * thread drives libcurl, whose callbacks store headers and body in the Transfer under its mutex.
 * Pump has each Call take what has come, feed onData or gather the body, and at the end run
 * onDone. Nothing reaches a caller without Pump. Transfers are shared between both threads, while
 * Call and the list of calls carry no lock and belong to the pumping thread.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/faults.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {
namespace {

constexpr long kMaxRedirects = 8;
// The longest sleep of the network thread when neither a socket nor Wake rouses it.
constexpr int kPollMilliseconds = 1000;

// One exchange as the network thread sees it. It holds none of the caller's functions, so either thread may free it.
class Transfer {
 public:
  // What has come since the main thread last looked.
  struct News {
    HttpResponse head;
    std::string data;
    bool finished = false;
  };

  explicit Transfer(const HttpRequest& request) {
    Set(CURLOPT_URL, request.url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    // A post carries the login token in its headers, which would follow a redirect to any host and over any scheme.
    Set(CURLOPT_FOLLOWLOCATION, request.method == HttpMethod::Post ? 0L : 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which does not go together with several
    // threads.
    Set(CURLOPT_NOSIGNAL, 1L);
    // Rounded up, because libcurl takes 0 for no limit: 0.0004 seconds becomes 1 millisecond, not
    // 0.
    Set(CURLOPT_TIMEOUT_MS, static_cast<long>(Numbers::CeilToInt(request.timeoutSeconds * 1000)));
    Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Numbers::CeilToInt(request.connectTimeoutSeconds * 1000)));
    Set(CURLOPT_HEADERFUNCTION, &Receive<&Transfer::OnHeaderLine>);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &Receive<&Transfer::OnData>);
    Set(CURLOPT_WRITEDATA, this);
    if (!request.onData) {
      // Refused at once when the length is given, and counted when it is not.
      _mostBytes = Http::kMostKeptBytes;
      Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_mostBytes));
    }
    if (request.method == HttpMethod::Head) Set(CURLOPT_NOBODY, 1L);
    if (request.method == HttpMethod::Post) {
      // The size has to be set before the body, since libcurl copies that many bytes. Without it
      // the copy would end at the first zero byte.
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      Set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    if (request.freshConnection) Set(CURLOPT_FRESH_CONNECT, 1L);
    if (request.rangeStart) Set(CURLOPT_RANGE, fmt::format("{}-", *request.rangeStart).c_str());
    SetHeaders(request.headers);
  }

  ~Transfer() {
    // The handle goes first, because libcurl uses the header list in place and does not copy it.
    curl_easy_cleanup(_handle);
    curl_slist_free_all(_headers);
  }

  CURL* Handle() const { return _handle; }

  // Copies the head, which later calls need again, but moves the data out, so that each piece of
  // the body is handed over once.
  News TakeNews() {
    const std::lock_guard lock(_mutex);
    return {_news.head, std::exchange(_news.data, {}), _news.finished};
  }

  // Runs on the network thread when libcurl is done. An HTTP error status such as 404 arrives here
  // as CURLE_OK and is no failure of the connection.
  void Finish(CURLcode result) {
    const std::lock_guard lock(_mutex);
    _news.finished = true;
    if (result == CURLE_OK) return;
    _news.head.failure = result == CURLE_OPERATION_TIMEDOUT ? HttpFailure::TimedOut : HttpFailure::Connection;
    _news.head.error = curl_easy_strerror(result);
    // A length known beforehand gives libcurl's own code, while one found by counting shows as a
    // refused write, so both are checked to give the same message.
    if (result == CURLE_FILESIZE_EXCEEDED || _tooLong) {
      _news.head.error = fmt::format("the answer is longer than {} bytes", _mostBytes);
      _news.data.clear();
    }
  }

  // Atomic because the main thread sets it and the network thread reads it, both without the
  // mutex.
  std::atomic<bool> aborted = false;

 private:
  // A handler that returns false ends the transfer.
  template <bool (Transfer::*Handler)(std::string_view)>
  static size_t Receive(char* bytes, size_t, size_t count, void* self) {
    // Libcurl passes the object through the pointer set as header or write data. The lock is taken
    // here, so the handlers must not take it again. Returning less than count makes libcurl break
    // off the transfer.
    auto& transfer = *static_cast<Transfer*>(self);
    const std::lock_guard lock(transfer._mutex);
    return (transfer.*Handler)({bytes, count}) ? count : 0;
  }

  void Set(CURLoption option, auto value) { curl_easy_setopt(_handle, option, value); }

  void SetHeaders(const HttpHeaders& headers) {
    // Otherwise a large body waits for the server's leave to be sent.
    _headers = curl_slist_append(_headers, "Expect:");
    for (const auto& [name, value] : headers) {
      // Libcurl sends a header without a value when it is written as "Name;", whereas "Name:"
      // would remove it.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      // A line break would let a value pass for a header of its own.
      std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
      _headers = curl_slist_append(_headers, line.c_str());
    }
    Set(CURLOPT_HTTPHEADER, _headers);
  }

  bool OnHeaderLine(std::string_view line) {
    HttpResponse& head = _news.head;
    // In "HTTP/1.1 404 Not Found" the three characters after the first space give 404. A status
    // that is no number becomes 0.
    if (line.starts_with("HTTP/")) {
      // Each redirect begins a new answer.
      head = {.status = Numbers::TryParseInt(line.substr(line.find(' ') + 1, 3)).value_or(0)};
      // Bytes of an earlier answer do not count towards the limit of this one.
      _bodyBytes = 0;
      if (head.IsHttpError()) head.error = Strings::Trim(line);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      head.headers.emplace_back(line.substr(0, colon), Strings::Trim(line.substr(colon + 1)));
    }
    return true;
  }

  bool OnData(std::string_view bytes) {
    _bodyBytes += std::ssize(bytes);
    // Checked before the piece is kept, so the stored data stays within the limit.
    _tooLong = _mostBytes > 0 && _bodyBytes > _mostBytes;
    if (!_tooLong) _news.data += bytes;
    return !_tooLong;
  }

  CURL* _handle = curl_easy_init();
  curl_slist* _headers = nullptr;
  std::mutex _mutex;
  News _news;
  // Zero for a body that is handed over.
  int64_t _mostBytes = 0;
  int64_t _bodyBytes = 0;
  bool _tooLong = false;
};

// Drives every transfer from one thread.
class NetworkThread {
 public:
  // The order matters: Wake cuts the poll short, and after the join nobody else touches _running,
  // so it needs no lock. Libcurl wants the handles removed before the multi handle is freed.
  ~NetworkThread() {
    _thread.request_stop();
    Wake();
    _thread.join();
    for (const auto& transfer : _running) curl_multi_remove_handle(_multi, transfer->Handle());
    curl_multi_cleanup(_multi);
  }

  void Start(std::shared_ptr<Transfer> transfer) {
    const std::lock_guard lock(_mutex);
    _waiting.push_back(std::move(transfer));
    Wake();
  }

  // The one libcurl multi call that may come from another thread. If no poll is running, the next
  // one returns at once, so a wake is not lost.
  void Wake() { curl_multi_wakeup(_multi); }

  int InFlight() {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_waiting.size() + _running.size());
  }

  // False when the time runs out first. Idle means that the network is done; the answers may still
  // await Pump.
  bool WaitUntilIdle(double maxSeconds) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                             [this] { return _waiting.empty() && _running.empty(); });
  }

 private:
  // One round takes in new transfers, moves the running ones forward, retires the ended ones, and
  // sleeps until a socket, a wake or the time limit.
  void Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      Admit();
      int count = 0;
      curl_multi_perform(_multi, &count);
      Retire();
      curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
  }

  void Admit() {
    const std::lock_guard lock(_mutex);
    // Adding handles is left to this thread, because a multi handle must not be used by two
    // threads at once.
    for (auto& transfer : std::exchange(_waiting, {})) {
      curl_multi_add_handle(_multi, transfer->Handle());
      _running.push_back(std::move(transfer));
    }
  }

  void Retire() {
    const std::lock_guard lock(_mutex);
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
      // The result is read before the handle is removed, since removing it makes the message
      // invalid.
      const auto done = std::ranges::find(_running, message->easy_handle, &Transfer::Handle);
      (*done)->Finish(message->data.result);
      curl_multi_remove_handle(_multi, (*done)->Handle());
      _running.erase(done);
    }
    // Aborted transfers leave without Finish, because Deliver goes by the flag itself.
    std::erase_if(_running, [this](const auto& transfer) {
      if (!transfer->aborted) return false;
      curl_multi_remove_handle(_multi, transfer->Handle());
      return true;
    });
    _changed.notify_all();
  }

  CURLM* _multi = curl_multi_init();
  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::shared_ptr<Transfer>> _waiting;
  std::vector<std::shared_ptr<Transfer>> _running;
  // Declared last, so that what the thread uses exists before it starts.
  std::jthread _thread{[this](const std::stop_token& stop) { Run(stop); }};
};

std::unique_ptr<NetworkThread> network;
std::string defaultUserAgent;

// One exchange as the main thread sees it.
class Call final : public HttpCall {
 public:
  // The Transfer copies what it needs while the request is still whole. Only then are the
  // functions moved out, in the order in which the members are declared. The network must already
  // exist.
  Call(HttpRequest request, std::function<void(const HttpResponse&)> onDone)
      : _transfer(std::make_shared<Transfer>(request)),
        _url(request.url),
        _onData(std::move(request.onData)),
        _onDone(std::move(onDone)) {
    // Kept only where a driver may have it sent twice.
    if (Faults::Armed() && !_onData) _again = std::move(request);
    network->Start(_transfer);
  }

  bool IsDone() const override { return _transfer == nullptr; }
  const HttpResponse& Response() const override { return _response; }
  int64_t ReceivedBytes() const override { return _receivedBytes; }

  // Stays 0 while no length is known. With a Content-Length of 2000 and 500 bytes received it is
  // 0.25.
  float Progress() const override {
    if (IsDone()) return 1;
    const double length = Numbers::TryParseDouble(_response.Header("Content-Length").value_or("")).value_or(0);
    return length > 0 ? static_cast<float>(std::min(static_cast<double>(_receivedBytes) / length, 1.0)) : 0;
  }

  void Abort() override {
    if (IsDone()) return;
    // Only marks the transfer. The caller hears of it through onDone at the next Deliver, and the
    // wake lets the network thread drop it soon.
    _transfer->aborted = true;
    if (network) network->Wake();
  }

  void Deliver() {
    if (IsDone()) return;
    // A copy of its own, because a caller's function run by Take may drop this call's.
    const std::shared_ptr<Transfer> transfer = _transfer;
    bool finished = false;
    if (!transfer->aborted) finished = Take(transfer->TakeNews());
    // Asked a second time, since Take may run a caller's function that aborts the request.
    if (transfer->aborted) {
      _response.failure = HttpFailure::Aborted;
      _response.error = "Request aborted";
    } else if (!finished) {
      return;
    } else if (!_onData && MeetFaults()) {
      return;
    }
    // Moved out and dropped before it runs, so that the call already counts as done inside the
    // callback. It is empty if the client was reset meanwhile.
    const auto onDone = std::move(_onDone);
    Drop();
    if (onDone) EngineErrors::Contain("the answer to a request", [&] { onDone(_response); });
  }

  // Lets go of the caller's functions, which may well hold this call.
  void Drop() {
    _transfer = nullptr;
    _onData = nullptr;
    _onDone = nullptr;
  }

 private:
  bool Take(Transfer::News news) {
    // The head that comes from the transfer has no body, so the one gathered so far is carried
    // over before the head replaces the response.
    news.head.body = std::move(_response.body);
    _response = std::move(news.head);
    _receivedBytes += std::ssize(news.data);
    if (!_onData) {
      _response.body += news.data;
    } else if (!news.data.empty()) {
      // A body with a piece missing must not end as a success.
      if (!EngineErrors::Contain("the data of a request", [&] { _onData(_response, news.data); })) Abort();
    }
    return news.finished;
  }

  // What a fault that a driver has switched on makes of an answer that came whole. The server has acted all the same.
  // True where the request has gone out once more, and its second answer is awaited in place of this one.
  bool MeetFaults() {
    // A request that really failed is left as it is.
    if (_response.IsNetworkError()) return false;
    Faults::Reach(Faults::Step::Answered, _url);
    switch (Faults::ReplyTo(_url)) {
      case Faults::Reply::Whole: return false;
      case Faults::Reply::Lost:
        _response = {.failure = HttpFailure::Connection, .error = curl_easy_strerror(CURLE_RECV_ERROR)};
        return false;
      case Faults::Reply::Cut:
        _response.failure = HttpFailure::Connection;
        _response.error = curl_easy_strerror(CURLE_PARTIAL_FILE);
        // A body of 10 bytes is cut to its first 5.
        _response.body.resize(_response.body.size() / 2);
        return false;
      case Faults::Reply::Doubled:
        // The copy is used up by the second sending, so a request is doubled at most once.
        if (!_again) return false;
        _transfer = std::make_shared<Transfer>(*_again);
        _again.reset();
        _response = {};
        network->Start(_transfer);
        return true;
    }
    return false;
  }

  std::shared_ptr<Transfer> _transfer;
  std::string _url;
  decltype(HttpRequest::onData) _onData;
  std::function<void(const HttpResponse&)> _onDone;
  HttpResponse _response;
  int64_t _receivedBytes = 0;
  // The request as it went, while it may yet be sent again.
  std::optional<HttpRequest> _again;
};

std::vector<std::shared_ptr<Call>> calls;

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  std::vector<std::string> values = Headers(name);
  return values.empty() ? std::nullopt : std::optional(std::move(values.front()));
}

// Names match whatever their case, and repeated headers such as Set-Cookie keep the order in which
// they came.
std::vector<std::string> HttpResponse::Headers(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (Strings::EqualsIgnoreCase(key, name)) values.push_back(value);
  }
  return values;
}

std::shared_ptr<HttpCall> Http::Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
  // A User-Agent given by the caller, in whatever case, wins over the default.
  const auto isAgent = [](const auto& header) { return Strings::EqualsIgnoreCase(header.first, "User-Agent"); };
  if (!defaultUserAgent.empty() && std::ranges::none_of(request.headers, isAgent))
    request.headers.emplace_back("User-Agent", defaultUserAgent);
  if (!network) {
    // A static runs once, so a network made anew after Reset does not initialise libcurl again or
    // register a second exit handler.
    [[maybe_unused]] static const CURLcode kStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
    // The thread must stop before the TLS library's own clean-up, which has just been registered.
    [[maybe_unused]] static const int kStopAtExit = std::atexit(Reset);
    network = std::make_unique<NetworkThread>();
  }
  // The list shares ownership, so a request goes on even if the caller lets go of the returned
  // call.
  return calls.emplace_back(std::make_shared<Call>(std::move(request), std::move(onDone)));
}

void Http::Pump() {
  // Walks a copy, because a callback may send another request and so grow the list. Ended calls
  // are removed afterwards.
  for (const auto& call : std::vector(calls)) call->Deliver();
  std::erase_if(calls, [](const auto& call) { return call->IsDone(); });
}

int Http::InFlight() { return network ? network->InFlight() : 0; }

// Also counts answers that the network has finished but Pump has not yet handed over, which
// InFlight leaves out.
int Http::Undelivered() {
  return static_cast<int>(std::ranges::count_if(calls, [](const auto& call) { return !call->IsDone(); }));
}

bool Http::WaitUntilIdle(double maxSeconds) { return !network || network->WaitUntilIdle(maxSeconds); }

void Http::Reset() {
  // The thread is stopped first, then the calls are dropped without running onDone. The list is
  // emptied before that, so functions being destroyed do not meet it half cleared.
  network.reset();
  for (const auto& call : std::exchange(calls, {})) call->Drop();
}

void Http::SetUserAgent(std::string userAgent) { defaultUserAgent = std::move(userAgent); }

std::string Http::Unescape(std::string_view text) {
  // Libcurl takes a length of 0 as a request to measure the text itself, which a view need not
  // allow, as it may lack a closing zero.
  if (text.empty()) return {};
  int length = 0;
  const std::unique_ptr<char, decltype(&curl_free)> plain(
      curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), curl_free);
  // Built with the length, so that a decoded %00 does not end the text early. "a%20b" gives "a b".
  return {plain.get(), static_cast<size_t>(length)};
}

// The reverse of Unescape: "a b" gives "a%20b". The escaped text holds no zero byte, so it needs
// no length.
std::string Http::Escape(std::string_view text) {
  if (text.empty()) return {};
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
  return escaped.get();
}

}  // namespace velmora
