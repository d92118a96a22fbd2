#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "assets/downloads/download_info.h"
#include "engine/net/http_client.h"

namespace velmora {

// One attempt at a file: appends what is missing to its temporary file, and moves that into place if the digest is
// right. It tells the DownloadManager to finish the request or to retry it. The whole file is checked and moved on a
// thread of its own, and the request ends in the next frame.
class BreakPointDownloader : public std::enable_shared_from_this<BreakPointDownloader> {
 public:
  explicit BreakPointDownloader(DownloadInfoPtr info) : _info(std::move(info)) {}

  void StartDownload();
  // With `retry` the request goes back to the manager at once; without, it ends as ForceAbort in a later frame.
  void CancelDownload(bool retry);

 private:
  void OnData(const HttpResponse& response, std::string_view piece);
  void OnEnd(const HttpResponse& response);
  // What the check of a whole file found; the temporary file is gone unless it is Whole or Unwritten.
  struct Checked {
    enum class Verdict { Whole, WrongDigest, NoBundle, Unwritten };
    Verdict verdict = Verdict::Whole;
    std::string digest;
    std::string fault;
    std::exception_ptr failure;
  };

  void Verify();
  // Off the game's thread: it reads only the paths and the digest it is given.
  static Checked Check(const std::string& tempPath, const std::string& savePath, const std::string& md5);
  void Settle(const Checked& checked);
  void FailWriting(const std::exception& error);
  void Fail(DownloadResult result, int bytes, const std::string& reason);

  DownloadInfoPtr _info;
  std::weak_ptr<HttpCall> _call;
  bool _aborted = false;
  bool _handedBack = false;
};

}  // namespace velmora
