#pragma once
// One gate in front of every write, rename and flush that changes a log
// book's files (the journal table, its mirror, profile files, list files).
// In normal running every step passes. Tests arm a plan to make one step
// fail (a full disk at that moment) or to stop at a step (the process
// killed just before it: that step and every later one never reach the
// disk), then check what the next start finds.
#include <QString>

namespace os {

enum class FileOp { Write, Rename, Flush };

// Called just before the operation. True: go ahead. False: the operation
// must not happen and is to be reported as failed, with FileFaultReason()
// as the system's reason.
bool FileStep(FileOp op);
QString FileFaultReason();

// Renames `from` to `to`, replacing `to` in one step when it exists (so the
// name `to` never stands empty). False, with `reason` set when given, when
// the rename failed or the gate refused it.
bool ReplaceFile(const QString& from, const QString& to, QString* reason = nullptr);

// ---- for tests ----
enum class FaultMode { Off, FailAt, StopAt };
// Counts steps from now on; with FailAt step `at` (1-based) fails alone,
// with StopAt step `at` and all later ones fail.
void ArmFileFault(FaultMode mode, int at);
// Steps seen since the last ArmFileFault.
int FileStepsSeen();
// Back to normal running (also resets the count).
void DisarmFileFault();

}  // namespace os
