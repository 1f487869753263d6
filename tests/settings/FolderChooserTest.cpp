#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include "settings/Direditunit.h"
#include "settings/Dirselectunit.h"
#include "settings/FolderCreate.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"

namespace {

class FolderChooserTest : public test::TestFolders {
 protected:
  // Answers the folder name dialog with `typed` (OK) and counts it.
  void TypeFolder(const QString& typed) {
    ui.OnModal([typed](QDialog& dialog) {
      auto* edit = dynamic_cast<TDirEditDlg*>(&dialog);
      if (edit == nullptr) return int(QDialog::Rejected);
      edit->DirEdit->setText(typed);
      return int(QDialog::Accepted);
    });
  }
  test::ScriptedUi ui;
};

TEST_F(FolderChooserTest, CreatesEveryMissingLevelAndReportsWhatItFound) {
  const QString deep = InProgram("a/b/c");
  EXPECT_EQ(folders::CreateFolderPath(deep), folders::CreateOutcome::Created);
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_EQ(folders::CreateFolderPath(deep), folders::CreateOutcome::Existed);

  // A file where a folder should be: the levels above it stay, nothing below.
  QDir(ProgramFolder()).mkdir("x");
  test::WriteAll(InProgram("x/file"), "data");
  EXPECT_EQ(folders::CreateFolderPath(InProgram("y/z")), folders::CreateOutcome::Created);
  EXPECT_EQ(folders::CreateFolderPath(InProgram("x/file/sub/deeper")), folders::CreateOutcome::Failed);
  EXPECT_FALSE(QFileInfo::exists(InProgram("x/file/sub")));
  EXPECT_EQ(folders::CreateFolderPath(InProgram("x/file")), folders::CreateOutcome::Failed);
}

TEST_F(FolderChooserTest, NewFolderMovesToTheDeepestNewLevelOnlyWhenItCreatedOne) {
  TDirSelectForm form;
  form.SetPurpose(folders::kExport);
  form.SetDirectory(ProgramFolder());
  ASSERT_TRUE(form.CreateButton->isEnabled());

  TypeFolder(InProgram("one/two/three"));
  form.CreateButton->click();
  EXPECT_TRUE(QFileInfo(InProgram("one/two")).isDir());
  EXPECT_EQ(form.Directory(), InProgram("one/two/three"));

  // An existing folder: nothing is created and the tree stays where it was.
  TypeFolder(InProgram("one"));
  form.CreateButton->click();
  EXPECT_EQ(form.Directory(), InProgram("one/two/three"));

  // A typed relative path is taken below the folder shown.
  TypeFolder("four");
  form.CreateButton->click();
  EXPECT_EQ(form.Directory(), InProgram("one/two/three/four"));

  // Cancel creates nothing.
  ui.OnModal([](QDialog& d) {
    if (auto* edit = dynamic_cast<TDirEditDlg*>(&d)) edit->DirEdit->setText("never");
    return int(QDialog::Rejected);
  });
  form.CreateButton->click();
  EXPECT_FALSE(QFileInfo::exists(InProgram("one/two/three/four/never")));
  EXPECT_EQ(ui.ModalCount(), 4);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FolderChooserTest, ThePredecessorPurposesAcceptOnlyAFolderWithTheirMarker) {
  test::WriteAll(InProgram("ZEPGRPH.COF"), "x");
  struct Case {
    int purpose;
    bool accepted;
    int caption;
  };
  const Case cases[] = {
      {folders::kDosPredecessor, true, 0},
      {folders::kWindowsPredecessor, false, 180},
      {folders::kPackageImport, true, 0},
  };
  for (const Case& c : cases) {
    ui.Clear();
    TDirSelectForm form;
    form.SetPurpose(c.purpose);
    form.SetDirectory(ProgramFolder());
    form.OKButton->click();
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.purpose;
    if (c.caption == 0) {
      EXPECT_TRUE(ui.Messages().empty()) << c.purpose;
    } else {
      ASSERT_EQ(ui.MessageIds(), std::vector<int>({1862})) << c.purpose;
      EXPECT_EQ(ui.Messages()[0].captionId, c.caption);
      EXPECT_EQ(ui.Messages()[0].icon, os::MsgIcon::Warning);
    }
  }
  // With the Windows marker as well, the Windows purpose accepts; without
  // the DOS marker the DOS purpose refuses under its own caption.
  test::WriteAll(InProgram("USERSET.LST"), "x");
  QFile::remove(InProgram("ZEPGRPH.COF"));
  ui.Clear();
  TDirSelectForm windows;
  windows.SetPurpose(folders::kWindowsPredecessor);
  windows.SetDirectory(ProgramFolder());
  windows.OKButton->click();
  EXPECT_EQ(windows.result(), QDialog::Accepted);
  TDirSelectForm dos;
  dos.SetPurpose(folders::kDosPredecessor);
  dos.SetDirectory(ProgramFolder());
  dos.OKButton->click();
  EXPECT_NE(dos.result(), QDialog::Accepted);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].captionId, 181);
}

TEST_F(FolderChooserTest, PurposeSetsTheNewFolderButtonAndTheHelpContext) {
  struct Case {
    int purpose;
    bool visible, enabled;
    int help;
  };
  const Case cases[] = {
      {folders::kPackageImport, true, false, 3023}, {folders::kEnvironment, true, true, 3005},
      {folders::kExport, true, true, 3022},         {folders::kWindowsPredecessor, false, true, 3024},
      {folders::kDosPredecessor, false, true, 3024},
  };
  for (const Case& c : cases) {
    TDirSelectForm form;
    form.SetPurpose(c.purpose);
    EXPECT_EQ(form.CreateButton->isVisibleTo(&form), c.visible) << c.purpose;
    EXPECT_EQ(form.CreateButton->isEnabled(), c.enabled) << c.purpose;
    form.HelpButton->click();
    EXPECT_EQ(ui.HelpContexts().back(), c.help) << c.purpose;
  }
  // A caller that disables New Folder gets the import's help.
  TDirSelectForm form;
  form.SetPurpose(folders::kExport);
  form.CreateButton->setEnabled(false);
  form.HelpButton->click();
  EXPECT_EQ(ui.HelpContexts().back(), 3023);
}

}  // namespace

// The tree reads folders in the background and sorts them a moment later;
// the folder the dialog starts in must still be the one in view, however
// many folders lie before it.
TEST_F(FolderChooserTest, TheStartFolderIsInViewOnceTheTreeHasReadItsWay) {
  const QString base = InProgram("many");
  for (int i = 0; i < 300; ++i) QDir().mkpath(QStringLiteral("%1/d%2").arg(base).arg(i, 3, 10, QChar(u'0')));
  const QString start = base + QStringLiteral("/d250");
  QDir().mkpath(start + QStringLiteral("/inner"));
  TDirSelectForm form;
  form.SetDirectory(start);
  form.resize(420, 320);
  form.show();
  QTreeView* tree = form.findChild<QTreeView*>(QStringLiteral("DirectoryListBox"));
  ASSERT_NE(tree, nullptr);
  const auto inView = [tree] {
    const QModelIndex current = tree->currentIndex();
    return current.isValid() && tree->viewport()->rect().contains(tree->visualRect(current));
  };
  QElapsedTimer waited;
  waited.start();
  // Long enough for the reads and the sort that follows them.
  while (waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(inView());
  EXPECT_EQ(form.Directory(), QDir::cleanPath(start));
}
