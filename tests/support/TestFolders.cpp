/*
 * SetUp saves the current directory and KELDORAN_WINDIR, then points both at the fixture's
 * temporary folders. TearDown puts the saved values back. The free helpers read and write whole
 * files, and RunOnAFullDisk limits file size for a death-test child.
 */
#include "tests/support/TestFolders.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <QFile>

namespace test {

void TestFolders::SetUp() {
  ASSERT_TRUE(program_.isValid());
  ASSERT_TRUE(windows_.isValid());
  previousDir_ = QDir::currentPath();
  previousWindir_ = qgetenv("KELDORAN_WINDIR");
  ASSERT_TRUE(QDir::setCurrent(program_.path()));
  qputenv("KELDORAN_WINDIR", windows_.path().toLocal8Bit());
}

void TestFolders::TearDown() {
  QDir::setCurrent(previousDir_);
  qputenv("KELDORAN_WINDIR", previousWindir_);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

void RunOnAFullDisk(long long limit, const std::function<bool()>& write) {
  // Without this, a write past the limit would raise SIGXFSZ, whose default action ends the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  setrlimit(RLIMIT_FSIZE, &size);
  // _Exit ends at once, skipping destructors and the test framework's own exit handling.
  std::_Exit(write() ? 1 : 0);
}

}  // namespace test
