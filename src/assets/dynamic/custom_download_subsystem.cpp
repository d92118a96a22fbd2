/*
 * Takes requests from a queue in the order they came, and passes each answer to its callback.
 * Update starts the next one while the count of running requests is below the limit, and the
 * answer lowers that count again.
 */
#include "assets/dynamic/custom_download_subsystem.h"

#include "assets/core/plain_request.h"
#include "framework/core/debug_util.h"

namespace velmora {

void CustomDownloadSubsystem::CancelAllDownloading() {
  _pendingDownloads.clear();
  _currentDownloadCount = 0;
}

void CustomDownloadSubsystem::Update(float) {
  if (_currentDownloadCount >= MaxDownloadCount || _pendingDownloads.empty()) return;
  // Out of the queue before it is sent, because a callback may run at once and change the queue.
  const Request next = std::move(_pendingDownloads.front());
  _pendingDownloads.pop_front();
  Send(next);
}

void CustomDownloadSubsystem::Send(const Request& request) {
  if (request.fileUrl.empty()) {
    DebugUtil::Log("url为空：");
    return request.callback(false, nullptr);
  }
  ++_currentDownloadCount;
  Http::Send(PlainRequest::For(request.fileUrl), [self = shared_from_this(), request](const HttpResponse& response) {
    // One that was in flight at a cancel is no longer counted.
    self->_currentDownloadCount = std::max(0, self->_currentDownloadCount - 1);
    const bool ok = PlainRequest::IsOk(response);
    if (!ok) DebugUtil::LogError("{0}", PlainRequest::Complaint(request.fileUrl, response));
    request.callback(ok, ok ? &response : nullptr);
  });
}

}  // namespace velmora
