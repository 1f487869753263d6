#include "album/ThumbnailQueue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace album {

ThumbnailQueue::ThumbnailQueue(std::function<void(const Result&)> ready) : ready_(std::move(ready)) {
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailQueue::~ThumbnailQueue() {
  pool_.clear();
  pool_.waitForDone();
}

void ThumbnailQueue::Request(const QString& path, QSize box) {
  if (pending_.contains(path)) return;
  pending_.insert(path);
  pool_.start([this, path, box] {
    Result r;
    r.path = path;
    r.box = box;
    const QFileInfo info(path);
    r.size = info.size();
    r.modified = info.lastModified();
    r.thumb = DecodeThumbnail(path, box);
    // Posted to the owning thread; dropped with the context if the queue
    // is gone by then.
    QMetaObject::invokeMethod(&context_, [this, r] { Deliver(r); }, Qt::QueuedConnection);
  });
}

void ThumbnailQueue::Cancel() {
  pool_.clear();
  // What is still being decoded is handed over when done; the rest is
  // asked for again when needed.
  pending_.clear();
}

void ThumbnailQueue::WaitForDone() {
  pool_.waitForDone();
  QCoreApplication::sendPostedEvents(&context_, QEvent::MetaCall);
}

void ThumbnailQueue::Deliver(const Result& result) {
  pending_.remove(result.path);
  if (ready_) ready_(result);
}

}  // namespace album
