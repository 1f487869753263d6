#pragma once
// The yardstick of the benchmarks that write many files: the same folder
// copied with cp -r, the copy removed (untimed) before each run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdlib>

namespace fixture {

inline void TimeCopyTree(benchmark::State& state, const QString& from, const QString& to) {
  const QByteArray command = "cp -r '" + from.toLocal8Bit() + "' '" + to.toLocal8Bit() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    QDir(to).removeRecursively();
    state.ResumeTiming();
    if (std::system(command.constData()) != 0) state.SkipWithError("cp failed");
  }
}

}  // namespace fixture
