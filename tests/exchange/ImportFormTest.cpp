// The log-data conversion's folder dialog, offscreen: where it starts, OK
// with and without a catalogue in the folder (a real click), Cancel, Help.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "exchange/Importunit.h"
#include "exchange/PredecessorLog.h"
#include "resources/Strings.h"
#include "store/Dataunit.h"
#include "store/Velm.h"
#include "tests/exchange/PredecessorFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

// Resolves links and "." or ".." parts so that folders compare equal however they were spelled. A
// path that does not exist gives an empty string.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Fixture with a scripted UI and a data module that is created over the test's folders before each
// test.
class ImportFormTest : public test::TestFolders {
 protected:
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }

  // Shows the form as the conversion command does; `operate` works it.
  int Run(TImportForm& form, const std::function<void(TImportForm&)>& operate) {
    // The scripted handler checks that the modal dialog is this form, shows it, lets operate act
    // on it and returns the form's own result. Run returns what os::ShowModal gives.
    ui.OnModal([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      form.show();
      operate(form);
      return form.result();
    });
    return os::ShowModal(form);
  }

  test::ScriptedUi ui;
  TVelmDataModule dm;
};

TEST_F(ImportFormTest, StartsInTheDataDirectoryOrElseTheProgramFolder) {
  QDir().mkpath(InProgram("OLDDATA"));
  struct Case {
    const char* name;
    QString setting;  // null: not set
    QString start;
  };
  // The Data Directory setting is used only when it names an existing folder. Unset, missing or a
  // plain file falls back to the program folder. The cases run in order, each writing the setting
  // over the last one, and the first leaves it unset.
  const Case cases[] = {
      {"not set", QString(), ProgramFolder()},
      {"a folder", InProgram("OLDDATA"), InProgram("OLDDATA")},
      {"a folder that is not there", InProgram("GONE"), ProgramFolder()},
      {"a file", InProgram("KELDORAN.FILE"), ProgramFolder()},
  };
  // The file case needs a real file at that path.
  test::WriteAll(InProgram("KELDORAN.FILE"), "x");
  for (const Case& c : cases) {
    if (!c.setting.isNull()) velmq::SetProfPath("Environmnt Settings", "Data Directory", c.setting);
    TImportForm form;
    EXPECT_EQ(Canonical(form.Folder()), Canonical(c.start)) << c.name;
    EXPECT_EQ(form.PathLabel->text(), res::LoadStr(159));
    EXPECT_EQ(form.OKButton->text(), res::LoadStr(2));
    EXPECT_EQ(form.CancelButton->text(), res::LoadStr(3));
    EXPECT_EQ(form.HelpButton->text(), res::LoadStr(4));
  }
}

TEST_F(ImportFormTest, OkStaysOpenWithoutACatalogueAndClosesWhenTheDivesAreIn) {
  const QString empty = InProgram("EMPTY");
  const QString dos = InProgram("DOS");
  QDir().mkpath(empty);
  // DOS holds a catalogue listing one dive file and that file itself; EMPTY holds neither.
  test::orvane::Put(dos, "BSKHGM.CCC", test::orvane::DosCatalogue({"M0001.HDV"}));
  test::orvane::Put(dos, "M0001.HDV", test::orvane::TextDive(test::orvane::DiveSpec{}));

  TImportForm form;
  form.SetKind(predecessor::Kind::Dos);
  form.setWindowTitle(predecessor::LogCaption(predecessor::Kind::Dos));
  const int result = Run(form, [&](TImportForm& f) {
    // The first OK, on the empty folder, leaves the form open with a message under caption 181 and
    // no record imported. The second, on DOS, imports the one dive and closes the form as
    // Accepted.
    f.SetFolder(empty);
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());  // still open after 1861
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{1861});
    EXPECT_EQ(ui.Messages()[0].captionId, 181);
    EXPECT_EQ(dm.LogTable.RecordCount(), 0);

    f.SetFolder(dos);
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  ASSERT_EQ(ui.MessageIds(), (std::vector<int>{1861, 1525}));
  // The message after the import is owned by the form.
  EXPECT_EQ(ui.Messages()[1].owner, &form);
  EXPECT_EQ(dm.LogTable.RecordCount(), 1);
  EXPECT_EQ(Canonical(form.Folder()), Canonical(dos));
}

TEST_F(ImportFormTest, CancelImportsNothingAndHelpOpensItsPage) {
  const QString windows = InProgram("WIN");
  test::orvane::Put(windows, "BSKWGM.CCC", test::orvane::WindowsCatalogue({"M0001.HDV"}));
  test::orvane::Put(windows, "M0001.HDV", test::orvane::TextDive(test::orvane::DiveSpec{}));
  TImportForm form;
  form.SetKind(predecessor::Kind::Windows);
  const int result = Run(form, [&](TImportForm& f) {
    // With a valid folder, Help and then Cancel record only the help context and import nothing.
    f.SetFolder(windows);
    QTest::mouseClick(f.HelpButton, Qt::LeftButton);
    QTest::mouseClick(f.CancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(ui.HelpContexts(), std::vector<int>{3024});
  EXPECT_TRUE(ui.MessageIds().empty());
  EXPECT_EQ(dm.LogTable.RecordCount(), 0);
}

}  // namespace
