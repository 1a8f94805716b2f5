/*
 * Tests that a report's generated pages turn into spreadsheet tables. TableColumns reads the first
 * printed page: detail fields become columns, titled by the header texts stacked above them, and
 * the header lines above those titles become title lines. printToTable writes the result as CSV or
 * XLSX. MappedReport builds one fixed layout over a two-row data set, and each test makes its own.
 * CSV output is compared byte for byte, while workbooks are read back through an external Python
 * reader. The tests also cover numeric locale, where temporary files go, format translation, empty
 * data and archives.
 */
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

#include "platform/data/clientdataset.h"
#include "platform/report/archive.h"
#include "platform/report/csvtable.h"
#include "platform/report/report.h"
#include "platform/report/xlsxtable.h"
#include "platform/reportdata/datasetrows.h"
#include "report_fixture.h"

namespace vrexa::report {
namespace {

// A report laid out as the plant's reports are: title lines at the top of the header, column
// titles in one or two rows above the detail fields (one title over two columns), a detail
// field hidden for the run, sums under their columns and one beyond them.
class MappedReport {
 public:
  // Header texts sit on three heights: the title at the top, the caption, line value and code
  // together on one line, then the column titles, with "group" above two of them.
  MappedReport() {
    Band& header = report.band(BandKind::PageHeader);
    header.heightMm = 28;
    label(header, "title", "Mapa de Teste", {0, 0, 120, 6});
    label(header, "lineCaption", "Linha:", {0, 8, 15, 4});
    field(header, "line", "LINE", {}, {16, 8, 60, 4});
    label(header, "code", "R999", {150, 8, 15, 4});
    // Spanning 40 to 80 mm, this label lies over both the A title (40 to 58) and the C title (60
    // to 78), so the columns come out as "Destinos A" and "Destinos C".
    label(header, "group", "Destinos", {40, 18, 40, 4});
    label(header, "chamberTitle", "Câmara", {0, 23, 20, 4});
    label(header, "qtyTitle", "Qtd", {22, 23, 16, 4});
    label(header, "aTitle", "A", {40, 23, 18, 4});
    label(header, "cTitle", "C", {60, 23, 18, 4});

    Band& detail = report.band(BandKind::Detail);
    detail.heightMm = 5;
    field(detail, "chamber", "NAME", {}, {0, 0, 20, 4});
    field(detail, "qty", "QTD", "#,0;-#,0", {22, 0, 16, 4});
    field(detail, "a", "A", "#,0.00", {40, 0, 18, 4});
    // This column is titled "C" but shows DAY; the second row's DAY is null, so that cell is empty
    // in the CSV and absent from workbook row 7.
    field(detail, "c", "DAY", "dd/mm/yyyy", {60, 0, 18, 4});
    // An invisible element gets no column, which is why the column titles have four entries and
    // not five.
    field(detail, "hidden", "A", {}, {80, 0, 18, 4}).visible = false;

    Band& summary = report.band(BandKind::Summary);
    summary.heightMm = 5;
    label(summary, "total", "Total", {0, 0, 20, 4});
    sum(summary, "sumQty", "QTD", {22, 0, 16, 4});
    sum(summary, "sumA", "A", {40, 0, 18, 4});
    // This sum lies beyond every detail column at 150 mm, so it takes a fifth cell after an empty
    // one under C: "Total;1231;1234,75;;1231", where 1234 + (-3) = 1231 and 0.5 + 1234.25 =
    // 1234.75.
    sum(summary, "sumBeyond", "QTD", {150, 0, 20, 4});

    QVector<QVector<QVariant>> data;
    const QDateTime day(QDate(2026, 12, 15), QTime(0, 0));
    // The quotes and semicolon force CSV quoting with doubled quotes; the newline in the next name
    // must stay inside one quoted cell.
    data.append({"Câmara \"1\"; norte", 1234.0, 0.5, day, "L1"});
    data.append({"Câmara 2\nsul", -3.0, 1234.25, QVariant(), "L1"});
    rows.assign({{"NAME", data::FieldType::String},
                 {"QTD", data::FieldType::Double},
                 {"A", data::FieldType::Double},
                 {"DAY", data::FieldType::DateTime},
                 {"LINE", data::FieldType::String}},
                data);
    // OfADayWithoutRowsStillSaysWhatItIs reassigns rows after this and expects no rows, so the
    // tests count on the pipeline seeing the data set as it is when it generates.
    report.pipeline().setRows(std::make_unique<DataSetRows>(rows));
    // The code names the workbook's sheet; the title and company become file properties, and the
    // company also becomes the first line of each file.
    report.setDocumentInfo({"R999", "Mapa de Teste", "Frigorífico Teste Ltda"});
  }

  // The pages as generated, with their printed values.
  QVector<Page> pages() {
    PageCollector collector;
    report.generate({&collector});
    return collector.pages;
  }

  data::ClientDataSet rows;
  Report report;

 private:
  static void label(Band& band, const QString& name, const QString& text, const QRectF& rect) {
    auto& label = band.add<Label>(name);
    label.caption = text;
    label.setRectMm(rect);
  }
  static FieldText& field(Band& band, const QString& name, const QString& field,
                          const QString& format, const QRectF& rect) {
    auto& element = band.add<FieldText>(name);
    element.field = field;
    element.displayFormat = format;
    element.setRectMm(rect);
    return element;
  }
  static void sum(Band& band, const QString& name, const QString& field, const QRectF& rect) {
    auto& sum = band.add<FieldSum>(name);
    sum.field = field;
    sum.displayFormat = "#,0;-#,0";
    sum.setRectMm(rect);
  }
};

// The marker keeps a missing file from comparing as an empty one and shows up in the failure
// message.
QByteArray readAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

// What a Python program prints, as lines; empty when it fails (the failure is reported).
QStringList pythonLines(const QStringList& arguments) {
  QProcess python;
  python.start(QStringLiteral(R211_PYTHON), arguments);
  // A timeout or a nonzero exit records a failure and returns an empty list, so the callers'
  // contains checks fail as well.
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << "python " << arguments.join(u' ').toStdString() << ": "
                  << python.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
}

TEST(TableColumns, AreTheDetailFieldsTitledByTheHeaderTextsStackedAboveThem) {
  MappedReport mapped;
  const QVector<Page> pages = mapped.pages();
  ASSERT_EQ(pages.size(), 1);
  const TableColumns columns(pages[0]);
  EXPECT_EQ(columns.titles(), (QStringList{"Câmara", "Qtd", "Destinos A", "Destinos C"}));
  EXPECT_EQ(columns.titleLines(), (QStringList{"Mapa de Teste", "Linha: L1 R999"}));
}

TEST(TableColumns, RefuseADetailElementTheFirstPageDidNotPrint) {
  MappedReport mapped;
  const TableColumns columns(mapped.pages()[0]);
  // A detail band holding an element the first page never printed; cells must throw rather than
  // silently drop the value.
  const PrintedBand late{BandKind::Detail, {{"late", QRectF(0, 0, 5, 4), 1.0, {}}}};
  try {
    columns.cells(late);
    ADD_FAILURE() << "a value without a column was dropped";
  } catch (const Error& error) {
    EXPECT_TRUE(error.message().contains("o elemento late do detalhe não saiu na primeira página"))
        << error.what();
  }
}

// Every character that a spreadsheet set up for Brazil reads specially, written so that it
// reads the cell back as it was: numbers with a decimal comma and no grouping, dates as printed.
TEST(TableExport, WritesTheCsvAPortugueseSpreadsheetOpensAsItIs) {
  testing::BrazilianLocale brazil;
  MappedReport mapped;
  QTemporaryDir dir;
  const QString file = dir.filePath("mapa.csv");
  mapped.report.printToTable(file, TableFormat::Csv);
  // Expected layout: a UTF-8 byte order mark, CRLF line ends, semicolon separators and a blank
  // line between the title lines and the column titles.
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "Frigorífico Teste Ltda\r\n"
      "Mapa de Teste\r\n"
      "Linha: L1 R999\r\n"
      "\r\n"
      "Câmara;Qtd;Destinos A;Destinos C\r\n"
      "\"Câmara \"\"1\"\"; norte\";1234;0,5;15/12/2026\r\n"
      "\"Câmara 2\nsul\";-3;1234,25;\r\n"
      "Total;1231;1234,75;;1231\r\n";
  EXPECT_EQ(readAll(file), expected);
}

TEST(TableExport, WritesAWorkbookWithNumbersDatesAndTheLayoutsFormats) {
  MappedReport mapped;
  QTemporaryDir dir;
  const QString file = dir.filePath("mapa.xlsx");
  mapped.report.printToTable(file, TableFormat::Xlsx);
  // The reader prints sheet properties, frozen pane and filter, then one line per nonempty row as
  // values with their number formats; row 4 is the blank spacer, so it has no line.
  const QStringList lines = pythonLines({QStringLiteral(R211_XLSX_READER), file});
  const QStringList wanted{
      "sheet=R999 title=Mapa de Teste company=Frigorífico Teste Ltda",
      "frozen=A6 filter=A5:D7",
      "1: 'Frigorífico Teste Ltda'",
      "2: 'Mapa de Teste'",
      "3: 'Linha: L1 R999'",
      "5: 'Câmara'/bold | 'Qtd'/bold | 'Destinos A'/bold | 'Destinos C'/bold",
      "6: 'Câmara \"1\"; norte' | 1234[#,##0;-#,##0] | 0.5[#,##0.00] | 2026-12-15[dd/mm/yyyy]",
      "7: 'Câmara 2\\nsul' | -3[#,##0;-#,##0] | 1234.25[#,##0.00]",
      "8: 'Total' | 1231[#,##0;-#,##0] | 1234.75[#,##0;-#,##0] | - | 1231[#,##0;-#,##0]",
  };
  for (const QString& line : wanted)
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n in:\n"
                                      << lines.join(u'\n').toStdString();
  // Seven row lines: three title lines, the column titles, two detail rows and the total.
  EXPECT_EQ(lines.filter(QRegularExpression("^\\d+:")).size(), 7);
}

// A Brazilian desktop's C runtime writes "0,7" for 0.7: the package's XML must still say 0.7,
// and the host keeps its own settings, on this thread too.
TEST(TableExport, WritesAWorkbookInTheCFormUnderBrazilianSettings) {
  // Saves the numeric locale and restores it when the scope ends, so a failure or skip cannot
  // leave other tests under pt_BR.
  const struct Restore {
    QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);
    ~Restore() { std::setlocale(LC_NUMERIC, numeric.constData()); }
  } restore;
  if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
    GTEST_SKIP() << "the pt_BR.UTF-8 locale is not installed (scripts/bootstrap generates it)";
  const auto printed = [] {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.7);
    return std::string(text);
  };
  // Without a comma here the test would prove nothing about the writer.
  ASSERT_EQ(printed(), "0,7") << "the locale does not write a decimal comma";
  MappedReport mapped;
  QTemporaryDir dir;
  const QString file = dir.filePath("mapa.xlsx");
  mapped.report.printToTable(file, TableFormat::Xlsx);
  // The writer must not leave the process locale changed, neither as snprintf sees it nor as
  // setlocale reports it.
  EXPECT_EQ(printed(), "0,7");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "pt_BR.UTF-8");

  const QString sheet =
      pythonLines({"-c",
                   "import sys, zipfile; "
                   "print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())",
                   file})
          .join(u'\n');
  EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col [^>]*width="\d+\.\d+")")))
      << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(R"(<pageMargins left="0.7")")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("<v>1234.25</v>")) << sheet.toStdString();
  // Any attribute value written with a decimal comma would be invalid in the package's XML.
  EXPECT_FALSE(sheet.contains(QRegularExpression(R"("\d+,\d+")"))) << sheet.toStdString();
  EXPECT_TRUE(pythonLines({QStringLiteral(R211_XLSX_READER), file})
                  .contains("7: 'Câmara 2\\nsul' | -3[#,##0;-#,##0] | 1234.25[#,##0.00]"));
}

// A process killed while it writes a workbook leaves its parts beside the target, as a partial
// file of any output would be, never in the temporary folder, where nobody clears them.
TEST(TableExport, BuildsAWorkbookBesideItsTargetAndLeavesNothingBehind) {
  QTemporaryDir temp, target;
  const QByteArray tmpdir = qgetenv("TMPDIR");
  const auto restore =
      qScopeGuard([&] { tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir); });
  // Points the system temporary location at an empty folder so any part written there shows up in
  // entries(temp).
  qputenv("TMPDIR", temp.path().toLocal8Bit());
  const auto entries = [](const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  // First the writer is dropped without finish(), then it is finished, and what stays beside the
  // target is checked each time.
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "abandoned");
    {
      XlsxTableWriter writer(target.filePath("mapa.xlsx"), JobInfo{"Mapa"});
      writer.columnTitles({"Câmara"});
      writer.row(TableRowKind::Detail, {{QStringLiteral("1"), {}}});
      EXPECT_EQ(entries(temp), QStringList());
      // While writing, exactly one part named after the target plus "-" and six word characters
      // sits beside it.
      EXPECT_EQ(entries(target).filter(QRegularExpression("^mapa\\.xlsx-\\w{6}$")).size(), 1)
          << entries(target).join(' ').toStdString();
      if (finished) writer.finish();
    }
    // An abandoned writer leaves the folder empty; a finished one leaves only the workbook.
    EXPECT_EQ(entries(target), finished ? QStringList{"mapa.xlsx"} : QStringList());
  }
}

TEST(TableExport, SpeaksTheSpreadsheetsFormatAndNumberConventions) {
  // "#,0" becomes "#,##0", literal letters are escaped with backslashes, an empty third section is
  // dropped, and "nn" minutes become "mm" in date formats.
  const struct {
    const char* display;
    bool date;
    const char* spreadsheet;
  } formats[] = {
      {"#,0;-#,0", false, "#,##0;-#,##0"},
      {"#,0.00", false, "#,##0.00"},
      {"0.##", false, "0.##"},
      {"#,0 kg;-#,0 kg;", false, "#,##0 \\k\\g;-#,##0 \\k\\g"},
      {"dd/mm/yyyy", true, "dd/mm/yyyy"},
      {"dd/mm/yyyy hh:nn", true, "dd/mm/yyyy hh:mm"},
  };
  for (const auto& f : formats)
    EXPECT_EQ(spreadsheetFormat(f.display, f.date), f.spreadsheet) << f.display;

  // The CSV number form uses a decimal comma, no grouping and no exponent; 0.1 + 0.2 must print as
  // "0,3", so the float's rounding noise is not written.
  const struct {
    double value;
    const char* text;
  } numbers[] = {{0, "0"},
                 {1234, "1234"},
                 {-3, "-3"},
                 {0.1, "0,1"},
                 {0.1 + 0.2, "0,3"},
                 {1234.5678, "1234,5678"},
                 {1e15, "1000000000000000"},
                 {-0.000123, "-0,000123"}};
  for (const auto& n : numbers) EXPECT_EQ(CsvTableWriter::number(n.value), n.text) << n.text;

  const QDateTime day(QDate(2026, 12, 15), QTime(0, 0));
  EXPECT_EQ(cellText({day, {}}), "15/12/2026") << "a date without a format";
}

// A day without rows prints a blank page without its header: the file still names the company
// and the report, and holds no row.
TEST(TableExport, OfADayWithoutRowsStillSaysWhatItIs) {
  MappedReport mapped;
  // The header band is not printed on an empty run, so the "Linha:" line is missing; only the
  // company and document title come first.
  mapped.rows.assign({{"NAME", data::FieldType::String}}, {});
  QTemporaryDir dir;
  const QString file = dir.filePath("vazio.csv");
  mapped.report.printToTable(file, TableFormat::Csv);
  EXPECT_EQ(readAll(file),
            "\xEF\xBB\xBF"
            "Frigorífico Teste Ltda\r\n"
            "Mapa de Teste\r\n"
            "\r\n"
            "\r\n");
}

// A reopened archive gives the live report's spreadsheet; one from before values were kept
// says so instead of giving an empty one.
TEST(TableExport, FromAnArchiveIsTheLiveReportsAndOldArchivesAreRefused) {
  MappedReport mapped;
  QTemporaryDir dir;
  mapped.report.printToTable(dir.filePath("vivo.csv"), TableFormat::Csv);
  mapped.report.printToArchive(dir.filePath("mapa.raf"));
  const std::unique_ptr<Report> reopened = openArchive(dir.filePath("mapa.raf"));
  reopened->printToTable(dir.filePath("arquivo.csv"), TableFormat::Csv);
  // A reopened archive must give the same bytes as the live report's CSV.
  EXPECT_EQ(readAll(dir.filePath("arquivo.csv")), readAll(dir.filePath("vivo.csv")));

  // The first version: the job, the file settings and the pages' drawing only.
  QByteArray body;
  {
    // Serialises the first-version archive body.
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QString("Report") << QSizeF(210, 297) << false << false << true << QString("r.pdf")
        << false << QString() << quint32(1) << qint32(1) << QSizeF(210, 297) << quint32(0);
  }
  // The marker, then format version 1 and the body's size, then the body's SHA-256 and the body
  // itself.
  QByteArray bytes("VRXARQ\r\n");
  {
    QDataStream header(&bytes, QIODevice::Append);
    header << quint32(1) << quint64(body.size());
  }
  bytes += QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
  QFile old(dir.filePath("antigo.raf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(bytes);
  old.close();
  // Opening such an archive still succeeds; only the request for a table is refused, and it
  // creates no file.
  const std::unique_ptr<Report> oldReport = openArchive(old.fileName());
  try {
    oldReport->printToTable(dir.filePath("antigo.csv"), TableFormat::Csv);
    ADD_FAILURE() << "an old archive gave a spreadsheet";
  } catch (const Error& error) {
    EXPECT_TRUE(error.message().contains("gravado por uma versão anterior")) << error.what();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("antigo.csv")));
}

}  // namespace
}  // namespace vrexa::report
