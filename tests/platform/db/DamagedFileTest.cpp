// A damaged or truncated table is an engine error at open, never a crash.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <random>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "tests/support/TestFolders.h"

namespace {

using db::DbError;
using db::ErrorKind;
using db::FieldDef;

// Fixture that rebuilds a 60-record table before every test and keeps its bytes in good_. Each
// test writes a damaged copy over the same T.DB and opens it again.
class DamagedFileTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    // Two index definitions are declared: an unnamed one over Id and NAME over Name. Only Id and
    // Name get values, so When stays unset in every record.
    db::Table t;
    Point(t);
    t.FieldDefs() = {FieldDef::Integer("Id"), FieldDef::String("Name", 100),
                     FieldDef::DateTime("When")};
    t.IndexDefs() = {{"", {"Id"}, true, false}, {"NAME", {"Name"}, false, false}};
    t.CreateTable();
    t.Open();
    for (int id = 1; id <= 60; ++id) {
      t.Append();
      t.FieldByName("Id").SetAsInteger(id);
      t.FieldByName("Name").SetAsString(QStringLiteral("n%1").arg(id));
      t.Post();
    }
    // good_ is read only after Close, so it holds the file exactly as the closed table left it.
    t.Close();
    good_ = test::ReadAll(InProgram("T.DB"));
  }
  // Every table opened by the fixture is pointed here, so each test reopens the one file that
  // SetUp wrote.
  void Point(db::Table& t) {
    t.SetDatabaseName(ProgramFolder());
    t.SetTableName("T.DB");
  }
  // Writes the low 16 bits of v little-endian at at and at + 1. For example, 0xF800 becomes the
  // byte 0x00 followed by 0xF8.
  static void Le16(QByteArray& b, int at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  // Reads bytes 2 and 3 of the intact file as a little-endian 16-bit number. For example, the
  // bytes 0x00 and 0x08 give 2048.
  int HeaderSize() const {
    return static_cast<unsigned char>(good_[2]) | (static_cast<unsigned char>(good_[3]) << 8);
  }
  // Byte 5 counts units of 1024 bytes, so a byte value of 2 gives 2048.
  int BlockSize() const { return static_cast<unsigned char>(good_[5]) * 1024; }
  // Opens the table; returns the error kind, or nothing when it opened.
  std::optional<ErrorKind> OpenError(const QByteArray& bytes, int* records = nullptr) {
    // Every record's Name is read, so damage past the header surfaces before success is reported.
    // records is set only when the whole walk succeeds, and every error must carry a message.
    test::WriteAll(InProgram("T.DB"), bytes);
    db::Table t;
    Point(t);
    try {
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) t.FieldByName("Name").AsString();
      if (records) *records = t.RecordCount();
      return std::nullopt;
    } catch (const DbError& e) {
      EXPECT_FALSE(e.Message().isEmpty());
      return e.Kind();
    }
  }
  QByteArray good_;
};

TEST_F(DamagedFileTest, EachDamageIsReportedAsCorruption) {
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  // hs and bs come from good_, so every lambda damages offsets taken from the intact layout,
  // whatever the damage does to them.
  const int hs = HeaderSize();
  const int bs = BlockSize();
  const std::vector<Case> cases = {
      {"empty file", [](QByteArray& b) { b.clear(); }},
      {"cut in the fixed header", [](QByteArray& b) { b.truncate(0x50); }},
      {"cut in the field list", [](QByteArray& b) { b.truncate(0x100); }},
      {"only the header left", [hs](QByteArray& b) { b.truncate(hs); }},
      {"cut inside the last block's records", [](QByteArray& b) { b.truncate(b.size() - 3000); }},
      {"record size changed", [](QByteArray& b) { b[0] = static_cast<char>(b[0] + 1); }},
      {"header size beyond the file", [](QByteArray& b) { Le16(b, 2, 0xF800); }},
      {"header size too small", [](QByteArray& b) { Le16(b, 2, 0x10); }},
      {"file type of an index", [](QByteArray& b) { b[4] = 1; }},
      {"block size 0", [](QByteArray& b) { b[5] = 0; }},
      {"unknown field type", [](QByteArray& b) { b[0x78 + 2] = 0x42; }},
      {"no fields", [](QByteArray& b) { Le16(b, 0x21, 0); }},
      {"more key fields than fields", [](QByteArray& b) { Le16(b, 0x23, 9); }},
      {"version byte out of range", [](QByteArray& b) { b[0x39] = 0x30; }},
      {"encrypted", [](QByteArray& b) { b[0x5C] = 0x12; }},
      {"first block past the file", [](QByteArray& b) { Le16(b, 0x0E, 900); }},
      {"more blocks than the file holds", [](QByteArray& b) { Le16(b, 0x0C, 900); }},
      {"chain loops back", [hs](QByteArray& b) { Le16(b, hs, 1); }},
      {"record count beyond the block", [hs](QByteArray& b) { Le16(b, hs + 4, 0x7000); }},
      {"record count not a multiple", [hs](QByteArray& b) { Le16(b, hs + 4, 7); }},
      {"keys out of order", [hs](QByteArray& b) { b[hs + 6 + 3] = static_cast<char>(0x7F); }},
      {"field names unterminated",
       [hs](QByteArray& b) {
         // Every zero byte from 0x78 up to the header's end becomes 'x', so no name in that range
         // keeps a terminator.
         for (int i = 0x78; i < hs; ++i) {
           if (b[i] == 0) b[i] = 'x';
         }
       }},
      {"block next past the blocks", [hs, bs](QByteArray& b) { Le16(b, hs + bs, 0xFFFF); }},
      // Damage that leaves a readable but shorter chain: the header's
      // record count no longer matches what the chain reaches.
      {"first block zeroed", [hs, bs](QByteArray& b) { b.replace(hs, bs, QByteArray(bs, 0)); }},
      {"chain cut after the first block", [hs](QByteArray& b) { Le16(b, hs, 0); }},
      {"a block counts one record less",
       [hs](QByteArray& b) { Le16(b, hs + 4, (b[hs + 4] & 0xFF | (b[hs + 5] & 0xFF) << 8) - 112); }},
      {"header count one more", [](QByteArray& b) { b[0x06] = static_cast<char>(b[0x06] + 1); }},
  };
  // Each case starts from a fresh copy of good_, so damage never accumulates across cases.
  for (const Case& c : cases) {
    QByteArray bytes = good_;
    c.damage(bytes);
    const auto kind = OpenError(bytes);
    // ASSERT stops the whole test at the first case that opens, and the message names that case.
    ASSERT_TRUE(kind.has_value()) << c.name << " opened";
    EXPECT_EQ(*kind, ErrorKind::Corruption) << c.name;
  }
}

TEST_F(DamagedFileTest, ABlockOutsideTheChainThatHoldsRecordsIsNeverReused) {
  // 18 records a block: blocks 1-3 full, block 4 holds 6. The chain is cut
  // after block 3 and the header made to agree, as a repair by hand might.
  const int hs = HeaderSize();
  const int bs = BlockSize();
  QByteArray bytes = good_;
  // Zero goes into the first two bytes of the third block, the same spot the "chain loops back"
  // case writes at hs. Then 54 = 3 × 18 goes into the header count at 0x06 so the header and the
  // chain agree.
  Le16(bytes, hs + 2 * bs, 0);
  Le16(bytes, 0x06, 54);
  test::WriteAll(InProgram("T.DB"), bytes);
  {
    db::Table t;
    Point(t);
    t.Open();
    ASSERT_EQ(t.RecordCount(), 54);
    // 40 records at 18 per block cannot fit in the free space of block 3 alone.
    for (int id = 100; id < 140; ++id) {  // needs new blocks
      t.Append();
      t.FieldByName("Id").SetAsInteger(id);
      t.Post();
    }
  }
  // The fourth block, at hs + 3 × bs, must still match good_ byte for byte once t has gone out of
  // scope.
  EXPECT_EQ(test::ReadAll(InProgram("T.DB")).mid(hs + 3 * bs, bs), good_.mid(hs + 3 * bs, bs));
}

TEST_F(DamagedFileTest, ImpossibleDateValuesAreReportedWhenRead) {
  // "When" of the first record: after Id (4) and Name (100).
  const int at = HeaderSize() + 6 + 104;
  // Each pattern overwrites the 8 bytes of the first record's When. Open runs outside the try, so
  // it must succeed, and only reading the field may raise Corruption.
  for (const char* bytes : {"FFFFFFFFFFFFFFFF", "7FF8000000000000", "8000000000000001"}) {
    QByteArray file = good_;
    file.replace(at, 8, QByteArray::fromHex(bytes));
    test::WriteAll(InProgram("T.DB"), file);
    db::Table t;
    Point(t);
    t.Open();
    try {
      t.FieldByName("When").AsString();
      ADD_FAILURE() << bytes << " read as a date";
    } catch (const DbError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::Corruption) << bytes;
    }
  }
}

TEST_F(DamagedFileTest, DamagedIndexDefinitionsAreReported) {
  // SetUp's table left this index definition file. One case replaces it outright; the others
  // append a line to its valid contents.
  const QByteArray kix = test::ReadAll(InProgram("T.KIX"));
  const std::pair<const char*, QByteArray> cases[] = {
      {"foreign file", "hello"},
      {"unknown field", kix + "X\t\tNoSuchField\r\n"},
      {"bad option", kix + "X\tQ\tName\r\n"},
      {"no fields", kix + "X\t\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    test::WriteAll(InProgram("T.KIX"), bytes);
    db::Table t;
    Point(t);
    try {
      t.Open();
      ADD_FAILURE() << name << " opened";
    } catch (const DbError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::Corruption) << name;
    }
  }
}

TEST_F(DamagedFileTest, EveryTruncationAndRandomDamageFailsCleanly) {
  // A cut in the zeros after the last record loses nothing and may open.
  for (int size = 0; size < good_.size(); size += 61) {
    int records = 0;
    const auto error = OpenError(good_.left(size), &records);
    EXPECT_TRUE(error.has_value() || records == 60) << "cut at " << size;
  }
  // The fixed seed gives the same 300 rounds on every run, so a failing round can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes = good_;
    for (int k = 0; k < 4; ++k) {
      // Four random positions each get a random byte. The same position can be hit twice.
      bytes[static_cast<int>(rng() % static_cast<unsigned>(bytes.size()))] =
          static_cast<char>(rng());
    }
    // Opens with every record the header promised, or reports; never a
    // shorter table, a crash or a read out of bounds.
    int records = -1;
    // records starts at -1, so an open that never sets the count cannot pass as 60.
    const auto error = OpenError(bytes, &records);
    EXPECT_TRUE(error.has_value() || records == 60) << "round " << round << ": " << records;
  }
}

}  // namespace
