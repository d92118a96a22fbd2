/*
 * Runs an HTTP server on loopback that answers the game's messages, resource downloads and legal
 * pages. A message is matched to a route, opened, parsed and admitted; then a script or a handler
 * gives the reply, which is sealed and, last, distorted as the script says. One mutex covers the
 * handlers, the scripts and the records, so handlers run one at a time, while resource files are
 * read outside it. Hold() and Resume() stop and restart the listening around a fork.
 */
#include "server/local_server.h"

#include <google/protobuf/message.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "framework/settings/configuration_controller.h"
#include "network/core/api_config.h"
#include "network/core/delivery.h"
#include "server/accounts.h"
#include "server/routes/routes.h"

namespace velmora {
namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr char kBinary[] = "application/octet-stream";
constexpr int kNotFound = 404;

LocalServer::Options WithDefaults(LocalServer::Options options) {
  if (options.answerFolder.empty()) options.answerFolder = Files::ProgramFolder().parent_path() / "answers";
  if (options.resourceFolder.empty()) options.resourceFolder = Files::ContentFolder() / "server";
  if (options.secret.empty()) options.secret = ConfigurationController::Instance().APIServerSecret();
  return options;
}

// An empty folder gives an empty path, which the database takes as in memory. Only a folder
// created here is made private to its owner; one that was there keeps its permissions.
std::filesystem::path DatabaseFile(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  if (std::filesystem::create_directories(folder)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
  return folder / "server.db";
}

// Compares whole components: "a..b/c" passes, while "a/../b" is refused although it would end up
// inside. An absolute path is refused because joining it with / would replace the folder before
// it.
bool StaysInside(const std::filesystem::path& path) {
  return path.is_relative() && std::ranges::find(path, "..") == path.end() &&
         path.native().find('\0') == std::string::npos;
}

// Promises the whole body and hangs up after half of what was asked for.
void CutShort(httplib::Response& response) {
  // A body of 10 bytes is announced as 10, 5 are written, and returning false makes the library
  // drop the connection. An empty body becomes one space, because a length of zero would be a
  // complete answer; of that byte nothing is sent, as 1 / 2 is 0.
  std::string body = std::exchange(response.body, {});
  if (body.empty()) body = " ";
  response.headers.erase("Content-Type");
  response.set_content_provider(body.size(), kBinary, [body](size_t offset, size_t length, httplib::DataSink& sink) {
    if (offset < body.size()) sink.write(body.data() + offset, std::min(length, body.size() - offset) / 2);
    return false;
  });
}

// The order matters: the body is replaced before it is cut. Headers live in a multimap, so the old
// ones are erased first, and a name with an empty list is simply gone.
void Distort(const LocalServer::Script& script, httplib::Response& response) {
  if (script.rawBody) response.body = *script.rawBody;
  for (const auto& [name, values] : script.headers) {
    response.headers.erase(name);
    for (const std::string& value : values) response.headers.emplace(name, value);
  }
  if (script.cut) CutShort(response);
}

}  // namespace

// By the end of construction, requests may come on the library's threads. `_listener` is joinable
// from StartListening() to StopListening(), and Hold(), Resume() and the destructor tell a
// listening server from a held one by that.
class LocalServer::Implementation {
 public:
  explicit Implementation(Options options)
      : _options(std::move(options)), _database(DatabaseFile(_options.dataFolder)), _answers(_options.answerFolder) {
    server::AddAllRoutes(_router, _database);
    Listen();
  }

  ~Implementation() {
    {
      // The flag is set under the mutex so that a request about to sleep in Admit() cannot miss
      // it. Without the wake-up, StopListening() would have to wait out a scripted delay.
      const std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _stopped.notify_all();
    StopListening();
    if (_placeholder >= 0) close(_placeholder);
  }

 private:
  friend class LocalServer;

  void Listen() {
    // Every message comes as a POST, whatever its route's method; ServeMessage() compares that
    // method with the x-method header.
    _http.Post(".*", [this](const auto& request, auto& response) { ServeMessage(request, response); });
    _http.Get("/res/(.*)", [this](const auto& request, auto& response) { ServeResource(request, response); });
    _http.Get("/legal/(.*)", [this](const auto& request, auto& response) { ServePage(request, response); });
    _http.set_payload_max_length(Wire::kLargestUnpacked);
    _http.set_tcp_nodelay(true);
    // An idle connection would hold one of the threads, and hold up the server's end.
    _http.set_keep_alive_max_count(1);
    // The default lets two servers share a port.
    _http.set_socket_options([](socket_t socket) {
      const int on = 1;
      setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    _port = _options.port;
    const bool bound =
        _port == 0 ? (_port = _http.bind_to_any_port(kLoopback)) > 0 : _http.bind_to_port(kLoopback, _port);
    if (!bound) throw std::runtime_error(fmt::format("cannot listen on port {}", _options.port));
    _url = fmt::format("http://{}:{}", kLoopback, _port);
    StartListening();
  }

  void StartListening() {
    _listener = std::thread([this] { _http.listen_after_bind(); });
    // Until it runs, it would miss a request to stop.
    while (!_http.is_running()) std::this_thread::yield();
  }

  void StopListening() {
    if (!_listener.joinable()) return;
    _http.stop();
    _listener.join();
  }

  void Hold() {
    if (!_listener.joinable()) return;
    // A socket bound to the port but not listening keeps every other program from taking it meanwhile, and still
    // lets a socket that allows reuse of the address listen there.
    const int placeholder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(_port)), .sin_addr = {}};
    inet_pton(AF_INET, kLoopback, &address.sin_addr);
    // Linux refuses to bind to a port that another socket is listening on, even with SO_REUSEADDR,
    // so the listening ends first.
    StopListening();
    if (placeholder < 0 || setsockopt(placeholder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(placeholder, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      if (placeholder >= 0) close(placeholder);
      throw std::runtime_error(fmt::format("cannot keep port {}: {}", _port, std::strerror(errno)));
    }
    _placeholder = placeholder;
    _database.Close();
  }

  void Resume() {
    if (_listener.joinable()) return;
    // The database comes first: if it cannot be opened, the placeholder still keeps the port and
    // Resume() can be tried again.
    _database.Open();
    if (!_http.bind_to_port(kLoopback, _port)) throw std::runtime_error(fmt::format("cannot listen on port {}", _port));
    // Closed only after the server has bound, so the port is not free in between.
    close(std::exchange(_placeholder, -1));
    StartListening();
  }

  void ServeMessage(const httplib::Request& request, httplib::Response& response) {
    const auto route = std::ranges::find_if(_routes, [&](const auto& route) {
      return route.second.uri == request.path && route.second.method == request.get_header_value("x-method");
    });
    // Refusals here and below go out in x-errno, under an ordinary HTTP status. A request refused
    // before Admit() is not recorded and uses up no script.
    if (route == _routes.end()) return SetOutcome(response, ErrorCode::ApiNotExistsError, "no such route");
    const auto& [name, entry] = *route;

    std::string body;
    std::shared_ptr<IMessage> message;
    try {
      body = Wire::Open({request.body, request.has_header("x-gzip")}, _options.secret);
      message = Wire::Parse(name, body);
    } catch (const std::exception& error) {
      return SetOutcome(response, ErrorCode::ParameterError, error.what());
    }

    const Script script = Admit(name, request, std::move(body));
    if (script.httpStatus != 0) {
      response.status = script.httpStatus;
      return Distort(script, response);
    }

    const auto reply = Wire::Parse(Wire::ReplyNameOf(name), script.reply ? Wire::Encode(*script.reply) : "");
    bool answeredAgain = false;
    // An error alone goes out with a blank reply, a reply alone means success, and both together
    // send that reply under that error. Only with neither does the handler run.
    const ErrorCode code = script.error || script.reply ? script.error.value_or(ErrorCode::Success)
                                                        : Handle(entry, request, *message, *reply, answeredAgain);

    const Wire::Body sealed = Wire::Seal(Wire::Encode(*reply), _options.secret, request.has_header("x-accept-gzip"));
    SetOutcome(response, code, code == ErrorCode::Success ? "" : EnumName(code));
    if (answeredAgain) response.set_header(kAnsweredAgainHeader, "1");
    if (sealed.compressed) response.set_header("x-gzip", "1");
    response.set_content(sealed.bytes, kBinary);
    // Last, so that the script's body and headers replace the sealed ones; a raw body therefore
    // goes out unsealed.
    Distort(script, response);
  }

  // The library takes care of HEAD and Range.
  void ServeResource(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.matches[1];
    auto file = _options.resourceFolder / path;
    // A path of four parts whose second is the activities folder loses its third:
    // "a/activities/b/c" is looked for as "a/activities/c". A file at the path as asked wins.
    if (!std::filesystem::is_regular_file(file)) file = _options.resourceFolder / server::ActivityFileOnDisk(path);
    const Script script = Admit(path, request, {});
    const auto bytes =
        StaysInside(path) && std::filesystem::is_regular_file(file) ? Files::TryRead(file) : std::nullopt;
    // A scripted status sends neither a body nor the scripted headers here. A raw body stands in
    // for a missing file, which would otherwise be a 404.
    if (script.httpStatus != 0 || (!bytes && !script.rawBody)) {
      response.status = script.httpStatus != 0 ? script.httpStatus : kNotFound;
      return;
    }
    response.set_content(bytes.value_or(""), kBinary);
    Distort(script, response);
  }

  // The game's terms and privacy pages, for a browser.
  void ServePage(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.matches[1];
    const auto file = _options.answerFolder / "legal" / path;
    const auto bytes =
        StaysInside(path) && std::filesystem::is_regular_file(file) ? Files::TryRead(file) : std::nullopt;
    if (!bytes) {
      response.status = kNotFound;
      return;
    }
    response.set_content(*bytes, "text/html; charset=utf-8");
  }

  // Notes the request, takes its script and sits out the script's delay.
  Script Admit(const std::string& name, const httplib::Request& request, std::string body) {
    std::unique_lock lock(_mutex);
    if (_options.record) {
      Request& noted = _received.emplace_back(name, request.method);
      noted.body = std::move(body);
      for (const auto& [header, value] : request.headers) noted.headers[Strings::ToLower(header)] = value;
    }

    // The first script whose name ends the request's is taken, and an empty name fits any request.
    // It is copied before the count, since the last use erases it: `times` of 2 goes to 1, then to
    // 0 and out.
    const auto found = std::ranges::find_if(_scripts, [&](const auto& entry) { return name.ends_with(entry.first); });
    if (found == _scripts.end()) return {};
    const Script script = found->second;
    if (--found->second.times <= 0) _scripts.erase(found);
    // Waiting releases the mutex, so other requests go on during the delay, and the destructor can
    // end it early.
    _stopped.wait_for(lock, script.delay, [this] { return _stopping; });
    return script;
  }

  ErrorCode Handle(const APIEntry& entry, const httplib::Request& http, const IMessage& request, IMessage& reply,
                   bool& answeredAgain) {
    // Held until the reply is filled: the handlers share one connection, and a second BEGIN inside
    // another's transaction would fail.
    const std::lock_guard lock(_mutex);
    server::Call call = NewCall();
    // What the database cannot read or keep, as on a full disk, is refused, with the reason on the console; a reply
    // filled before that tells of nothing that was kept, and goes empty.
    try {
      call.playerId = server::Accounts::PlayerOfToken(call, http.get_header_value("x-token")).value_or(0);
      call.claimId = http.get_header_value(kClaimIdHeader);
      if (call.playerId == 0 && !entry.ignoreAuth) return ErrorCode::TokenExpireError;

      const auto* handler = _router.Find(Wire::NameOf(request));
      // A route with no logic here has nothing to list, and must not pretend to have changed anything.
      if (!handler) return entry.method == "GET" ? ErrorCode::Success : ErrorCode::ApiNotExistsError;

      _database.Run("BEGIN IMMEDIATE");
      const ErrorCode code = (*handler)(call, request, reply);
      // The commit happens whatever code the handler returned, so a handler that must leave
      // nothing behind has to throw, or check before it writes.
      _database.Run("COMMIT");
      answeredAgain = call.answeredAgain;
      return code;
    } catch (const std::exception& error) {
      call.print(Wire::NameOf(request) + " failed: " + error.what());
      _database.RollBack();
      reply.Clear();
      return ErrorCode::UnknownError;
    }
  }

  // Use the call only while holding the mutex.
  server::Call NewCall() {
    // The console callback runs with the mutex held, so it must not call back into Received(),
    // Console(), Expect() or another method that locks it.
    const auto print = [this](const std::string& line) {
      if (_options.record) _console.push_back(line);
      if (_options.console) _options.console(line);
    };
    return {_database, _answers, _options.secret, _url, _options.resourceFolder, Now(), 0, print};
  }

  void SetOutcome(httplib::Response& response, ErrorCode code, const std::string& text) const {
    response.set_header("x-errno", std::to_string(static_cast<int>(code)));
    if (!text.empty()) response.set_header("x-errmsg", text);
    response.set_header("x-server-time", std::to_string(Now()));
  }

  std::vector<int64_t> ActivityEnds() const { return server::ActivityEndsAfter(_answers, Now()); }
  std::vector<ListedActivityRun> ListedRuns() const { return server::RunsListedAt(_answers, Now()); }

  int64_t Now() const {
    // Zero stands for the machine's clock, so SetTime(0) sets a stopped clock going again. The
    // atomic is read once, so a change between the test and the return cannot matter.
    if (const int64_t set = _time) return set;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
  }

  const Options _options;
  const RouteTable _routes = APIConfig::Load();
  server::Router _router;
  std::string _url;
  std::atomic<int64_t> _time = 0;

  // Guards the members of this group.
  std::mutex _mutex;
  server::Database _database;
  const server::Answers _answers;
  std::list<std::pair<std::string, Script>> _scripts;
  std::vector<Request> _received;
  std::vector<std::string> _console;
  bool _stopping = false;
  std::condition_variable _stopped;

  httplib::Server _http;
  int _port = 0;
  // Holds the port while the server is held.
  int _placeholder = -1;
  std::thread _listener;
};

LocalServer::LocalServer() : LocalServer(Options()) {}

LocalServer::LocalServer(Options options) : _self(std::make_unique<Implementation>(WithDefaults(std::move(options)))) {}

LocalServer::~LocalServer() = default;

const std::string& LocalServer::Url() const { return _self->_url; }

void LocalServer::SetTime(int64_t milliseconds) { _self->_time = milliseconds; }

int64_t LocalServer::Time() const { return _self->Now(); }

std::vector<int64_t> LocalServer::ActivityEnds() const { return _self->ActivityEnds(); }

std::vector<ListedActivityRun> LocalServer::ListedRuns() const { return _self->ListedRuns(); }

void LocalServer::Expect(std::string name, Script script) {
  const std::lock_guard lock(_self->_mutex);
  _self->_scripts.emplace_back(std::move(name), std::move(script));
}

void LocalServer::ClearScripts() {
  const std::lock_guard lock(_self->_mutex);
  _self->_scripts.clear();
}

std::vector<LocalServer::Request> LocalServer::Received(const std::string& name) const {
  const std::lock_guard lock(_self->_mutex);
  std::vector<Request> requests;
  std::ranges::copy_if(_self->_received, std::back_inserter(requests),
                       [&](const Request& request) { return request.name.ends_with(name); });
  return requests;
}

std::vector<std::string> LocalServer::Console() const {
  const std::lock_guard lock(_self->_mutex);
  return _self->_console;
}

void LocalServer::Hold() { _self->Hold(); }

void LocalServer::Resume() { _self->Resume(); }

std::string LocalServer::NewPlayerToken() {
  // The account is written on the handlers' connection, so this waits for a request under way
  // rather than writing into its transaction.
  const std::lock_guard lock(_self->_mutex);
  server::Call call = _self->NewCall();
  return server::Accounts::NewToken(call, server::Accounts::NewPlayer(call));
}

}  // namespace velmora
