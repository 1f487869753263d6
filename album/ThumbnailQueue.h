#pragma once
// Thumbnails made on worker threads, so that moving to a record with an
// album of large pictures shows the strip at once and fills in the
// pictures as they are decoded. Each finished thumbnail is handed to the
// thread that owns the queue (the display's), through its event loop.
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>

#include "album/Thumbnails.h"

namespace album {

class ThumbnailQueue {
 public:
  struct Result {
    QString path;
    QSize box;
    qint64 size = 0;       // the file as it was decoded
    QDateTime modified;
    Thumbnail thumb;
  };
  // `ready` is called on the owning thread, once per request.
  explicit ThumbnailQueue(std::function<void(const Result&)> ready);
  // Waits for the thumbnails being made; those not started are dropped.
  ~ThumbnailQueue();
  ThumbnailQueue(const ThumbnailQueue&) = delete;
  ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

  // Asks for the thumbnail of `path`; a path already asked for and not yet
  // handed over is not decoded twice.
  void Request(const QString& path, QSize box);
  // Drops the requests not yet started (another record is shown); those
  // being decoded are still handed over.
  void Cancel();
  // Blocks until every request started is decoded and handed over.
  void WaitForDone();
  bool Idle() const { return pending_.isEmpty(); }

 private:
  void Deliver(const Result& result);

  std::function<void(const Result&)> ready_;
  QObject context_;  // the owning thread's receiver of finished thumbnails
  QSet<QString> pending_;
  QThreadPool pool_;
};

}  // namespace album
