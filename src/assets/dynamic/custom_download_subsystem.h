#pragma once

#include <deque>
#include <string>

#include "engine/core/callback.h"
#include "engine/net/http_client.h"
#include "framework/core/sub_system.h"

namespace velmora {

// A queue of plain requests whose whole answer goes to the caller. It starts one a frame, and retries nothing.
class CustomDownloadSubsystem : public GlobalSystem<CustomDownloadSubsystem>, public IUpdatable {
 public:
  static constexpr int MaxDownloadCount = 4;
  // The response is null after a failure.
  using Answer = Action<bool, const HttpResponse*>;

  void Download(std::string url, Answer callback) {
    _pendingDownloads.push_back({std::move(url), std::move(callback)});
  }
  // Requests in flight still answer.
  void CancelAllDownloading();
  int CurrentDownloadCount() const { return _currentDownloadCount; }

  void Update(float deltaTime) override;

 private:
  struct Request {
    std::string fileUrl;
    Answer callback;
  };

  void Send(const Request& request);

  int _currentDownloadCount = 0;
  std::deque<Request> _pendingDownloads;
};

}  // namespace velmora
