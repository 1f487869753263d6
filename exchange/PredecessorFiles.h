#pragma once
// Finding and reading the predecessors' files. Folders copied from another
// system may hold "bskwgm.ccc" or "Dive01.dat" where the programs wrote
// "BSKWGM.CCC" and "DIVE01.DAT": a name is looked up without regard to
// letter case (the exact spelling first). Names stay inside the chosen
// folder: a name with a drive, an absolute path or ".." finds nothing.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace predecessor {

class FolderFiles {
 public:
  explicit FolderFiles(const QString& folder);
  // The path of the file `name` (relative, "\" or "/" between folders)
  // names in the folder; empty when there is none.
  QString Find(const QByteArray& name);

 private:
  // The entries of one folder by their lower-case names.
  const QHash<QString, QString>& Listing(const QString& folder);
  QString folder_;
  QHash<QString, QHash<QString, QString>> listings_;
};

// At most `limit` bytes from the start of the file at `path`; nothing when
// it cannot be opened.
std::optional<QByteArray> ReadFileStart(const QString& path, qint64 limit);

}  // namespace predecessor
