/*
 * Checks the HTTP client against servers that run on threads inside the test process. Calls are
 * started with Http::Send and completed by stepping frames; the tests then look at the status, the
 * body, the kind of failure and, where it matters, how many requests the server acted on. One
 * server is built with httplib and offers echoing, counting, silent and overlong routes. The other
 * is written on bare sockets, since it has to hang up without an answer.
 */
#include "engine/net/http_client.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "engine/core/faults.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class HttpClient : public EngineTest {
 protected:
  HttpClient() {
    _server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      // httplib adds a header here rather than replacing the earlier one, so the answer repeats
      // X-Seen once for each X-Sent value.
      response.set_header("X-Seen", request.get_header_value("X-Sent", 0));
      response.set_header("X-Seen", request.get_header_value("X-Sent", 1));
      response.set_content(request.body, "application/octet-stream");
    });
    _server.Post("/count", [this](const auto&, httplib::Response& response) {
      // Four digits, so that half an answer can be told from a whole one. The count is atomic
      // because httplib runs its handlers on its own threads.
      response.set_content(fmt::format("{:04}", ++_counted), "text/plain");
    });
    _server.Get("/digits",
                [](const auto&, httplib::Response& response) { response.set_content("0123456789", "text/plain"); });
    // Holds its thread until the destructor sets the promise, so the client sees a connection that
    // is open and says nothing.
    _server.Get("/silent", [ended = _ended.get_future().share()](const auto&, auto&) { ended.wait(); });
    // One byte more than a kept body may have, with its length given or not.
    _server.Get("/overlong", [](const httplib::Request& request, httplib::Response& response) {
      // Hands out pieces of at most 1 MiB. At the end it calls done and still returns true,
      // because false would tell httplib to break off the transfer.
      const auto provide = [](size_t offset, httplib::DataSink& sink) {
        static const std::string kPiece(size_t{1} << 20, 'x');
        const size_t left = Http::kMostKeptBytes + 1 - offset;
        if (left == 0) return sink.done(), true;
        return sink.write(kPiece.data(), std::min(left, kPiece.size()));
      };
      if (request.has_param("chunked")) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [=](size_t offset, auto& sink) { return provide(offset, sink); });
      } else {
        response.set_content_provider(Http::kMostKeptBytes + 1, "application/octet-stream",
                                      [=](size_t offset, size_t, auto& sink) { return provide(offset, sink); });
      }
    });
    // Binding comes before the thread starts, so the port is known to Url; the loop below then
    // waits until the server is accepting.
    _port = _server.bind_to_any_port("127.0.0.1");
    _listening = std::jthread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }

  ~HttpClient() override {
    // The client's calls go first. The promise then frees the handlers of /silent, without which
    // the server's threads could not finish and the join of _listening would hang.
    Http::Reset();
    _ended.set_value();
    _server.stop();
  }

  int Counted() const { return _counted; }

  std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", _port, path); }

  // For answers that may take more than one frame, such as a long body or a request that is sent
  // twice.
  static HttpResponse FetchWhole(HttpRequest request) {
    const auto call = Http::Send(std::move(request));
    while (!call->IsDone()) Step();
    return call->Response();
  }

  static HttpResponse Fetch(HttpRequest request) {
    const auto call = Http::Send(std::move(request));
    // Stricter than FetchWhole: the call must still be open when Send returns and be finished
    // after exactly one Step.
    EXPECT_FALSE(call->IsDone());
    Step();
    EXPECT_TRUE(call->IsDone());
    return call->Response();
  }

 private:
  std::promise<void> _ended;
  httplib::Server _server;
  int _port = 0;
  std::atomic<int> _counted = 0;
  // Declared last, so it is destroyed and joined first, while _server and _ended still exist.
  std::jthread _listening;
};

TEST_F(HttpClient, CarriesAnyBytesAndRepeatedHeaders) {
  // The length is given because the zero in the middle would otherwise end the string.
  const std::string bytes("a\0b", 3);
  const HttpResponse response = Fetch({.method = HttpMethod::Post,
                                       .url = Url("/echo"),
                                       .headers = {{"X-Sent", "1"}, {"X-Sent", "2\r\nX: y"}},
                                       .body = bytes});
  EXPECT_EQ(response.body, bytes);
  // The line break inside the second value is dropped, so the value cannot begin a header of its
  // own. The lookup ignores case.
  EXPECT_THAT(response.Headers("x-seen"), testing::ElementsAre("1", "2X: y"));
}

TEST_F(HttpClient, AsksForALengthAndStreamsTheRest) {
  EXPECT_EQ(Fetch({.method = HttpMethod::Head, .url = Url("/digits")}).Header("content-length"), "10");

  std::string streamed;
  const HttpResponse rest =
      Fetch({.url = Url("/digits"), .rangeStart = 6, .onData = [&](const auto&, std::string_view piece) {
               streamed += piece;
             }});
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(streamed, "6789");
  EXPECT_EQ(rest.body, "");
}

TEST_F(HttpClient, TellsFailuresApart) {
  EXPECT_TRUE(Fetch({.url = Url("/nothing")}).IsHttpError());
  EXPECT_EQ(Fetch({.url = Url("/silent"), .timeoutSeconds = 0.05}).failure, HttpFailure::TimedOut);
  // A scheme other than HTTP counts as a failed connection, not as a failure of its own kind.
  EXPECT_EQ(Fetch({.url = "file:///etc/passwd"}).failure, HttpFailure::Connection);

  std::vector<HttpFailure> answers;
  // Aborted at once, the call still owes its callback: exactly one, with Aborted, however many
  // frames follow.
  Http::Send({.url = Url("/silent")}, [&](const HttpResponse& response) {
    answers.push_back(response.failure);
  })->Abort();
  Step(3);
  EXPECT_EQ(answers, std::vector{HttpFailure::Aborted});
  EXPECT_EQ(Http::InFlight(), 0);
}

// Or a server could make the game hold any amount of memory.
TEST_F(HttpClient, FailsAKeptBodyThatIsTooLongButStreamsOneWhole) {
  // The first path announces its length; the chunked one does not, so its excess shows only as the
  // bytes arrive. Either way nothing of the partial body is handed over.
  for (const std::string_view path : {"/overlong", "/overlong?chunked"}) {
    const HttpResponse kept = FetchWhole({.url = Url(path)});
    EXPECT_EQ(kept.failure, HttpFailure::Connection) << path;
    EXPECT_THAT(kept.error, testing::HasSubstr("longer than")) << path;
    EXPECT_EQ(kept.body, "") << path;
  }

  int64_t streamed = 0;
  const HttpResponse whole =
      FetchWhole({.url = Url("/overlong?chunked"),
                  .onData = [&](const auto&, std::string_view piece) { streamed += std::ssize(piece); }});
  EXPECT_TRUE(whole.Succeeded());
  EXPECT_EQ(streamed, Http::kMostKeptBytes + 1);
}

// The server acts on every request, twice where it is sent twice; the answer comes to the game as the fault leaves
// it, and the driver hears of each first.
TEST_F(HttpClient, GivesAnAnswerAsTheFaultSwitchedOnForItsRouteLeavesIt) {
  // The counter runs on through the rows. The second answer is "0002", and Cut leaves "00".
  // Doubled on /count uses up 6 and 7 and gives the later answer, "0007". A fault for /other
  // leaves /count alone, and an empty route stands for every route.
  const struct {
    Faults::Reply fault;
    std::string route;
    HttpFailure failure;
    std::string body;
    int sent = 1;
  } cases[] = {
      {Faults::Reply::Lost, "/count", HttpFailure::Connection, ""},
      {Faults::Reply::Cut, "/count", HttpFailure::Connection, "00"},
      {Faults::Reply::Cut, "", HttpFailure::Connection, "00"},
      {Faults::Reply::Lost, "/other", HttpFailure::None, "0004"},
      {Faults::Reply::Whole, "", HttpFailure::None, "0005"},
      {Faults::Reply::Doubled, "/count", HttpFailure::None, "0007", 2},
      {Faults::Reply::Doubled, "/other", HttpFailure::None, "0008"},
  };
  std::vector<std::string> answered;
  Faults::OnStep([&](Faults::Step step, std::string_view what) {
    if (step == Faults::Step::Answered) answered.emplace_back(what);
  });
  // The hook holds this test's answers, so it goes with the test rather than reach into the next one.
  const struct HookGoes {
    ~HookGoes() { Faults::OnStep(nullptr); }
  } hookGoes;
  size_t answers = 0;
  for (const auto& [fault, route, failure, body, sent] : cases) {
    Faults::SetReply(fault, route);
    const int before = Counted();
    const HttpResponse response = FetchWhole({.method = HttpMethod::Post, .url = Url("/count")});
    EXPECT_EQ(Counted(), before + sent) << route;
    EXPECT_EQ(response.failure, failure) << route;
    EXPECT_EQ(response.body, body) << route;
    answers += sent;
  }
  Faults::Clear();
  // Seven rows with one of them sent twice make eight answers, so the hook also hears of those
  // that the fault then loses or cuts.
  EXPECT_EQ(answered, std::vector<std::string>(answers, Url("/count")));
}

// Answers a GET and keeps its connection open, then hangs up on every POST without a word, as a server does that acted
// on the request and then lost its connection.
class HangingUpServer {
 public:
  HangingUpServer() {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_socket, 8);
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _accepting = std::jthread([this] {
      for (int connection; (connection = accept(_socket, nullptr, nullptr)) >= 0;) {
        // Guards the lists that the accepting thread fills.
        const std::lock_guard lock(_mutex);
        _connections.push_back(connection);
        _serving.emplace_back([this, connection] { Serve(connection); });
      }
    });
  }
  ~HangingUpServer() {
    // The order matters. Ending accept and joining its thread stops the lists from growing, so
    // they are read here without the lock. Shutting the connections down wakes the blocked reads,
    // and clear joins their threads. Closing comes last, so no descriptor can be reused while a
    // thread still reads from it.
    shutdown(_socket, SHUT_RDWR);
    _accepting.join();
    for (const int connection : _connections) shutdown(connection, SHUT_RDWR);
    _serving.clear();
    for (const int connection : _connections) close(connection);
    close(_socket);
  }

  std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", _port, path); }
  int Posts() const { return _posts; }

 private:
  void Serve(int connection) {
    std::string received;
    char buffer[4096];
    for (ssize_t count; (count = read(connection, buffer, sizeof buffer)) > 0;) {
      received.append(buffer, count);
      const size_t end = received.find("\r\n\r\n");
      // The head of a request may come in several reads, so nothing is decided before its blank
      // line is there.
      if (end == std::string::npos) continue;
      if (received.starts_with("POST")) {
        // Counted once the head is in, without waiting for the body; leaving the loop then ends
        // the connection unanswered.
        ++_posts;
        break;
      }
      // Bytes after the blank line stay, as they may be the start of the next request on this
      // connection.
      received.erase(0, end + 4);
      const std::string_view answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
      if (write(connection, answer.data(), answer.size()) < 0) break;
    }
    shutdown(connection, SHUT_RDWR);
  }

  int _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int _port = 0;
  std::atomic<int> _posts = 0;
  std::mutex _mutex;
  std::vector<int> _connections;
  std::vector<std::jthread> _serving;
  std::jthread _accepting;
};

TEST_F(HttpClient, SendsARequestOnAFreshConnectionOnlyOnceWhenTheServerHangsUp) {
  HangingUpServer server;
  // Leaves the client with an open connection that the POST could reuse.
  ASSERT_TRUE(FetchWhole({.url = server.Url("/kept")}).Succeeded());
  const HttpResponse cut =
      FetchWhole({.method = HttpMethod::Post, .url = server.Url("/claim"), .body = "x", .freshConnection = true});
  EXPECT_EQ(cut.failure, HttpFailure::Connection);
  EXPECT_EQ(server.Posts(), 1);
}

}  // namespace
}  // namespace velmora
