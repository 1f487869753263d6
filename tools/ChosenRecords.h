#pragma once
// What the verbs that write out records (html, print) do first: the log
// book opened as the program opens it, and the chosen records copied, in
// the order given, into the selection table, as the main window copies its
// selected rows.
#include <QString>
#include <memory>
#include <vector>

#include "tools/ToolCommand.h"

class TVelmDataModule;

namespace tool {

// The program folder entered, Keldoran kept out, message boxes on the
// console, the data module created. Ok() false after a message; exitCode
// then says how the verb ends.
class OpenedLogBook {
 public:
  OpenedLogBook(const QString& programFolder, int& exitCode);
  ~OpenedLogBook();
  bool Ok() const { return dm_ != nullptr; }
  TVelmDataModule& Dm() { return *dm_; }

 private:
  WritingSession session_;
  std::unique_ptr<TVelmDataModule> dm_;
};

// The free-space check, at most 8 records, every ID present; then the
// records into the data module's selection table (left open). False after
// a message with exitCode set.
bool CopyChosenRecords(TVelmDataModule& dm, const std::vector<int>& ids, int& exitCode);

}  // namespace tool
