/*
 * Builds the Export dialog from two radio groups and a row of buttons, then on OK turns the chosen
 * type into a journal_export::Target and passes it to journal_export::ExportJournal, together with
 * the bookmarks given through SetSelection. Type 0 asks for one CSV file through the save dialog.
 * Types 1 and 2 ask for a folder through the folder chooser and build a package target from it. A
 * successful export closes the dialog with accept, while a refusal or failure shows a warning and
 * leaves the dialog open for another try.
 */
#include "exchange/Expunit.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "exchange/JournalExport.h"
#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"
#include "settings/Dirselectunit.h"
#include "settings/FolderCreate.h"
#include "store/Dataunit.h"

namespace {

constexpr int kCaption = 45;        // "Export"
constexpr int kTypeGroup = 213;     // "Export data type"
constexpr int kJournalOnly = 214;   // "Journal only"
constexpr int kWithProfiles = 215;  // "Journal and diving record"
constexpr int kWithAlbums = 216;    // "Journal, diving record and album record"
constexpr int kSelectGroup = 217;   // "Export data"
constexpr int kAll = 218;           // "All journals"
constexpr int kSelective = 219;     // "Selective journal"
constexpr int kNoSpace = 1830;      // "Unable to execute due to insufficient disk space"
constexpr int kInLogBook = 5900;    // the target lies in the log-book folder
constexpr int kCsvFilter = 5901;    // the save dialog's file types
constexpr int kHelpContext = 3022;

// Numbers the radios 0, 1, 2 in the order of `items`, and those numbers are what checkedId
// returns. The order of `items` must therefore match journal_export::Type and the select values
// OkButtonClick compares against. Object names are `name` plus "Item" plus the number, for example
// "ExpRadioGroupItem1". The new button group is handed back through `buttons` and has the box as
// its parent.
QGroupBox* RadioGroup(QWidget* parent, const char* name, int captionId, std::initializer_list<int> items,
                      QButtonGroup*& buttons) {
  auto* box = new QGroupBox(res::LoadStr(captionId), parent);
  box->setObjectName(QLatin1String(name));
  auto* column = new QVBoxLayout(box);
  buttons = new QButtonGroup(box);
  int id = 0;
  for (const int textId : items) {
    auto* radio = new QRadioButton(res::LoadStr(textId), box);
    radio->setObjectName(QStringLiteral("%1Item%2").arg(QLatin1String(name)).arg(id));
    buttons->addButton(radio, id++);
    column->addWidget(radio);
  }
  return box;
}

// Passes both the string number and its loaded text to the message box, so the box gets the id as
// well as the words, under the "Export" caption.
void Warn(QWidget* owner, int textId, const QString& detail) {
  os::MessageRequest m;
  m.owner = owner;
  m.textId = textId;
  m.text = res::LoadStr(textId);
  m.detail = detail;
  m.captionId = kCaption;
  m.caption = res::LoadStr(kCaption);
  m.icon = os::MsgIcon::Warning;
  os::Ui().MessageBox(m);
}

}  // namespace

TExportForm::TExportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExportForm"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(kCaption));
  auto* column = new QVBoxLayout(this);
  // The items are listed in the order of journal_export::Type: 0 journal only, 1 with profiles, 2
  // with albums.
  ExpRadioGroup = RadioGroup(this, "ExpRadioGroup", kTypeGroup, {kJournalOnly, kWithProfiles, kWithAlbums}, ExpItems);
  // "Selective journal" comes first, so id 0 is selective and id 1 is all, which OkButtonClick
  // tests with SelectItem() == 1.
  SelectRadioGroup = RadioGroup(this, "SelectRadioGroup", kSelectGroup, {kSelective, kAll}, SelectItems);
  // The dialog opens on the fullest export type and on the selection.
  ExpItems->button(journal_export::kWithAlbums)->setChecked(true);
  SelectItems->button(0)->setChecked(true);
  column->addWidget(ExpRadioGroup);
  column->addWidget(SelectRadioGroup);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // Each button is added to the right of the stretch, so the buttons sit right-aligned in the
  // order they are created.
  const auto button = [&](const char* name, int textId) {
    auto* b = new QPushButton(res::LoadStr(textId), this);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
  };
  OkButton = button("OkButton", 2);
  CancelButton = button("CancelButton", 3);
  HelpButton = button("HelpButton", 4);
  OkButton->setDefault(true);
  column->addLayout(row);
  connect(OkButton, &QPushButton::clicked, this, &TExportForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &TExportForm::HelpButtonClick);
}

int TExportForm::ExportType() const { return ExpItems->checkedId(); }
int TExportForm::SelectItem() const { return SelectItems->checkedId(); }

void TExportForm::OkButtonClick() {
  // Without the data module there is nothing to export, and the click is ignored.
  if (VelmDataModule == nullptr) return;
  TVelmDataModule& dm = *VelmDataModule;
  const int type = ExportType();
  journal_export::Target target;
  if (type == journal_export::kJournalOnly) {
    // LogSaveDlg
    const QString file = os::Ui().SaveFileName(this, res::LoadStr(kCaption),
                                               QDir(dm.ProgramFolder).filePath(QStringLiteral("Log.csv")),
                                               res::LoadStr(kCsvFilter));
    // An empty name means the save dialog was cancelled; the dialog stays open and CsvFile keeps
    // its old value.
    if (file.isEmpty()) return;
    CsvFile = file;
    target.type = type;
    target.csvFile = file;
  } else {
    TDirSelectForm chooser(this);
    chooser.SetDirectory(dm.ProgramFolder);
    chooser.SetPurpose(folders::kExport);
    // If the folder choice is not accepted, the click ends with nothing changed.
    if (os::ShowModal(chooser) != QDialog::Accepted) return;
    DestFolder = chooser.Directory();
    // PackageTarget places logtable.csv inside the chosen folder, and CsvFile records that full
    // path.
    target = journal_export::PackageTarget(DestFolder, type);
    CsvFile = target.csvFile;
  }

  // Any choice other than "All journals" exports only the bookmarks from SetSelection, in that
  // order.
  const journal_export::Outcome outcome =
      journal_export::ExportJournal(dm, selected_, SelectItem() == 1, target);
  if (outcome.ok) {
    accept();
    return;
  }
  const QString file = QDir::toNativeSeparators(outcome.file);
  // A refused target, one in the log-book folder, gets its own message with the path. Every other
  // failure gets the disk-space message, with the system's reason on a second line when there is
  // one.
  if (outcome.refused) Warn(this, kInLogBook, file);
  else Warn(this, kNoSpace, outcome.reason.isEmpty() ? file : file + u'\n' + outcome.reason);
}

void TExportForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
