/*
 * Exercises the C-style profile functions through the files they leave in a temporary program
 * folder. The areas covered are the Windows-folder profile, the user store under USERCONF, binary
 * graph and window-placement records, log counters, numbered album files and folder helpers. The
 * fixture creates USERCONF and LOG and stores the LOG folder in the Windows-folder profile under
 * Config/Log Dir. The album tests rely on that entry to find their files when they pass a null
 * path. Results are checked along with output buffers, which must be filled even when nothing is
 * found.
 */
#include "profile_library/velm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <string>

#include "tests/support/TestFolders.h"

namespace {

class VelmTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    QDir(ProgramFolder()).mkdir("USERCONF");
    QDir(ProgramFolder()).mkdir("LOG");
    // With a null path, album files are expected in this LOG folder; album 7, for example, appears
    // there as VELM0007.ALB.
    set_prof_path("Config", "Log Dir", InProgram("LOG").toLocal8Bit().constData(), "KELDORAN.INI");
  }
  std::string Uconf(const char* name) const {
    return InProgram(QStringLiteral("USERCONF/") + name).toStdString();
  }
};

TEST_F(VelmTest, KeldoranIniLivesInTheWindowsFolder) {
  EXPECT_EQ(set_prof_int("Config", "Serial Port", 10, 3, "KELDORAN.INI"), 1);
  // The file is written in the fixture's Windows folder, and the lower-case read below still finds
  // the entry.
  EXPECT_TRUE(QFile::exists(InWindows("KELDORAN.INI")));
  EXPECT_EQ(get_prof_int("config", "serial port", 10, "KELDORAN.INI"), 3);
  // A missing key reads as 0.
  EXPECT_EQ(get_prof_int("Config", "Absent", 10, "KELDORAN.INI"), 0);

  char out[260];
  // A result of 0 still leaves an empty, terminated string in out.
  EXPECT_EQ(get_prof_path("Config", "Absent", "KELDORAN.INI", 260, out), 0);
  EXPECT_STREQ(out, "");
  set_prof_path("Config", "Top Dir", "/data/dives", "KELDORAN.INI");
  EXPECT_EQ(get_prof_path("Config", "Top Dir", "KELDORAN.INI", 260, out), 1);
  EXPECT_STREQ(out, "/data/dives");
  // A size of 5 leaves room for four characters plus the terminator.
  EXPECT_EQ(get_prof_path("Config", "Top Dir", "KELDORAN.INI", 5, out), 1);
  EXPECT_STREQ(out, "/dat");  // cut to the buffer, always terminated
}

TEST_F(VelmTest, UserConfigurationStore) {
  char out[260];
  EXPECT_EQ(get_uconf_string("Default", "Diver", 21, out), 0);
  EXPECT_EQ(set_uconf_string("Default", "Diver", "Ann Example"), 1);
  EXPECT_EQ(get_uconf_string("default", "DIVER", 21, out), 1);
  EXPECT_STREQ(out, "Ann Example");

  EXPECT_EQ(set_uconf_int("Weather", "Count", 10, 2), 1);
  EXPECT_EQ(set_uconf_index_data("Weather", 1, "Sunny"), 1);
  // An empty value is stored and reads back as an empty string.
  EXPECT_EQ(set_uconf_index_data("Weather", 2, ""), 1);
  EXPECT_EQ(get_uconf_int("Weather", "Count", 10), 2);
  get_uconf_index_data("Weather", 1, 13, out);
  EXPECT_STREQ(out, "Sunny");
  get_uconf_index_data("Weather", 2, 13, out);
  EXPECT_STREQ(out, "");

  // A null key and value empty the section.
  EXPECT_EQ(set_uconf_string("Weather", nullptr, nullptr), 1);
  // Clearing Weather removes its Count, while the Default section written earlier stays readable.
  EXPECT_EQ(get_uconf_int("Weather", "Count", 10), 0);
  EXPECT_EQ(get_uconf_string("Default", "Diver", 21, out), 1);

  EXPECT_EQ(path_uconf_dir(out), 1);
  // Comparing QDir objects rather than strings lets the returned path differ in spelling, such as
  // a trailing separator.
  EXPECT_EQ(QDir(QString::fromLocal8Bit(out)), QDir(InProgram("USERCONF")));
}

TEST_F(VelmTest, WithoutAUserConfigurationFolderNothingIsStored) {
  QDir(InProgram("USERCONF")).removeRecursively();
  char out[260] = "x";
  EXPECT_EQ(path_uconf_dir(out), 0);
  // Without the folder the write reports 0, and there is nothing to read back.
  EXPECT_EQ(set_uconf_int("Measure", "Mode", 10, 2), 0);
  EXPECT_EQ(get_uconf_int("Measure", "Mode", 10), 0);
}

TEST_F(VelmTest, GraphRecordsComeBackByteExact) {
  VelmGraphConf conf;
  auto* bytes = reinterpret_cast<unsigned char*>(&conf);
  // Every byte, padding included, is set from its offset, so the memcmp below catches any field
  // stored or restored out of place.
  for (std::size_t i = 0; i < sizeof conf; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + 7);
  conf.Reserved = static_cast<int32_t>(0xDEADBEEF);
  EXPECT_EQ(set_graph_conf(&conf), 1);
  VelmGraphConf back;
  std::memset(&back, 0, sizeof back);
  EXPECT_EQ(get_graph_conf(&back), 1);
  EXPECT_EQ(0, std::memcmp(&conf, &back, sizeof conf));

  for (int line = 0; line < 8; ++line) {
    const VelmGraphLine l{1, line, 2 * line, 3 * line, line + 1};
    // Indexes 0 through 7 are stored; 8 is rejected below.
    EXPECT_EQ(set_graph_line(line, &l), 1);
  }
  for (int line = 0; line < 8; ++line) {
    VelmGraphLine l{};
    EXPECT_EQ(get_graph_line(line, &l), 1);
    EXPECT_EQ(l.Green, 2 * line);
    EXPECT_EQ(l.Width, line + 1);
  }
  VelmGraphLine bad{};
  EXPECT_EQ(set_graph_line(8, &bad), 0);
}

TEST_F(VelmTest, GraphDefaultsWhenNothingIsStored) {
  VelmGraphConf conf{};
  EXPECT_EQ(get_graph_conf(&conf), 0);
  EXPECT_NE(conf.Flags & 0x00000100, 0);  // plain colour background
  EXPECT_NE(conf.Flags & 0x01000000, 0);  // grid shown
  VelmGraphLine line{};
  EXPECT_EQ(get_graph_line(0, &line), 0);
  EXPECT_EQ(line.Red, 255);
  EXPECT_EQ(line.Width, 1);
}

TEST_F(VelmTest, DamagedStoresReadAsAbsent) {
  VelmGraphConf conf{};
  conf.Reserved = 77;
  set_graph_conf(&conf);
  VelmWindowPlacement p{44, 0, 1, 0, 0, 0, 0, 10, 20, 810, 620};
  set_window_place("Main", &p);
  // Cut both files in the middle of their records.
  for (const char* name : {"GRAPH.INI", "PLACES.INI"}) {
    QFile f(QString::fromStdString(Uconf(name)));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Halving the size cuts each record partway, and both readers must then treat their store as
    // absent.
    f.resize(f.size() / 2);
  }
  VelmGraphConf back{};
  EXPECT_EQ(get_graph_conf(&back), 0);
  // Reserved not being 77 shows that the damaged record was not copied out.
  EXPECT_NE(back.Reserved, 77);
  VelmWindowPlacement q{};
  EXPECT_EQ(get_window_place("Main", &q), 0);
  EXPECT_EQ(q.length, 0u);
  // Binary garbage in the user store.
  QByteArray junk(3000, '\0');
  // Neither the string read nor the integer read may find anything in these bytes.
  for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131) & 0xFF);
  test::WriteAll(QString::fromStdString(Uconf("USERCONF.INI")), junk);
  char out[32];
  EXPECT_EQ(get_uconf_string("Default", "Diver", 21, out), 0);
  EXPECT_EQ(get_uconf_int("Measure", "Mode", 10), 0);
}

TEST_F(VelmTest, WindowPlacements) {
  VelmWindowPlacement none{};
  none.length = 99;
  EXPECT_EQ(get_window_place("Graph", &none), 0);
  EXPECT_EQ(none.length, 0u);  // always filled
  // Negative positions must come back unchanged; memcmp compares every byte of the round trip.
  VelmWindowPlacement p{44, 0, 3, -1, -1, -1, -1, 10, 20, 810, 620};
  EXPECT_EQ(set_window_place("Graph", &p), 1);
  VelmWindowPlacement q{};
  EXPECT_EQ(get_window_place("Graph", &q), 1);
  EXPECT_EQ(0, std::memcmp(&p, &q, sizeof p));
}

TEST_F(VelmTest, LogCounters) {
  EXPECT_EQ(get_log_int("Count", "Serial", 10), 0);
  EXPECT_EQ(set_log_int("Count", "Serial", 10, 42), 1);
  EXPECT_EQ(get_log_int("Count", "Serial", 10), 42);
}

// The strings are copied at most to size minus one into a zeroed record, so they stay terminated.
VelmAlbumData Album(int kind, const char* comment, const char* capture) {
  VelmAlbumData d{};
  d.Kind = kind;
  std::strncpy(d.Comment, comment, sizeof d.Comment - 1);
  std::strncpy(d.Capture, capture, sizeof d.Capture - 1);
  return d;
}

TEST_F(VelmTest, AlbumEntriesWithTheSamePathShareOneRecord) {
  // The blanks and equals sign test that the path survives as a key, and listing it twice makes
  // both index entries resolve to one record.
  const char* pic = "/photos/Reef = 1.jpg";
  EXPECT_EQ(set_album_prof_int(7, "List", "Count", 10, 2, nullptr), 1);
  EXPECT_TRUE(QFile::exists(InProgram("LOG/VELM0007.ALB")));
  set_album_prof_idx_data(7, "List", 1, pic, nullptr);
  set_album_prof_idx_data(7, "List", 2, pic, nullptr);
  auto first = Album(1, "first", "");
  auto second = Album(1, "second", "");
  set_album_prof_data(7, pic, &first, nullptr);
  set_album_prof_data(7, pic, &second, nullptr);

  char path[260];
  EXPECT_EQ(get_album_prof_int(7, "List", "Count", 10, nullptr), 2);
  for (int i = 1; i <= 2; ++i) {
    get_album_prof_idx_data(7, "List", i, 260, path, nullptr);
    EXPECT_STREQ(path, pic);
    VelmAlbumData d{};
    EXPECT_EQ(get_album_prof_data(7, path, &d, nullptr), 1);
    EXPECT_STREQ(d.Comment, "second");  // the record written last
  }
  VelmAlbumData d{};
  // Path lookup is case-sensitive and album 8 has no file, so both reads report
  // VELM_NO_ALBUM_DATA.
  EXPECT_EQ(get_album_prof_data(7, "/photos/reef = 1.jpg", &d, nullptr), VELM_NO_ALBUM_DATA);
  EXPECT_EQ(get_album_prof_data(8, pic, &d, nullptr), VELM_NO_ALBUM_DATA);
}

// A batch collects an album's writes and puts them in the file in one
// write; until then the file stays as it was, and reads see the batch.
TEST_F(VelmTest, AnAlbumBatchWritesTheFileOnceAtItsEnd) {
  set_album_prof_int(5, "List", "Count", 10, 1, nullptr);
  const QString file = InProgram("LOG/VELM0005.ALB");
  QFile before(file);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  // These bytes are kept to prove that the batch writes nothing to the file before its end.
  const QByteArray old = before.readAll();
  before.close();

  EXPECT_EQ(begin_album_batch(5, nullptr), 1);
  const auto picture = Album(1, "Wreck", "");
  EXPECT_EQ(set_album_prof_int(5, "List", "Count", 10, 2, nullptr), 1);
  EXPECT_EQ(set_album_prof_idx_data(5, "List", 2, "/photos/wreck.jpg", nullptr), 1);
  EXPECT_EQ(set_album_prof_data(5, "/photos/wreck.jpg", &picture, nullptr), 1);
  // Reads during the batch see its pending Count of 2 while the file still holds 1.
  EXPECT_EQ(get_album_prof_int(5, "List", "Count", 10, nullptr), 2);
  QFile during(file);
  ASSERT_TRUE(during.open(QIODevice::ReadOnly));
  EXPECT_EQ(during.readAll(), old);
  during.close();

  EXPECT_EQ(end_album_batch(5, nullptr), 1);
  EXPECT_EQ(end_album_batch(5, nullptr), 0);  // none open any more
  EXPECT_EQ(get_album_prof_int(5, "List", "Count", 10, nullptr), 2);
  VelmAlbumData d{};
  EXPECT_EQ(get_album_prof_data(5, "/photos/wreck.jpg", &d, nullptr), 1);
  EXPECT_STREQ(d.Comment, "Wreck");

  // A batch whose file cannot be written says so at its end.
  const QByteArray nowhere = InProgram("no such folder/VELM0006.ALB").toLocal8Bit();
  EXPECT_EQ(begin_album_batch(6, nowhere.constData()), 1);
  set_album_prof_int(6, "List", "Count", 10, 1, nowhere.constData());
  // Begin still succeeds with a path that cannot be written; the failure shows only at the end,
  // which returns 0.
  EXPECT_EQ(end_album_batch(6, nowhere.constData()), 0);
}

TEST_F(VelmTest, AnAlbumFileCopiedToAnotherNumberStaysReadable) {
  const auto movie = Album(2, "Manta", "VIDE0001.JPG");
  set_album_prof_int(3, "List", "Count", 10, 1, nullptr);
  set_album_prof_idx_data(3, "List", 1, "/movies/manta.avi", nullptr);
  set_album_prof_data(3, "/movies/manta.avi", &movie, nullptr);
  ASSERT_TRUE(QFile::copy(InProgram("LOG/VELM0003.ALB"), InProgram("LOG/VELM0042.ALB")));

  // The copy is found through number 42 alone, so nothing inside the file ties it to number 3.
  EXPECT_EQ(get_album_prof_int(42, "List", "Count", 10, nullptr), 1);
  VelmAlbumData d{};
  EXPECT_EQ(get_album_prof_data(42, "/movies/manta.avi", &d, nullptr), 1);
  EXPECT_EQ(0, std::memcmp(&d, &movie, sizeof d));
  // Addressed by path, the number does not matter at all.
  const std::string other = InProgram("elsewhere.ALB").toStdString();
  QFile::copy(InProgram("LOG/VELM0003.ALB"), QString::fromStdString(other));
  EXPECT_EQ(get_album_prof_data(999, "/movies/manta.avi", &d, other.c_str()), 1);
}

TEST_F(VelmTest, FolderUtilities) {
  char out[260];
  make_pathname("/a/b", "C.LST", out);
  EXPECT_STREQ(out, "/a/b/C.LST");
  make_pathname("/a/b/", "C.LST", out);
  // A trailing separator on the folder does not double the slash.
  EXPECT_STREQ(out, "/a/b/C.LST");

  char line[] = "Diver name\r\n";
  // set_null cuts the line at its CR LF ending.
  set_null(line);
  EXPECT_STREQ(line, "Diver name");
  char padded[] = "Reef      ";
  blk_del(padded);
  EXPECT_STREQ(padded, "Reef");
  char blank[] = "    ";
  blk_del(blank);
  // A string that is all blanks is cut to empty.
  EXPECT_STREQ(blank, "");

  QDir(ProgramFolder()).mkpath("SRC/sub");
  test::WriteAll(InProgram("SRC/VIDE0001.JPG"), "jpeg");
  test::WriteAll(InProgram("SRC/VIDE0002.JPG"), "jpeg2");
  // The source also has a subfolder; any nonzero result counts as success, and only one copied
  // file's content is compared.
  EXPECT_NE(CopyDir(InProgram("SRC").toLocal8Bit().constData(),
                    InProgram("DST").toLocal8Bit().constData()), 0);
  EXPECT_EQ(test::ReadAll(InProgram("DST/VIDE0002.JPG")), "jpeg2");
  EXPECT_EQ(CopyDir(InProgram("NOPE").toLocal8Bit().constData(),
                    InProgram("DST").toLocal8Bit().constData()), 0);

  EXPECT_EQ(delete_dir(InProgram("SRC").toLocal8Bit().constData()), 1);
  EXPECT_FALSE(QDir(InProgram("SRC")).exists());
  EXPECT_EQ(delete_dir(InProgram("SRC").toLocal8Bit().constData()), 1);  // already gone
}

}  // namespace
