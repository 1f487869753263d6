#include "platform/os/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(SingleInstance, TheSecondHolderFindsItInUseUntilTheFirstEnds) {
  QTemporaryDir folder;
  auto first = std::make_unique<os::SingleInstance>(folder.path(), QStringLiteral("KELDORAN.LCK"));
  EXPECT_EQ(first->Lock(), os::LockState::Held);
  os::SingleInstance second(folder.path(), QStringLiteral("KELDORAN.LCK"));
  EXPECT_EQ(second.Lock(), os::LockState::InUse);
  EXPECT_TRUE(second.FailureText().isEmpty());
  first.reset();
  EXPECT_EQ(second.Lock(), os::LockState::Held);
}

// A folder the lock cannot be made in is not "another program runs": it is
// a failure with the system's reason.
TEST(SingleInstance, ALockThatCannotBeMadeIsAFailureWithItsReason) {
  QTemporaryDir scratch;
  QFile file(scratch.filePath(QStringLiteral("plain-file")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString folders[] = {
      QStringLiteral("/sys"),      // no file can be made there, not even by root
      file.fileName(),             // not a folder at all
      scratch.filePath("missing")  // gone
  };
  for (const QString& folder : folders) {
    os::SingleInstance lock(folder, QStringLiteral("KELDORAN.LCK"));
    EXPECT_EQ(lock.Lock(), os::LockState::Failed) << folder.toStdString();
    EXPECT_FALSE(lock.FailureText().isEmpty()) << folder.toStdString();
  }
}

}  // namespace
