/*
 * Fetches the missing tail of a file with one ranged request and appends each piece to disk as it
 * arrives. OnEnd sends a complete answer to Verify, whose worker thread runs Check, and Settle
 * then acts on the verdict back in the manager's update. Failures end in CancelDownload(true),
 * which gives the request back to the manager. The `_handedBack` flag keeps that from happening
 * twice, and late pieces and answers are dropped while it is set.
 */
#include "assets/downloads/break_point_downloader.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets/core/asset_utils.h"
#include "assets/core/plain_request.h"
#include "assets/downloads/download_manager.h"
#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"

namespace velmora {
namespace {

constexpr int kRangeNotSatisfiable = 416;

// The file is opened and closed for each piece, so what was counted as downloaded has left the
// process's buffers and a later attempt can resume from the file's size.
void Append(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) throw std::system_error(errno, std::generic_category(), path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  // Saved before fclose, which may overwrite errno.
  const int reason = errno;
  std::fclose(file);
  if (!written) throw std::system_error(reason, std::generic_category(), path);
}

void Discard(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void Announce(const DownloadInfo& info, const std::string& stage) {
  EventManager::Instance().Trigger<DownloadFileEvent>().Data(info.fileName, stage, info.downloadedSize, "").Trigger();
}

void Report(CommonGameEventType type, const DownloadInfo& info) {
  networkAnalytics->SendCommonGameEvent(type, {info.fileName, std::to_string(info.downloadedSize)});
}

}  // namespace

void BreakPointDownloader::StartDownload() {
  const auto self = shared_from_this();
  HttpRequest request = PlainRequest::For(_info->url);
  request.timeoutSeconds = _info->timeout;
  // Offsets count from zero, so the size already on disk is the first missing byte: 300 of 1000
  // gives "bytes=300-1000". If all 1000 are there, the range starts past the end and a server may
  // answer 416, which OnEnd handles.
  request.headers = {{"Range", fmt::format("bytes={}-{}", _info->downloadedSize, _info->downloadSize)}};
  // Both callbacks hold `self`, so this object lives until the request lets go of them, even if
  // the manager has dropped its task. `_call` is weak and keeps nothing alive.
  request.onData = [self](const HttpResponse& response, std::string_view piece) { self->OnData(response, piece); };
  Report(CommonGameEventType::DownloadFileStart, *_info);
  _call = Http::Send(std::move(request), [self](const HttpResponse& response) { self->OnEnd(response); });
}

void BreakPointDownloader::CancelDownload(bool retry) {
  Log::Info("Cancelling download: {}", _info->fileName);
  if (const auto call = _call.lock()) call->Abort();
  if (!retry) {
    _aborted = true;
    _info->result = DownloadResult::ForceAbort;
  } else if (!std::exchange(_handedBack, true)) {
    DownloadManager::Instance().RetryDownload(_info);
  }
}

void BreakPointDownloader::OnData(const HttpResponse& response, std::string_view piece) {
  // The body of an error answer must not reach the temporary file, where it would be taken for
  // part of the download.
  if (_aborted || _handedBack || !PlainRequest::IsOk(response)) return;
  try {
    Append(_info->tempPath, piece);
    // Counted only after the write has succeeded, so the number matches the file. An exception
    // from the progress callback also ends the attempt through FailWriting.
    _info->downloadedSize += static_cast<int>(piece.size());
    _info->OnProgressChange();
  } catch (const std::exception& error) {
    return FailWriting(error);
  }
  // A size of zero would divide by zero. Otherwise 250 of 1000 bytes gives 0.25, and surplus bytes
  // are capped at 1.
  if (_info->downloadSize > 0) _info->currProgress = std::min(1.f, 1.f * _info->downloadedSize / _info->downloadSize);
}

void BreakPointDownloader::OnEnd(const HttpResponse& response) {
  // A failed write in OnData has already returned the request to the manager.
  if (_handedBack) return;
  if (_aborted || response.IsNetworkError()) {
    Log::Info("Response null. Server unreachable? Try again later. {}", _info->fileName);
    // An abort takes the retry path too: the manager has set the retries to zero, so RetryDownload
    // finishes the request instead of queueing it.
    return Fail(_aborted ? DownloadResult::ForceAbort : DownloadResult::ServerUnreachable, 0, "rep=null");
  }
  if (PlainRequest::IsOk(response)) return Verify();

  Log::Info(PlainRequest::Complaint(_info->url, response));
  // Nothing follows the bytes on disk, so resuming would fail the same way again. Without the file
  // the next attempt starts at zero.
  if (response.status == kRangeNotSatisfiable) Discard(_info->tempPath);
  Fail(DownloadResult::Failed, _info->downloadedSize, std::to_string(response.status));
}

void BreakPointDownloader::Verify() {
  Log::Info("Download finished : {}", _info->savePath);
  // Set while the worker has the file, so that nothing queues the request meanwhile. It is cleared
  // before Settle, whose failure paths go through CancelDownload(true) and would otherwise do
  // nothing.
  _handedBack = true;
  const auto checked = std::make_shared<Checked>();
  auto work = [checked, temp = _info->tempPath, save = _info->savePath, md5 = _info->fileMd5] {
    *checked = Check(temp, save, md5);
  };
  DownloadManager::Instance().Settle(_info, std::move(work), [self = shared_from_this(), checked] {
    self->_handedBack = false;
    self->Settle(*checked);
  });
}

BreakPointDownloader::Checked BreakPointDownloader::Check(const std::string& tempPath, const std::string& savePath,
                                                          const std::string& md5) {
  Checked checked;
  checked.digest = AssetUtils::BuildFileMd5(tempPath).value_or("");
  // A file that yields no digest counts as wrong, even if the expected digest is blank. The bytes
  // are deleted because resuming after them would give a wrong digest again.
  if (checked.digest.empty() || checked.digest != Strings::Trim(md5)) {
    Discard(tempPath);
    checked.verdict = Checked::Verdict::WrongDigest;
    return checked;
  }
  // The digest only says that the file is the one the server meant. What it meant may still be no bundle, which would
  // take the place of one that works.
  if (savePath.ends_with(".ab")) {
    checked.fault = Bundle::Inspect(tempPath);
    if (!checked.fault.empty()) {
      Discard(tempPath);
      checked.verdict = Checked::Verdict::NoBundle;
      return checked;
    }
  }
  try {
    // Or a power cut could leave an empty bundle under the name of one that works.
    if (const std::error_code error = Files::Flush(tempPath)) throw std::system_error(error, tempPath);
    // Both names are in the same folder, so the rename replaces an older file in one step and a
    // reader never finds a half-written one. Flushing the folder afterwards makes the new name
    // itself last.
    std::filesystem::rename(tempPath, savePath);
    const std::string folder = std::filesystem::path(savePath).parent_path();
    if (const std::error_code error = Files::Flush(folder)) throw std::system_error(error, folder);
  } catch (...) {
    // Kept for the game's thread, since FailWriting sends events and changes the request, which
    // the worker must not do.
    checked.verdict = Checked::Verdict::Unwritten;
    checked.failure = std::current_exception();
  }
  return checked;
}

void BreakPointDownloader::Settle(const Checked& checked) {
  using enum Checked::Verdict;
  if (checked.verdict == WrongDigest) {
    Log::Info("md5 error, retry download:{} =>{} ## {}", _info->tempPath, checked.digest, _info->fileMd5);
    _info->result = DownloadResult::Md5Error;
    _info->currProgress = 0;
    return CancelDownload(true);
  }
  Log::Info("md5 check success, move temp to final :{}", _info->fileName);
  if (checked.verdict == NoBundle) {
    Log::Error("The download of {} is refused: {}", _info->fileName, checked.fault);
    _info->currProgress = 0;
    return Fail(DownloadResult::Failed, _info->downloadedSize, "NoBundle");
  }
  if (checked.verdict == Unwritten) {
    try {
      // Thrown again to recover the exception's real type, which FailWriting examines.
      std::rethrow_exception(checked.failure);
    } catch (const std::exception& error) {
      return FailWriting(error);
    }
  }
  _handedBack = true;
  _info->currProgress = 1;
  _info->result = DownloadResult::Success;
  // Announced first: it closes the old bundle, and the caller may load from the new one at once.
  Announce(*_info, "finish");
  DownloadManager::Instance().FinishDownloadTask(_info);
  Report(CommonGameEventType::DownloadFileSuccess, *_info);
}

void BreakPointDownloader::FailWriting(const std::exception& error) {
  Log::Error("An error occured while downloading {} due to {}.Cancelling!", _info->tempPath, error.what());
  std::string reason = error.what();
  // Errors from Append, the flushes and the rename all carry a system code, and only these are
  // announced as events. ENOSPC and EDQUOT become "DiskFullException", any other code
  // "IOException"; other exceptions keep their own text as the reason.
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    const int code = system->code().value();
    reason = code == ENOSPC || code == EDQUOT ? "DiskFullException" : "IOException";
    Announce(*_info, reason);
  }
  Fail(DownloadResult::Failed, _info->downloadedSize, reason);
}

void BreakPointDownloader::Fail(DownloadResult result, int bytes, const std::string& reason) {
  // Set before the hand-back, because with no retries left CancelDownload runs the request's
  // callback at once, and that reads the result.
  _info->result = result;
  networkAnalytics->SendCommonGameEvent(CommonGameEventType::DownloadFileFailure,
                                        {_info->fileName, std::to_string(bytes), reason});
  CancelDownload(true);
}

}  // namespace velmora
