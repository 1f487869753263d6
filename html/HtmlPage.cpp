/*
 * Builds the HTML page for a selection of journal records. WritePage chooses the target and runs a
 * PageWriter, whose Write uses the layout code to decide which parts each record gets and in what
 * order, all collected in a PageText that is written out in one piece. Pictures are copied beside
 * the page through CopyNumbered, and those that fail are collected in the skipped list. Graph
 * images come from the renderGraphs callback, which Write always calls before the parts that read
 * them.
 */
#include "html/HtmlPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <algorithm>

#include "html/DummyGraph.h"
#include "platform/os/Codec.h"
#include "platform/os/Formats.h"
#include "platform/os/SaveFile.h"
#include "profile_library/velm.h"
#include "resources/Strings.h"

namespace html {

namespace {

// The memo is cut to this many characters before it is split into lines.
constexpr int kMemoLimit = 1023;  // characters of the memo a page shows

bool In(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The page text as it is built: every "\n" becomes CR LF on writing.
class PageText {
 public:
  void Add(const QString& text) { text_ += text; }
  // One format with its "%s" replaced, in order, by the arguments.
  void Add(const char* format, std::initializer_list<QString> args) {
    // Only "%s" is replaced. An extra "%s" is kept as written and extra arguments are ignored, so
    // "%s : %s" with {"A", "B"} gives "A : B". Format bytes are added as Latin-1, so formats must
    // stay plain text.
    QString out;
    auto arg = args.begin();
    for (const char* p = format; *p; ++p) {
      if (p[0] == '%' && p[1] == 's' && arg != args.end()) {
        out += *arg++;
        // This skips the 's' of the "%s" just replaced.
        ++p;
      } else {
        out += QLatin1Char(*p);
      }
    }
    text_ += out;
  }
  // Line ends are converted only once, when the bytes are produced, so every Add can use plain
  // "\n".
  QByteArray Bytes() const {
    QString crlf = text_;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return os::ToAnsi(crlf);
  }

 private:
  QString text_;
};

// Holds references to the settings and input, which must outlive the writer; WritePage keeps both
// alive for the whole call.
class PageWriter {
 public:
  PageWriter(const PageSettings& s, const PageInput& in, QString outputFolder)
      : s_(s), in_(in), out_(std::move(outputFolder)) {}

  QByteArray Write(QStringList& skipped);

 private:
  void Header();
  void Separator() { page_.Add(QStringLiteral("\n<BR><BR><BR>\n\n")); }
  void Footer() { page_.Add(QStringLiteral("\n</BODY>\n</HTML>\n")); }
  void Title(const JournalRecord& r) { page_.Add("<U><B>%s</B></U><BR>\n", {EscapeHtml(MakeRecordTitle(r))}); }
  void Journal(const JournalRecord& r);
  void Graph(int number);
  void Album(const JournalRecord& r);
  void Heading(int stringId) { page_.Add("<B>[%s]</B><BR>\n", {EscapeHtml(res::LoadStr(stringId))}); }

  const PageSettings& s_;
  const PageInput& in_;
  QString out_;
  PageText page_;
  QStringList skipped_;
};

// An unset time prints as an empty value.
QString TimeText(const std::optional<double>& t) { return t ? fmt::TimeToStr(*t) : QString(); }

void PageWriter::Header() {
  const QString title = EscapeHtml(s_.title);
  page_.Add(QStringLiteral("<HTML>\n<HEAD>\n"));
  page_.Add(QStringLiteral("    <META NAME=\"GENERATOR\" CONTENT=\"BRESKIN KELDORAN GRAPH Ver.2.0\">\n"));
  page_.Add(QStringLiteral("    <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\n"));
  page_.Add("    <TITLE>%s</TITLE>\n", {title});
  page_.Add(QStringLiteral("</HEAD>\n\n"));
  if (s_.background == Background::Color) {
    // The colour is cut to 24 bits and printed as six hex digits, so 0x1FF8000 gives "#ff8000".
    page_.Add(QString::asprintf("<BODY BGCOLOR=\"#%06x\">\n\n", s_.color & 0xFFFFFFu));
  } else if (s_.background == Background::Picture && !s_.backPicture.isEmpty()) {
    // When there is no background, no picture name, or the picture cannot be copied, no BODY tag
    // is written at all.
    const QString name = CopyNumbered(s_.backPicture, out_, "LOG%05d.JPG", &skipped_);
    if (!name.isEmpty()) page_.Add("<BODY BACKGROUND=\"%s\">\n\n", {EscapeHtml(name)});
  }
  page_.Add("<BR>\n<CENTER><H2>%s</H2></CENTER>\n<BR>\n\n", {title});
}

void PageWriter::Journal(const JournalRecord& r) {
  // Mode 2 means feet. Lengths then use "ft" and the temperature unit is string 123 instead of
  // 122.
  const bool feet = r.Mode == 2;
  const QString length = feet ? QStringLiteral("ft") : QStringLiteral("m");
  const QString temperature = res::LoadStr(feet ? 123 : 122);
  const auto L = [](int id) { return EscapeHtml(res::LoadStr(id)); };
  const auto V = [](const QString& v) { return EscapeHtml(v); };
  // The "Br" variants break the line inside a cell; the last item of each cell uses the plain
  // form.
  const char* const plain = "            %s : %s\n";
  const char* const plainBr = "            %s : %s<BR>\n";
  const char* const unit = "            %s : %s %s\n";
  const char* const unitBr = "            %s : %s %s<BR>\n";
  const auto open = [this] { page_.Add(QStringLiteral("        <TD>\n")); };
  const auto close = [this] { page_.Add(QStringLiteral("        </TD>\n")); };
  const auto row = [this] { page_.Add(QStringLiteral("    <TR>\n")); };
  const auto endRow = [this] { page_.Add(QStringLiteral("    </TR>\n")); };

  Heading(102);
  page_.Add(QStringLiteral("<TABLE BORDER WIDTH=\"100%\">\n"));
  row();
  // The comma operator runs open, add and close from left to right.
  open(), page_.Add(plain, {L(54), V(r.Diver)}), close();
  open(), page_.Add(plain, {L(56), V(r.Buddy)}), close();
  endRow();
  row();
  open();
  page_.Add(plainBr, {L(63), V(r.Weather)});
  page_.Add(unit, {L(64), V(r.Temp), temperature});
  close();
  open();
  page_.Add(unitBr, {L(71), V(r.Weight), V(in_.weightUnit)});
  page_.Add(unit, {L(67), V(r.TankCapacity), V(in_.capacityUnit)});
  close();
  endRow();
  row();
  open();
  page_.Add(plainBr, {L(61), TimeText(r.RestTime)});
  page_.Add(plainBr, {L(52), TimeText(r.EntryTime)});
  page_.Add(plainBr, {L(53), TimeText(r.SurfTime)});
  page_.Add(plain, {L(62), TimeText(r.DiveTime)});
  close();
  open();
  page_.Add(unitBr, {L(68), V(r.StartPres), V(in_.pressureUnit)});
  page_.Add(unitBr, {L(69), V(r.EndPres), V(in_.pressureUnit)});
  page_.Add(unit, {L(70), V(r.AirConsum), V(in_.pressureUnit)});
  close();
  endRow();
  row();
  open();
  page_.Add(unitBr, {L(57), V(r.AveDepth), length});
  page_.Add(unitBr, {L(58), V(r.MaxDepth), length});
  page_.Add(unit, {L(65), V(r.Clarity), length});
  close();
  open();
  page_.Add(unitBr, {L(59), V(r.AveWater), temperature});
  page_.Add(unit, {L(60), V(r.MinWater), temperature});
  close();
  endRow();
  row();
  page_.Add(QStringLiteral("        <TD COLSPAN=2>\n"));
  // Each of the four user fields shows its label and its content as one line of the spanning cell.
  for (int k = 0; k < 4; ++k) {
    page_.Add(plainBr, {V(r.UserArticle[static_cast<std::size_t>(k)]), V(r.UserContent[static_cast<std::size_t>(k)])});
  }
  close();
  endRow();
  page_.Add(QStringLiteral("</TABLE>\n<BR>\n"));
  Heading(80);
  // The memo heading is written even when the memo is empty.
  const QString memo = r.Memo.left(kMemoLimit);
  if (memo.isEmpty()) return;
  for (const QString& line : memo.split(u'\n')) page_.Add("%s<BR>\n", {V(line)});
}

void PageWriter::Graph(int number) {
  // Number 0 is the overlay and 1 to 8 are the per-record images.
  const QString image = GraphImagePath(in_.workFolder, number);
  if (!QFileInfo::exists(image)) return;  // the record has no profile data
  QString name = QFileInfo(image).fileName();
  // Paths are compared case-insensitively. A page in the work folder uses the image under its own
  // name; anywhere else the image is copied under a new number.
  if (QDir::cleanPath(out_).compare(QDir::cleanPath(in_.workFolder), Qt::CaseInsensitive) != 0) {
    name = CopyNumbered(image, out_, "VELMGR%02d.JPG", &skipped_);
    // If the copy fails, neither the heading nor the image tag is written.
    if (name.isEmpty()) return;
  }
  Heading(103);
  page_.Add("    <IMG SRC=\"%s\" ALT=\"%s\">\n\n", {EscapeHtml(name), EscapeHtml(res::LoadStr(103))});
}

void PageWriter::Album(const JournalRecord& r) {
  // With no album callback, or no pictures, the album part is left out.
  const std::vector<AlbumImage> album = in_.album ? in_.album(r.ID) : std::vector<AlbumImage>{};
  if (album.empty()) return;
  Heading(104);
  page_.Add(QStringLiteral("<TABLE>\n"));
  QString captions[3];
  const auto captionRow = [&](int count) {
    page_.Add(QStringLiteral("    <TR ALIGN=\"center\">\n"));
    for (int k = 0; k < count; ++k) page_.Add("        <TD>%s</TD>\n", {captions[k]});
    page_.Add(QStringLiteral("    </TR>\n"));
  };
  const int count = static_cast<int>(album.size());
  for (int i = 0; i < count; ++i) {
    // Pictures go three to a row, each row followed by its captions. With 5 pictures, i = 3 closes
    // the first row and adds 3 captions; after the loop, the last row gets 5 % 3 = 2 captions.
    if (i % 3 == 0) {
      if (i > 0) {
        page_.Add(QStringLiteral("    </TR>\n"));
        captionRow(3);
      }
      page_.Add(QStringLiteral("    <TR>\n"));
    }
    const AlbumImage& entry = album[static_cast<std::size_t>(i)];
    const QString name = CopyNumbered(entry.image, out_, "LOG%05d.JPG", &skipped_);
    if (name.isEmpty()) {
      // The empty cell keeps the grid in line, and its caption is still written below it.
      page_.Add(QStringLiteral("        <TD></TD>\n"));  // the picture could not be copied
    } else {
      page_.Add("        <TD><IMG SRC=\"%s\" WIDTH=\"190\" ALT=\"%s\"></TD>\n",
                {EscapeHtml(name), EscapeHtml(entry.comment)});
    }
    // Leftover captions from an earlier row stay in the array, but captionRow only writes the
    // first count of them.
    captions[i % 3] = EscapeHtml(entry.comment);
  }
  page_.Add(QStringLiteral("    </TR>\n"));
  captionRow(count % 3 == 0 ? 3 : count % 3);
  page_.Add(QStringLiteral("</TABLE>\n\n"));
}

QByteArray PageWriter::Write(QStringList& skipped) {
  const int code = s_.templateCode;
  // No more than 8 records get parts, matching the number of per-record graph images.
  const std::size_t shown = std::min<std::size_t>(in_.records.size(), 8);
  const auto render = [this](int mode) {
    if (in_.renderGraphs) in_.renderGraphs(mode);
  };
  if (in_.records.size() == 1) {
    const JournalRecord& r = in_.records.front();
    Header();
    if (In(code, {101, 102, 103, 104, 107})) Separator(), Journal(r);
    if (In(code, {102, 104, 106, 109})) Separator(), Album(r);
    // The per-record images are rendered right before the graph part that reads image 1.
    if (In(code, {101, 102, 103, 105, 106, 108})) render(1), Separator(), Graph(1);
    if (In(code, {101, 105})) Separator(), Album(r);
    Footer();
  } else {
    // Several-record layouts render their images before any output. Mode 1 makes one image per
    // record for Graph(n), and mode 2 makes the overlay for Graph(0).
    if (In(code, {201, 202, 204, 208, 209, 211})) render(1);
    if (In(code, {203, 205, 210})) render(2);
    Header();
    for (std::size_t i = 0; i < shown; ++i) {
      const JournalRecord& r = in_.records[i];
      const int n = static_cast<int>(i) + 1;
      if (code >= 201 && code <= 207) Separator(), Title(r), Separator(), Journal(r);
      if (In(code, {209, 210, 212})) Separator(), Title(r), Separator(), Album(r);
      if (In(code, {202, 203, 206})) Separator(), Album(r);
      if (In(code, {208, 211})) Separator(), Title(r), Separator(), Graph(n);
      if (In(code, {201, 202, 204, 209})) Separator(), Graph(n);
      if (In(code, {201, 208})) Separator(), Album(r);
    }
    // The overlay follows all records, once.
    if (In(code, {203, 205, 210})) Separator(), Graph(0);
    Footer();
  }
  skipped = skipped_;
  return page_.Bytes();
}

}  // namespace

std::vector<int> LayoutsFor(bool journal, bool graph, bool album, bool severalRecords) {
  // The parts are combined into bits (journal 4, graph 2, album 1). Journal with album gives 5,
  // offering {104} for one record or {206} for several. No part ticked gives no layout.
  const int key = (journal ? 4 : 0) | (graph ? 2 : 0) | (album ? 1 : 0);
  if (!severalRecords) {
    switch (key) {
      case 7: return {101, 102};
      case 6: return {103};
      case 5: return {104};
      case 3: return {105, 106};
      case 4: return {107};
      case 2: return {108};
      case 1: return {109};
      default: return {};
    }
  }
  switch (key) {
    case 7: return {201, 202, 203};
    case 6: return {204, 205};
    case 5: return {206};
    case 4: return {207};
    case 3: return {208, 209, 210};
    case 2: return {211};
    case 1: return {212};
    default: return {};
  }
}

QString MakeRecordTitle(const JournalRecord& r) {
  QString title;
  if (r.Date) {
    title = fmt::DateToStr(*r.Date) + u'(' + res::LoadStr(fmt::WeekdayStringId(*r.Date)) + u')';
  } else {
    // Without a date the title starts with "()" before " No.".
    title = QStringLiteral("()");
  }
  return title + QStringLiteral(" No.") + r.No + QStringLiteral(" - ") + r.Site;
}

QString EscapeHtml(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // Only these four characters are replaced; a single quote passes through unchanged.
    switch (c.unicode()) {
      case u'&': out += QStringLiteral("&amp;"); break;
      case u'<': out += QStringLiteral("&lt;"); break;
      case u'>': out += QStringLiteral("&gt;"); break;
      case u'"': out += QStringLiteral("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

std::vector<AlbumImage> ReadAlbumImages(int id, const QString& logBookFolder) {
  std::vector<AlbumImage> images;
  const int count = get_album_prof_int(id, "List", "Count", 10, nullptr);
  const QString captures = logBookFolder + QString::asprintf("/VELM%04d.VID", id);
  for (int i = 0; i < count; ++i) {
    // The path buffer is zeroed, so it stays a terminated string even if the read fills nothing.
    char path[261] = {};
    get_album_prof_idx_data(id, "List", i + 1, sizeof path, path, nullptr);
    VelmAlbumData data{};
    const bool known = get_album_prof_data(id, path, &data, nullptr) == 1;
    // Both text fields are forced to end in a terminator before qstrlen reads them.
    data.Comment[sizeof data.Comment - 1] = '\0';
    data.Capture[sizeof data.Capture - 1] = '\0';
    AlbumImage image;
    image.comment = known ? os::FromAnsi(data.Comment, static_cast<qsizetype>(qstrlen(data.Comment))) : QString();
    const QString capture = os::FromAnsi(data.Capture, static_cast<qsizetype>(qstrlen(data.Capture)));
    // For a known entry of kind 2 the capture file is taken from the record's "VELM%04d.VID"
    // folder (id 12 gives "VELM0012.VID"). Every other entry uses the listed path itself.
    image.image = known && data.Kind == 2 ? captures + u'/' + capture
                                          : QString::fromLocal8Bit(path);
    images.push_back(std::move(image));
  }
  return images;
}

QString CopyNumbered(const QString& source, const QString& folder, const char* pattern, QStringList* skipped) {
  QString name;
  // This takes the first number whose file is absent: if "LOG00001.JPG" exists, the result is
  // "LOG00002.JPG". When all 99999 are taken, the name stays empty.
  for (int n = 1; n <= 99999 && name.isEmpty(); ++n) {
    const QString candidate = QString::asprintf(pattern, n);
    if (!QFileInfo::exists(QDir(folder).filePath(candidate))) name = candidate;
  }
  // The suffix alone decides how the file is handled. Anything other than jpg, jpeg or bmp is
  // never copied.
  const QString suffix = QFileInfo(source).suffix().toLower();
  bool copied = false;
  if (!name.isEmpty()) {
    const QString target = QDir(folder).filePath(name);
    if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg")) {
      copied = QFile::copy(source, target);
    } else if (suffix == QStringLiteral("bmp")) {
      const QImage picture(source);
      copied = !picture.isNull() && picture.save(target, "JPG");
    }
  }
  // A name whose file was never written would be handed to the next
  // picture as well; the page refers to nothing instead.
  if (copied) return name;
  if (skipped) skipped->append(source);
  return QString();
}

PageResult WritePage(const PageSettings& settings, const PageInput& input, const QString& target) {
  PageResult result;
  // result.page is set even when the early return below writes nothing.
  result.page = target.isEmpty() ? QDir(input.workFolder).filePath(QStringLiteral("LOG.HTM")) : target;
  const QString outputFolder = QFileInfo(result.page).absolutePath();
  // Layout 0 or an empty selection writes no page and leaves written false.
  if (settings.templateCode == 0 || input.records.empty()) return result;
  PageWriter writer(settings, input, outputFolder);
  const QByteArray bytes = writer.Write(result.skipped);
  QSaveFile file(result.page);
  // A short write counts as failure, and the page is committed only when complete.
  result.written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && os::CommitComplete(file);
  return result;
}

}  // namespace html
