#pragma once
// The printed report of the selected journal records: per record a title
// line, the journal card, the profile graph and rows of album pictures,
// and a closing graph at the end, on A4, A5, B5 or Letter paper. The print
// dialog switches bands on and off, sets the paper and lays the card out;
// the report is then laid out into pages for printing or the preview.
// Nothing here needs a display.
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/Report.h"

namespace db {
class Table;
}

namespace print {

// The paper list's order.
enum class Paper { A4, A5, B5, Letter };
QString PaperName(Paper paper);
std::optional<Paper> PaperFromName(const QString& name);
// Portrait width and height of the sheet; B5 is the Japanese B5 sheet.
QSizeF PaperSizeMm(Paper paper);

// Band and item geometry of one paper (px at 96 per inch); x is a left
// edge, y a top.
struct PaperLayout {
  int bandWidth = 0;
  int headerHeight = 0;
  int titleHeight = 24;
  int journalHeight = 0;
  int frameHeight = 0;
  int graphHeight = 0;
  int albumHeight = 0;
  int slotWidth = 0, slotHeight = 0, slotTop = 0;
  int slotLeft[3] = {0, 0, 0};
  int commentTop = 0;
  int headerLeft = 0, headerFontSize = 0;
  QPoint diver, entry, weather, weight, userBox;
  QRect memo;
  int restTop = 0;
};
// `japanese`: the texts of the Japanese string table need more room on A5.
PaperLayout PaperLayoutFor(Paper paper, bool japanese);

// An album picture of pw × ph fitted into a slot of sw × sh: the printed
// width and height and how far it sits in from the slot's left edge.
struct Fit {
  int width = 0;
  int height = 0;
  int offset = 0;
  bool operator==(const Fit&) const = default;
};
Fit FitAlbumPicture(int pw, int ph, int sw, int sh);

// The journal records the report runs over: the selection table, its
// cursor moved to each row in turn.
class SelectionSource final : public report::DataSource {
 public:
  explicit SelectionSource(db::Table& table) : table_(table) {}
  int Count() const override;
  void SetRow(int row) override;
  QString Text(const QString& field) const override;

 private:
  db::Table& table_;
};

// The album rows ("ALBUM3.DB") of the current selection record; the table
// follows the selection through its master link.
class AlbumSource final : public report::DataSource {
 public:
  explicit AlbumSource(db::Table& table) : table_(table) {}
  int Count() const override;
  void SetRow(int row) override;
  QString Text(const QString& field) const override;

 private:
  db::Table& table_;
};

class TPrintFormatForm {
 public:
  // `selection`: the selection table, open.
  explicit TPrintFormatForm(db::Table& selection);
  ~TPrintFormatForm();
  TPrintFormatForm(const TPrintFormatForm&) = delete;
  TPrintFormatForm& operator=(const TPrintFormatForm&) = delete;

  report::Report QuickRep;

  // Set by the print dialog.
  QString PrintWorkFolder;
  int SelectionCount = 0;
  // The measure settings' unit texts, shown after pressure, capacity and weight.
  void SetMeasureUnits(const QString& pressure, const QString& capacity, const QString& weight);
  // The album band runs over `album` ("ALBUM3.DB"); nullptr: no album rows.
  void SetAlbumTable(db::Table* album);

  // Paper and orientation; A4 and Letter in landscape print the A5 card in
  // two columns. Afterwards LayoutJournalBand places the card's items.
  void SetupPaper(Paper paper, bool landscape);
  void LayoutJournalBand();
  // Which bands print.
  void SetBands(bool journal, bool recordGraph, bool album, bool closingGraph);
  // The running values back to their start: first record, first graph
  // image, the page-break heights of the bands that print.
  void ResetRunningValues();

  // Lays the report out into pages.
  std::vector<report::Page> Run();

  const PaperLayout& Layout() const { return layout_; }

  // Running values, readable for tests.
  bool FirstRecordFlag = true;
  int GraphImageNumber = 1;
  int UsablePageLength = 0;  // tenths of a millimetre

  // Pictures drawn on the sheet are kept at this many dots per inch.
  static constexpr double kPictureDpi = 300.0;

 private:
  void BuildBands();
  void BuildJournalCard(report::Band& band);
  void TitleBeforePrint(report::Band& band, report::BandEvent& event);
  void JournalBeforePrint(report::Band& band);
  void GraphBeforePrint(report::Band& band, const QString& imageName);
  void AlbumBeforePrint(report::Band& band);
  // The picture at `path` scaled to w × h px at kPictureDpi, loaded once.
  QImage Picture(const QString& path, int w, int h);
  QImage GraphPicture(const QString& path);

  db::Table& selection_;
  std::unique_ptr<SelectionSource> selectionSource_;
  std::unique_ptr<AlbumSource> albumSource_;
  PaperLayout layout_;
  int columns_ = 1;
  int titleHeight10_ = 0;
  int firstContentHeight10_ = 0;
  QHash<QString, QImage> pictures_;
};

}  // namespace print
