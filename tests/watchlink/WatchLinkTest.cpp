// The block transfer against a scripted communication unit: request bytes,
// pauses, progress, retries, failures and the file it leaves.
#include "watchlink/WatchLink.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/os/FreeSpace.h"
#include "store/Velm.h"
#include "tests/support/TestFolders.h"
#include "tests/watchlink/Fakes.h"
#include "tools/DiveImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Same packing as in the decoder tests: two three-digit values to three bytes.
Bytes Packed(const std::vector<int>& values) {
  Bytes out;
  watchsim::PackValues(values, out);
  return out;
}

// Data blocks 1 and 2: 21 depth values and a separator fill block 1 exactly
// (no end mark), block 2 holds the temperatures and ends with the fill.
Bytes TwoBlockStream() {
  std::vector<int> depths;
  for (int i = 1; i <= 21; ++i) depths.push_back(i * 10);
  Bytes s = Packed(depths);  // 32 bytes: 10 pairs (30) + one value (2)
  s.push_back(0xEF);         // first byte of block 2
  const Bytes temps = Packed({214, 212});
  s.insert(s.end(), temps.begin(), temps.end());
  return s;
}

Lines TwoBlockLines() {
  // The default header line and an empty line, the 21 depths 010 to 210, the separator's empty
  // line, then the two temperatures.
  Lines lines{"M,2001,5,12,3,10,4,9,10,48,30,1,35,185,214,92,44", ""};
  char text[8];
  for (int i = 1; i <= 21; ++i) {
    std::snprintf(text, sizeof text, "%03d", i * 10);
    lines.emplace_back(text);
  }
  lines.insert(lines.end(), {"", "214", "212"});
  return lines;
}

// Splits on '\n' only, so a '\r' would stay inside a line and fail the comparisons.
Lines FileLines(const QString& path) {
  const QByteArray bytes = test::ReadAll(path);
  Lines lines;
  std::string current;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  EXPECT_TRUE(current.empty()) << "the last line ends with a line break";
  return lines;
}

class WatchLinkTest : public test::TestFolders {
 protected:
  // The link is built from port, clock and progress, which are declared before it and so exist
  // first.
  WatchLinkTest() : port(clock), link(port, clock, progress) {
    // Fake device names let the port events show which port number was opened.
    link.DeviceForPort = [](int n) { return QStringLiteral("/dev/fake%1").arg(n); };
  }

  int Receive(int portNumber = 1) {
    return link.ReceiveWatchData(portNumber, Output(), header);
  }
  // Receive writes here and fills `header`.
  QString Output() const { return InProgram("VELM0001.LOG"); }

  test::FakeClock clock;
  test::FakeWatchPort port;
  test::RecordingProgress progress;
  watch::WatchLink link;
  watch::WatchHeader header;
};

TEST_F(WatchLinkTest, CompleteDownload) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  ASSERT_EQ(Receive(), watch::kOk);

  EXPECT_EQ(FileLines(Output()), TwoBlockLines());
  EXPECT_EQ(header.blockCount, 2);
  EXPECT_EQ(header.unit, 'M');
  // Start byte, three block requests (block 2 carries the end mark), end byte.
  EXPECT_EQ(test::Hex(port.written), "7F FF FF FF FF");
  // The 1200 ms pause comes once, then 10 ms after each block but the last: blocks 0 and 1 here.
  EXPECT_EQ(clock.sleeps, std::vector<int>({1200, 10, 10}));
  EXPECT_EQ(port.events.front(), "open /dev/fake1");
  // Closing order: DTR dropped, both buffers purged, then the port closed.
  EXPECT_EQ(Lines(port.events.end() - 3, port.events.end()), Lines({"dtr 0", "purge both", "close"}));
  // Each of the three block reads and each of the five writes uses a 900 ms timeout.
  EXPECT_EQ(port.readTimeouts, std::vector<int>(3, 900));
  EXPECT_EQ(port.writeTimeouts, std::vector<int>(5, 900));
  EXPECT_EQ(port.settings.baudRate, 4800);
  EXPECT_EQ(port.settings.dataBits, 8);
  EXPECT_EQ(port.settings.parity, os::Parity::None);
  EXPECT_EQ(port.settings.stopBits, 1);
  EXPECT_TRUE(port.settings.dtr);
  EXPECT_TRUE(port.settings.rts);

  // Block n of 2 shows n·100/2 percent, 0 then 50, with "n/2"; completion sets 100, and Finish
  // passes -1 as its percent. The last field is the token that show handed out.
  EXPECT_EQ(progress.calls, Lines({
                                "show|Data receive| | |0| ",
                                "update|Data receive|COM1|Start|0| |1",
                                "update|||receiveing|0|0/2|1",
                                "update|||receiveing|50|1/2|1",
                                "update||||100| |1",
                                "update|Data receive|COM1|Finish|-1| |1",
                                "hide|1",
                            }));
}

TEST_F(WatchLinkTest, HeaderWithEndMarkEndsAfterBlockZero) {
  // Block count 0, the usual unit code 0xAD and the end mark set.
  port.memory = test::Memory(test::HeaderBlock(0, 0xAD, true), Packed({15, 30}));
  ASSERT_EQ(Receive(), watch::kOk);
  EXPECT_EQ(FileLines(Output()), Lines({"M,2001,5,12,3,10,4,9,10,48,30,1,35,185,214,92,44", ""}));
  // Only the start byte, the header request and the end byte: data after block 0 is never
  // requested.
  EXPECT_EQ(test::Hex(port.written), "7F FF FF");
  EXPECT_EQ(clock.sleeps, std::vector<int>({1200}));
}

TEST_F(WatchLinkTest, StopsAfter223BlocksWithoutEndMark) {
  // A dive that fills the whole memory, so no block below the cap carries an end mark.
  watchsim::DiveSpec spec;
  spec.fillMemory = true;
  const watchsim::Dive dive = watchsim::MakeDive(spec);
  port.memory = dive.memory;
  // Block 223 would have data; it must never be asked for.
  std::fill(port.memory.begin() + 223 * 32, port.memory.end(), 0x11);
  ASSERT_EQ(Receive(), watch::kOk);

  // The start byte, then 223 requests for blocks 0 to 222 and the end byte: 224 bytes of 0xFF.
  const Bytes expected = [] {
    Bytes b{0x7F};
    b.insert(b.end(), 223 + 1, 0xFF);
    return b;
  }();
  EXPECT_EQ(port.written, expected);
  // The memory image ends with 0xFF after block 222, which ends the stream.
  const Lines lines = FileLines(Output());
  // Two header lines, each depth, the separator's empty line and each temperature; the first depth
  // sits at lines[2].
  ASSERT_EQ(lines.size(), 2 + dive.depths.size() + 1 + dive.temperatures.size());
  char text[8];
  std::snprintf(text, sizeof text, "%03d", dive.temperatures.back());
  EXPECT_EQ(lines.back(), text);
  std::snprintf(text, sizeof text, "%03d", dive.depths.front());
  EXPECT_EQ(lines[2], text);
}

struct StepCase {
  const char* name;
  int blockCount;
  std::vector<std::string> updates;  // the block progress lines
  std::vector<int> sleeps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ProgressStepTest : public WatchLinkTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ProgressStepTest, ReportsEveryStepBlocks) {
  const StepCase& c = GetParam();
  // 150 bytes of depth values: blocks 1 to 4 are full, block 5 ends with
  // the fill.
  std::vector<int> depths(100, 123);
  // The data always spans blocks 0 to 5; only the announced count changes between cases.
  port.memory = test::Memory(test::HeaderBlock(c.blockCount), Packed(depths));
  ASSERT_EQ(Receive(), watch::kOk);
  Lines updates;
  // Per-block updates are the ones whose first three fields are empty.
  for (const auto& call : progress.calls) {
    if (call.rfind("update|||", 0) == 0) updates.push_back(call);
  }
  EXPECT_EQ(updates, c.updates);
  EXPECT_EQ(clock.sleeps, c.sleeps);
}

// Traced: with 25 announced blocks an update comes every second block at block·100/25 percent, so
// 2 gives 8 and 4 gives 16, and a block without an update is followed by 15 ms instead of 10; with
// count 0 the percent is -1 and the text the bare block number; with 3, block 4 gives 400/3 = 133.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressStepTest,
    ::testing::Values(
        StepCase{"count_zero_every_block_empty_bar",
                 0,
                 {"update|||receiveing|-1|0|1", "update|||receiveing|-1|1|1",
                  "update|||receiveing|-1|2|1", "update|||receiveing|-1|3|1",
                  "update|||receiveing|-1|4|1", "update||||100| |1"},
                 {1200, 10, 10, 10, 10, 10}},
        StepCase{"count_25_every_second_block",
                 25,
                 {"update|||receiveing|0|0/25|1", "update|||receiveing|8|2/25|1",
                  "update|||receiveing|16|4/25|1", "update||||100| |1"},
                 {1200, 10, 15, 10, 15, 10}},
        // Fewer blocks announced than sent: the bar runs past 100 and the
        // window holds it at its limit.
        StepCase{"count_3_runs_past_the_end",
                 3,
                 {"update|||receiveing|0|0/3|1", "update|||receiveing|33|1/3|1",
                  "update|||receiveing|66|2/3|1", "update|||receiveing|100|3/3|1",
                  "update|||receiveing|133|4/3|1", "update||||100| |1"},
                 {1200, 10, 10, 10, 10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchLinkTest, BadUnitStopsWithoutAnotherByte) {
  port.memory = test::Memory(test::HeaderBlock(2, 0x12), TwoBlockStream());
  EXPECT_EQ(Receive(), watch::kBadUnit);
  // Only the start byte and the header request go out; the link stops on the unit code without
  // sending the end byte, yet still hides the window.
  EXPECT_EQ(test::Hex(port.written), "7F FF");
  EXPECT_EQ(test::ReadAll(Output()), QByteArray());
  EXPECT_EQ(progress.calls.back(), "hide|1");
}

struct RetryCase {
  const char* name;
  // How many short answers the unit gives to the block 1 request.
  int shortAnswers;  // on block 1
  int result;
  std::string requests;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class RetryTest : public WatchLinkTest, public ::testing::WithParamInterface<RetryCase> {};

// Traced from the request strings: a short answer is asked again with 0x7F, up to six repeats, so
// a seventh fails the transfer; one short answer gives start, block 0, block 1, repeat, block 2,
// end byte.
TEST_P(RetryTest, ShortAnswersAreAskedAgain) {
  const RetryCase& c = GetParam();
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  port.shortAnswers[1] = c.shortAnswers;
  EXPECT_EQ(Receive(), c.result);
  EXPECT_EQ(test::Hex(port.written), c.requests);
  int retryPauses = 0;
  for (int ms : clock.sleeps) retryPauses += ms == 20;
  // One 20 ms pause before each repeat, six at most.
  EXPECT_EQ(retryPauses, std::min(c.shortAnswers, 6));
  if (c.result == watch::kOk) {
    EXPECT_EQ(FileLines(Output()), TwoBlockLines());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetryTest,
    ::testing::Values(RetryCase{"one_short_answer", 1, watch::kOk, "7F FF FF 7F FF FF"},
                      RetryCase{"six_short_answers", 6, watch::kOk,
                                "7F FF FF 7F 7F 7F 7F 7F 7F FF FF"},
                      // Seven attempts fail: no end byte follows.
                      RetryCase{"seven_short_answers", 7, watch::kTransferFailed,
                                "7F FF FF 7F 7F 7F 7F 7F 7F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchLinkTest, LateRestOfAShortAnswerIsNotTakenForTheRepeat) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  port.shortAnswers[1] = 1;
  // The missing bytes of the short answer arrive late; read as the repeat's answer, they would
  // make the file differ from the two-block lines.
  port.lateRest = true;
  ASSERT_EQ(Receive(), watch::kOk);
  EXPECT_EQ(FileLines(Output()), TwoBlockLines());
}

TEST_F(WatchLinkTest, SilentUnitCostsSevenTimeOutsPerBlock) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  // The unit answers block 0, then nothing.
  port.silentAfter = 0;
  EXPECT_EQ(Receive(), watch::kTransferFailed);
  EXPECT_EQ(test::Hex(port.written), "7F FF FF 7F 7F 7F 7F 7F 7F");
  // 1200 + 10 after block 0, then 7 x 900 ms time-outs and 6 x 20 ms pauses.
  EXPECT_EQ(clock.now, 1200 + 10 + 7 * 900 + 6 * 20);
}

struct WriteFailCase {
  const char* name;
  int failAt;
  std::string attempted;
};

void PrintTo(const WriteFailCase& c, std::ostream* os) { *os << c.name; }

class UnwritableRequestTest : public WatchLinkTest,
                              public ::testing::WithParamInterface<WriteFailCase> {};

TEST_P(UnwritableRequestTest, FailsAtOnce) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  // The n-th write fails: 1 is the start byte, 2 the header request, 3 the first data request.
  port.failWriteAt = GetParam().failAt;
  EXPECT_EQ(Receive(), watch::kTransferFailed);
  Lines writes;
  for (const auto& e : port.events) {
    // Write events read "write XX"; substr(6) drops that prefix.
    if (e.rfind("write", 0) == 0) writes.push_back(e.substr(6));
  }
  std::string attempted;
  for (const auto& w : writes) attempted += (attempted.empty() ? "" : " ") + w;
  // The failing write is the last one attempted.
  EXPECT_EQ(attempted, GetParam().attempted);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableRequestTest,
                         ::testing::Values(WriteFailCase{"start_byte", 1, "7F"},
                                           WriteFailCase{"header_request", 2, "7F FF"},
                                           WriteFailCase{"data_request", 3, "7F FF FF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchLinkTest, PortThatCannotBeOpenedCreatesNoFile) {
  port.openFails = true;
  // Opening fails before anything else: no bytes, no file, only show and hide.
  EXPECT_EQ(Receive(), watch::kPortFailed);
  EXPECT_FALSE(QFileInfo::exists(Output()));
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(progress.calls, Lines({"show|Data receive| | |0| ", "hide|1"}));
}

TEST_F(WatchLinkTest, FileThatCannotBeCreatedClosesThePort) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  // The port is already open when the file cannot be created, so it is closed again without a byte
  // being sent.
  EXPECT_EQ(link.ReceiveWatchData(1, InProgram("absent/VELM0001.LOG"), header), watch::kCreateFailed);
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(port.events.back(), "close");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(progress.calls.back(), "hide|1");
}

#ifdef Q_OS_LINUX
// The user is told that the disk is full, and where.
TEST_F(WatchLinkTest, FullDiskIsAFailedWrite) {
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  // A free space of 4096 bytes lets the message say that the disk is full; the source is reset
  // afterwards so later tests use the real one.
  os::SetFreeSpaceSource([](const QString&) { return qint64{4096}; });
  EXPECT_EQ(link.ReceiveWatchData(1, QStringLiteral("/dev/full"), header), watch::kWriteFailed);
  os::SetFreeSpaceSource({});
  EXPECT_EQ(link.Failure.split(u'\n'),
            QStringList({"The profile file /dev/full could not be written: No space left on device.",
                         "The disk is full. Free some space in /dev and start again."}));
}
#endif

TEST_F(WatchLinkTest, RefusedTokenKeepsTheWindowAlone) {
  // show hands back -4; every later call then carries -1 as its last field.
  progress.token = -4;
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  ASSERT_EQ(Receive(), watch::kOk);
  for (std::size_t i = 1; i < progress.calls.size(); ++i) {
    EXPECT_EQ(progress.calls[i].substr(progress.calls[i].rfind('|')), "|-1") << progress.calls[i];
  }
}

// ---- "COMn" and its device ---------------------------------------------------

TEST_F(WatchLinkTest, PortNumberMapsThroughTheSettingsFile) {
  // A settings entry maps COM2 to its device; without one, non-Windows systems use /dev/ttyS(n−1).
  velmq::SetProfPath("Ports", "COM2", QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(watch::WatchPortDevice(2), "/dev/ttyUSB0");
#ifndef Q_OS_WIN
  EXPECT_EQ(watch::WatchPortDevice(1), "/dev/ttyS0");
  EXPECT_EQ(watch::WatchPortDevice(3), "/dev/ttyS2");
#endif
  // Port 0 has no device.
  EXPECT_EQ(watch::WatchPortDevice(0), QString());

  link.DeviceForPort = watch::WatchPortDevice;
  port.memory = test::Memory(test::HeaderBlock(2), TwoBlockStream());
  ASSERT_EQ(Receive(2), watch::kOk);
  EXPECT_EQ(port.device, "/dev/ttyUSB0");
  EXPECT_EQ(progress.calls.at(1), "update|Data receive|COM2|Start|0| |1");

  port.events.clear();
  // With no device the link returns kPortFailed without opening anything.
  EXPECT_EQ(Receive(0), watch::kPortFailed);
  EXPECT_TRUE(port.events.empty()) << "no device to open";
}

}  // namespace
