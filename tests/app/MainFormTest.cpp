/*
 * Checks the main window's fixed layout (the menu tree, and the tool buttons with their positions,
 * hints and pictures) and how its commands behave. This covers the detail panel toggle kept in
 * step between button and menu item, the commands built disabled, and the commands that open
 * dialogs. ScriptedUi catches each modal dialog and message, records message ids and runs the
 * test's handler for every dialog. The free-space tests replace the disk space source with 1 MiB.
 * That makes the article setting and receive commands stop with message 1830 before any dialog,
 * and the tests clear the replacement afterwards.
 */
#include "app/Mainunit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/os/FreeSpace.h"
#include "store/Dataunit.h"
#include "app/JournalGrid.h"
#include "store/JournalRecords.h"
#include "settings/Setunit.h"
#include "settings/Uitemreg.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFolders.h"
#include "watchlink/Commainunit.h"

namespace {

TEST(MainForm, MenuTreeCaptionsAndOrder) {
  TMainForm form;
  EXPECT_EQ(form.windowTitle(), "KELDORAN GRAPH 2");
  struct Menu {
    const char* name;
    const char* caption;
    std::vector<std::pair<const char*, const char*>> items;  // separators: caption ""
  };
  const std::vector<Menu> menus = {
      {"File", "&Files",
       {{"NewEdit", "&New edit..."}, {"Edit", "&Edit..."}, {"Del", "&Delete"},
        {"AlbMenu", "&Album edit..."}, {"N1", ""}, {"HTML", "&Html write..."},
        {"Print", "&Print..."}, {"N2", ""}, {"Exit", "E&xit"}}},
      {"Display", "Disp&lay",
       {{"Serch", "&Search..."}, {"GraphDisp", "&Graph draw"}, {"N5", ""},
        {"LogDisp", "Display &Journal"}, {"AlbumMenu", "&Album thumbnail display"}}},
      {"Setting", "&Setting",
       {{"Config", "&Environment setting..."}, {"User", "Journal &User defind article..."},
        {"Log", "Journal &article setting..."}}},
      {"Option", "&Option",
       {{"DataRecv", "data &Receive..."}, {"Export", "&Export..."}, {"Import", "&Import..."},
        {"UddfExport", "Export to &UDDF..."}, {"UddfImport", "Import from U&DDF..."}, {"N3", ""},
        {"Ver1", "Data exchange from Orvane for &Windows..."},
        {"Dos", "Data exchange from Orvane for &DOS..."}}},
      {"Help", "&Help", {{"Cont", "&Help Topics"}, {"N4", ""}, {"Version", "&About keldorangraph..."}}},
  };
  const QList<QAction*> top = form.menuBar()->actions();
  // Expects one menu per top-level menu bar action, in this order.
  ASSERT_EQ(top.size(), static_cast<qsizetype>(menus.size()));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    QMenu* menu = top[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), menus[m].name);
    EXPECT_EQ(menu->title(), menus[m].caption);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].name;
    for (qsizetype i = 0; i < items.size(); ++i) {
      const auto& [name, caption] = menus[m].items[static_cast<std::size_t>(i)];
      EXPECT_EQ(items[i]->objectName(), name);
      // A separator is expected exactly where the caption is empty, and only the other items have
      // their text checked.
      EXPECT_EQ(items[i]->isSeparator(), *caption == '\0') << name;
      if (*caption != '\0') {
        EXPECT_EQ(items[i]->text(), caption);
      }
    }
  }
  // The journal display item starts checked, as does the DiarySpdBtn checked below.
  EXPECT_TRUE(form.Item("LogDisp")->isChecked());
}

TEST(MainForm, ToolButtonsPositionsHintsAndPictures) {
  TMainForm form;
  // Left edges advance by 30 within a group (88, 118, 148, 178) and by more between groups (178 to
  // 216). Every button is 29 by 26 with an icon.
  const std::vector<std::tuple<const char*, int, const char*>> buttons = {
      {"DiarySpdBtn", 8, "Display Journal"}, {"GraphSpdBtn", 48, "Graph draw"},
      {"PrintSpdBtn", 88, "Print"},          {"HTMLSpdBtn", 118, "Html write"},
      {"NewSpdBtn", 148, "New edit"},        {"EditSpdBtn", 178, "Edit"},
      {"SerchSpdBtn", 216, "Search"},        {"TopSpdBtn", 250, "First Record"},
      {"PrevSpdBtn", 280, "Previous Record"}, {"NextSpdBtn", 310, "Next Record"},
      {"LastSpdBtn", 340, "Last Record"},    {"RecvSpdBtn", 378, "Data receive"},
      {"ExpSpdBtn", 408, "Export"},          {"AlbEditSpdBtn", 438, "Album edit"},
  };
  for (const auto& [name, left, hint] : buttons) {
    QToolButton* b = form.Button(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->geometry().left(), left) << name;
    EXPECT_EQ(b->size(), QSize(29, 26)) << name;
    EXPECT_EQ(b->toolTip(), hint) << name;
    EXPECT_FALSE(b->icon().isNull()) << name;
  }
  EXPECT_TRUE(form.Button("DiarySpdBtn")->isCheckable());
  EXPECT_TRUE(form.Button("DiarySpdBtn")->isChecked());
  EXPECT_TRUE(form.Button("SerchSpdBtn")->isCheckable());
  EXPECT_FALSE(form.Button("SerchSpdBtn")->isChecked());
  EXPECT_EQ(form.findChild<QLabel*>("TotalLabel")->text(), "Number of Rec.");
}

TEST(MainForm, DetailPanelToggleKeepsButtonAndMenuInStep) {
  TMainForm form;
  form.show();
  QWidget* panel = form.findChild<QWidget*>("LogScrollBox");
  QToolButton* button = form.Button("DiarySpdBtn");
  QAction* item = form.Item("LogDisp");

  button->click();  // the button changes its own state
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(button->isChecked());

  item->trigger();  // the menu item also moves the button
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(button->isChecked());

  item->trigger();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(button->isChecked());
}

TEST(MainForm, CommandsNotYetAvailableAreDisabled) {
  TMainForm form;
  // Del, Import and Serch start disabled, while the other listed items start enabled.
  for (const char* name : {"Del", "Import", "Serch"}) {
    EXPECT_FALSE(form.Item(name)->isEnabled()) << name;
  }
  for (const char* name : {"Exit", "Version", "LogDisp", "Log", "Edit", "Config", "User"}) {
    EXPECT_TRUE(form.Item(name)->isEnabled()) << name;
  }
}

TEST(MainForm, ArticleSettingChecksTheSpaceFirst) {
  test::ScriptedUi ui;
  TVelmDataModule dm;
  dm.ProgramFolder = QDir::tempPath();
  TMainForm form;
  // With 1 << 20 bytes (1 MiB) free, the article setting shows message 1830 and opens no dialog.
  os::SetFreeSpaceSource([](const QString&) { return qint64(1) << 20; });
  form.Item("Log")->trigger();
  // An empty function clears the replacement source.
  os::SetFreeSpaceSource({});
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1830}));
  EXPECT_EQ(ui.ModalCount(), 0);
}

class MainSettingTest : public test::TestFolders {
 protected:
  // The data module is created only after the base class has set up the test folders.
  void SetUp() override {
    TestFolders::SetUp();
    ASSERT_EQ(dm.VelmDataModuleCreate(), 0);
  }
  test::ScriptedUi ui;
  TVelmDataModule dm;
};

TEST_F(MainSettingTest, EnvironmentSettingCarriesTheThumbnailChoiceAndRefreshesTheUnits) {
  for (int id : {1, 2}) {
    JournalRecord r;
    r.ID = id;
    r.Mode = 1;
    journal::AppendRecord(dm.LogTable, r);
  }
  TMainForm form;
  form.show();
  ASSERT_EQ(form.Grid()->model()->rowCount(), 2);
  // An AlbumMode of 2 shows as a ticked album box. Unticking it and pressing OK sets AlbumMode to
  // 1 and unchecks the AlbumMenu item. The handler returns the dialog's own result, because
  // OkButton closes it.
  dm.AlbumMode = 2;
  bool ticked = false;
  ui.OnModal([&](QDialog& d) {
    auto& conf = dynamic_cast<TConfDlg&>(d);
    EXPECT_EQ(conf.parent(), &form);
    ticked = conf.AlbCheckBox->isChecked();
    conf.AlbCheckBox->setChecked(false);
    // The typed "lbs" reaches the window's WeightUnitLabel after the dialog closes.
    conf.WeightEdit->setText("lbs");
    conf.OkButton->click();
    return d.result();
  });
  form.Item("Config")->trigger();
  EXPECT_TRUE(ticked);
  EXPECT_EQ(dm.AlbumMode, 1);
  EXPECT_FALSE(form.Item("AlbumMenu")->isChecked());
  EXPECT_EQ(form.findChild<QLabel*>("WeightUnitLabel")->text(), "lbs");
  EXPECT_EQ(form.Grid()->model()->rowCount(), 2);  // the journal opened again is shown
}

TEST_F(MainSettingTest, UserArticlesAreReadAgainAfterTheDialog) {
  TMainForm form;
  ui.OnModal([](QDialog& d) {
    auto& dlg = dynamic_cast<TUItemRegDlg&>(d);
    // The article added in the dialog session appears in ArticleNames after "[Common]" once
    // OKButtonClick has run.
    dlg.Session().AddArticle("Camera");
    dlg.OKButtonClick();
    return d.result();
  });
  form.Item("User")->trigger();
  EXPECT_EQ(ui.ModalCount(), 1);
  EXPECT_EQ(dm.ArticleNames, (QStringList{"[Common]", "Camera"}));
}

TEST(MainForm, ReceiveChecksTheSpaceThenShowsTheReceiveDialogOwnedByTheWindow) {
  test::ScriptedUi ui;
  TVelmDataModule dm;
  dm.ProgramFolder = QDir::tempPath();
  dm.SerialPort = 2;
  TMainForm form;
  ASSERT_TRUE(form.Button("RecvSpdBtn")->isEnabled());

  os::SetFreeSpaceSource([](const QString&) { return qint64(1) << 20; });
  form.Button("RecvSpdBtn")->click();
  os::SetFreeSpaceSource({});
  EXPECT_EQ(ui.MessageIds(), std::vector<int>({1830}));
  EXPECT_EQ(ui.ModalCount(), 0);

  // Clears the message from the space check, so the final empty check covers only the two dialog
  // openings.
  ui.Clear();
  std::vector<QString> shown;
  ui.OnModal([&](QDialog& dialog) {
    shown.push_back(dialog.objectName());
    EXPECT_EQ(dialog.parentWidget(), &form);
    // The port number is taken from the data module's SerialPort, set to 2 above.
    EXPECT_EQ(static_cast<TCommForm&>(dialog).PortNumber, 2);
    return static_cast<int>(QDialog::Accepted);
  });
  form.Item("DataRecv")->trigger();
  form.Button("RecvSpdBtn")->click();
  EXPECT_EQ(shown, std::vector<QString>({"CommForm", "CommForm"}));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST(MainForm, AboutBoxIsShownModally) {
  test::ScriptedUi ui;
  QString shown;
  ui.OnModal([&](QDialog& dialog) {
    shown = dialog.objectName();
    // The about box must carry a ProductName label.
    EXPECT_NE(dialog.findChild<QLabel*>("ProductName"), nullptr);
    return static_cast<int>(QDialog::Accepted);
  });
  TMainForm form;
  form.Item("Version")->trigger();
  EXPECT_EQ(ui.ModalCount(), 1);
  EXPECT_EQ(shown, "AboutBox");
}

}  // namespace
