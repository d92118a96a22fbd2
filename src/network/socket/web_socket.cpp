/*
 * Runs a WebSocket connection on its own thread. Resolving, connecting, the TLS handshake and the
 * upgrade follow one another, each started by the completion of the last, and then a read loop
 * goes on until an error. Then joins these steps and turns an error into the Closed event. The
 * game's thread posts its frames to the connection's thread and takes events from a locked inbox.
 */
#include "network/socket/web_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using Tcp = asio::ip::tcp;
using Error = boost::system::error_code;
using Kind = WebSocket::Event::Kind;

// The part that does not depend on TLS. Everything but the inbox belongs to the connection's thread.
class WebSocket::Connection {
 public:
  virtual ~Connection() = default;

  void Start() {
    // The first operation has to be pending before the thread starts, because run() returns at
    // once when there is no work.
    Connect();
    _thread = std::thread([this] { _io.run(); });
  }

  void Stop() {
    constexpr auto kGrace = std::chrono::milliseconds(100);
    asio::post(_io, [this, kGrace] {
      _stopping = true;
      if (_outbox.empty() || !_open) return _io.stop();
      // With frames still queued, WriteNext stops the loop after the last of them. The timer
      // bounds the wait at 100 ms for a peer that does not take them.
      _grace.expires_after(kGrace);
      _grace.async_wait([this](Error) { _io.stop(); });
    });
    // The handlers use this object, so it may not be destroyed before the thread has ended. After
    // an error the loop has already stopped, and the join returns promptly.
    _thread.join();
  }

  void Send(Event frame) {
    asio::post(_io, [this, frame = std::move(frame)] {
      _outbox.push_back(frame);
      // Beast allows one write at a time. A size of 1 means that none is running; otherwise the
      // running write's handler goes on to this frame. Frames sent before the opening wait for
      // Upgrade.
      if (_open && _outbox.size() == 1) WriteNext();
    });
  }

  std::optional<Event> Poll() {
    const std::lock_guard lock(_inboxMutex);
    if (_inbox.empty()) return std::nullopt;
    Event event = std::move(_inbox.front());
    _inbox.pop_front();
    return event;
  }

 protected:
  virtual void Connect() = 0;
  virtual void WriteNext() = 0;

  void Report(Event event) {
    const std::lock_guard lock(_inboxMutex);
    _inbox.push_back(std::move(event));
  }

  // A completion handler that goes on with `next`, or ends the connection on an error.
  std::function<void(Error)> Then(std::function<void()> next) {
    return [this, next = std::move(next)](Error error) {
      if (!error) return next();
      Report({Kind::Closed, error.message()});
      // Stopping also keeps the handlers of other pending operations from running, so none reports
      // a second Closed.
      _io.stop();
    };
  }

  // The derived class's resolver and stream refer to this context; as a member of the base it is
  // built before them and destroyed after them.
  asio::io_context _io;
  asio::steady_timer _grace{_io};
  std::deque<Event> _outbox;
  bool _open = false;
  bool _stopping = false;

 private:
  std::mutex _inboxMutex;
  std::deque<Event> _inbox;
  std::thread _thread;
};

namespace {

using Tls = asio::ssl::stream<Tcp::socket>;

template <class Layer>
class ConnectionOver final : public WebSocket::Connection {
 public:
  explicit ConnectionOver(Url url) : _url(std::move(url)) {
    if constexpr (kSecure) {
      asio::ssl::context context(asio::ssl::context::tls_client);
      context.set_default_verify_paths();
      context.set_verify_mode(asio::ssl::verify_peer);
      // The stream takes its verify settings from the context when it is made, so they have to be
      // set before this line.
      _stream.emplace(_io, context);
      _stream->next_layer().set_verify_callback(asio::ssl::host_name_verification(_url.host));
      // The name is sent in the handshake so that a server with several hosts can pick the
      // matching certificate.
      SSL_set_tlsext_host_name(_stream->next_layer().native_handle(), _url.host.c_str());
    } else {
      _stream.emplace(_io);
    }
  }

 private:
  static constexpr bool kSecure = std::is_same_v<Layer, Tls>;

  void Connect() override {
    _resolver.async_resolve(_url.host, _url.port, [this](Error error, Tcp::resolver::results_type addresses) {
      // Capturing by reference works here because the wrapped step is called at once, while the
      // addresses still exist.
      Then([&] {
        asio::async_connect(boost::beast::get_lowest_layer(*_stream), addresses,
                            [this](Error error, const Tcp::endpoint&) { Then([this] { Secure(); })(error); });
      })(error);
    });
  }

  void Secure() {
    if constexpr (kSecure) {
      _stream->next_layer().async_handshake(Tls::client, Then([this] { Upgrade(); }));
    } else {
      Upgrade();
    }
  }

  void Upgrade() {
    _stream->async_handshake(_url.host + ":" + _url.port, _url.target, Then([this] {
                               // From here on Send may start writes itself. Frames queued during
                               // the handshakes have no write under way, so the first is started
                               // here.
                               _open = true;
                               if (!_outbox.empty()) WriteNext();
                               ReadNext();
                             }));
  }

  void ReadNext() {
    _stream->async_read(_received, [this](Error error, std::size_t) {
      Then([this] {
        // The bytes are copied out before the buffer is cleared for the next message; otherwise
        // messages would run together.
        Report({_stream->got_text() ? Kind::Text : Kind::Binary, boost::beast::buffers_to_string(_received.data())});
        _received.clear();
        ReadNext();
      })(error);
    });
  }

  void WriteNext() override {
    // The stream keeps its text or binary mode between writes, so it is set for each frame.
    _stream->text(_outbox.front().kind == Kind::Text);
    _stream->async_write(asio::buffer(_outbox.front().data), [this](Error error, std::size_t) {
      Then([this] {
        // The write reads straight from the front frame's bytes, so the frame stays in the queue
        // until the write is done.
        _outbox.pop_front();
        if (!_outbox.empty()) return WriteNext();
        if (_stopping) _io.stop();
      })(error);
    });
  }

  const Url _url;
  Tcp::resolver _resolver{_io};
  std::optional<websocket::stream<Layer, /*deflateSupported=*/false>> _stream;
  boost::beast::flat_buffer _received;
};

}  // namespace

WebSocket::WebSocket(const Url& url) {
  if (url.secure) {
    _connection = std::make_unique<ConnectionOver<Tls>>(url);
  } else {
    _connection = std::make_unique<ConnectionOver<Tcp::socket>>(url);
  }
  // Starting calls the virtual Connect, which a base constructor could not pass on to the derived
  // class, so it waits until the object is complete.
  _connection->Start();
}

WebSocket::~WebSocket() { _connection->Stop(); }

void WebSocket::SendText(std::string text) { _connection->Send({Kind::Text, std::move(text)}); }

void WebSocket::SendBinary(std::string bytes) { _connection->Send({Kind::Binary, std::move(bytes)}); }

std::optional<WebSocket::Event> WebSocket::Poll() { return _connection->Poll(); }

}  // namespace velmora
