#pragma once
// The profile file on disk, written in text mode under a temporary name
// ("VELMnnnn.LOG.part") and given its own name only when complete, so that
// a download cut short leaves no file that would use up its number.
#include <QFile>
#include <QString>

#include "watchlink/WatchData.h"

namespace watch {

class ProfileFileWriter final : public ProfileSink {
 public:
  ~ProfileFileWriter() override;
  // False when the file cannot be created.
  bool Create(const QString& path);
  bool WriteLine(std::string_view line) override;
  // Writes out what is still buffered and puts the file in place (an
  // existing file of that name is replaced); false when that fails (a full
  // disk often shows only here), and the file is then not left behind.
  bool Close();
  // The system's word on the last failure.
  QString ErrorString() const { return file_.errorString(); }

 private:
  void Abandon();
  QFile file_;
  QString path_;  // the name the complete file takes; empty when written in place
};

}  // namespace watch
