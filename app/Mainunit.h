#pragma once
// The main window: menu bar, tool bar with the record count, the journal
// detail panel (left) and the journal grid (right).
#include <QMainWindow>
#include <QSet>
#include <array>
#include <vector>

#include "app/JournalDisplay.h"

namespace db {
class Table;
struct Bookmark;
}  // namespace db
namespace html {
struct SelectionGraphs;
}  // namespace html
class DetailPanel;
class TAlbumStrip;
class JournalGrid;
class JournalGridModel;
class QAction;
class TGraphForm;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Menu items and tool buttons by their component names ("NewEdit",
  // "GraphSpdBtn", ...).
  QAction* Item(const char* name) const;
  QToolButton* Button(const char* name) const;

  // Handlers.
  void ExitClick();
  void VersionClick();
  void LogClick();
  void ConfigClick();
  void UserClick();
  // Receive dialog, then the journal display follows (app/MainReceive.cpp).
  void RecvSpdBtnClick();
  // The Export dialog on the grid's selection (app/MainExport.cpp).
  void ExpSpdBtnClick();
  // UDDF export of the selection or the journal, and UDDF import
  // (app/MainUddf.cpp).
  void UddfExportClick();
  void UddfImportClick();
  // Data exchange from the predecessor programs, Orvane for Windows and for
  // DOS: their log data or their user preferences (app/MainPredecessor.cpp).
  void Ver1Click();
  void DosClick();
  void NewSpdBtnClick();
  void EditSpdBtnClick();
  // Shows or hides the detail panel; `fromMenu` when the menu item sent it.
  void DiarySpdBtnClick(bool fromMenu);
  // Draws the journal's selected rows; until the grid offers a selection,
  // the current record.
  void GraphSpdBtnClick();
  // Record commands (app/MainRecords.cpp): delete the selected records
  // after asking, import journal packages until one is imported or the
  // folder dialog is cancelled, and the help contents.
  void DelClick();
  void ImportClick();
  void ContClick();
  // Search mode (app/MainSearch.cpp): the Search button enters it through
  // the search dialog and leaves it; the menu item flips the button first.
  void SerchClick();
  void SerchSpdBtnClick();
  // Bookmarks of the grid's selected rows, the current row added to them.
  std::vector<db::Bookmark> SelectedRecords();
  // The HTML dialog over the selected records (app/MainOutput.cpp).
  void HTMLSpdBtnClick();
  // The print dialog over the selected records (app/MainOutput.cpp).
  void PrintSpdBtnClick();
  // What the HTML and print commands do first: the free-space check, the
  // selected records (at most 8) copied into the selection table and their
  // graphs prepared. False when the command stops (after its message).
  bool PrepareOutputSelection(html::SelectionGraphs& graphs);
  // What they do last: the graph work tables closed unless the graph window
  // shows, the selection table closed.
  void EndOutput();
  // Connects the graph window: the Graph command, and the print and HTML
  // commands switched off while it shows.
  void AttachGraphForm(TGraphForm* graph);

  // Journal display (grid and detail panel).
  JournalGrid* Grid() const { return LogGrid; }
  DetailPanel* Detail() const { return Panel1; }
  // Clear the selection, move to the first, previous, next or last record
  // and select it.
  void TopSpdBtnClick();
  void PrevSpdBtnClick();
  void NextSpdBtnClick();
  void LastSpdBtnClick();
  // Sorts the journal by the column's field; a second click on the same
  // field sorts it the other way.
  void LogGridTitleClick(int column);
  void LogGridCellClick();
  // The detail panel from the current record.
  void RefreshDisplay();
  // The record count, and the commands that create records enabled exactly
  // while the journal may take one more (journal_view::CreatingCommandsAllowed).
  // Every command that may change the journal calls this afterwards.
  void RefreshRecordCount();
  // The unit labels from the data module's unit texts.
  void RefreshUnitLabels();
  // A creating command (journal_view::kCreatingButtons, kCreatingItems)
  // whose handler is attached: from now on the record count refresh
  // enables and disables it.
  void CreatingCommandBuilt(const char* name);

  // Called once, when the window is first shown.
  void FormFirstShow();

  // The album strip below the detail panel (app/MainAlbum.cpp).
  TAlbumStrip* AlbumStrip() const { return albumStrip_; }
  // Reads the album of the current record into the strip.
  void LoadAlbum();
  // Writes the strip's album to the album file of record `id`; false when
  // the file could not be written.
  bool SaveAlbum(int id);
  // Album edit of the current record: space check, editor, commit.
  void EditAlbum();
  void AlbEditSpdBtnClick();
  void AlbumMenuClick();
  // Shows thumbnails (2) or buttons (1) and sets the AlbumMenu check mark
  // (also for the environment dialog).
  void SetAlbumDisplayMode(int mode);
  // The display mode from the store, applied; returns it.
  int ApplyStoredAlbumMode();
  // The strip's events, by sender.
  void AlbPaintBox0Click(QObject* sender);
  void AlbButton0Click(QObject* sender);
  void AlbPaintBox0MouseDown(QObject* sender);
  void AlbPaintBox0DragDrop(QObject* target, QObject* source);

 signals:
  void FirstShown();
  // A click on a grid cell made its record current (graph redraw, album).
  void CurrentRecordClicked();
  // The detail panel has been refreshed for a new current record.
  void DisplayRefreshed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar(QWidget* toolPanel);
  QAction* AddItem(class QMenu* menu, const char* name, int captionId);
  void AttachJournal();
  void ApplyStoredSort();
  void MoveRecord(void (*move)(db::Table&));
  void CreateAlbumStrip(class QVBoxLayout* column);
  int CurrentRecordId() const;

  QWidget* ToolPanel = nullptr;
  QWidget* ToolBtnPanel = nullptr;
  QLabel* TotalLabel = nullptr;
  QLabel* TotalText = nullptr;
  QScrollArea* LogScrollBox = nullptr;
  DetailPanel* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  TAlbumStrip* albumStrip_ = nullptr;
  bool dragAllowed_ = true;
  JournalGrid* LogGrid = nullptr;
  JournalGridModel* gridModel_ = nullptr;
  journal_view::TitleSort sort_;
  QSet<QString> builtCreatingCommands_;
  bool shownOnce_ = false;
  TGraphForm* graphForm_ = nullptr;
  bool outputLocked_ = false;
  std::array<bool, 4> outputEnabled_{};  // print and HTML, kept while the graph shows
};
