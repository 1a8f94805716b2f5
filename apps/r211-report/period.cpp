/*
 * Writes the R211 period summary for one line across a range of days. It fetches the period's rows
 * once and derives a daily table, a per-chamber table and a heading from them. It then writes, in
 * order, a CSV of the daily table, the summary pages into a joined PDF job, and the two summary
 * sheets into a workbook. After that each day's full report is laid out once and sent to every
 * chosen device. The PDF job is finished and the workbook committed only after all days, and then
 * the names of the files written are printed.
 */
#include "period.h"

#include <QTextStream>
#include <cstdio>
#include <memory>

#include "platform/data/query.h"
#include "platform/report/csvtable.h"
#include "platform/report/joinedjob.h"
#include "platform/report/xlsxtable.h"
#include "reports/r211/r211period.h"
#include "reports/r211/r211periodreport.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211cli {

namespace {

// A period longer than this shows on standard error which day it is writing.
constexpr qint64 kQuietDays = 31;

// This one title is shared by the CSV, the "Resumo" sheet and the workbook's document info.
const QString kSummaryTitle = QStringLiteral("R211 - Resumo do Período");

QString shortDate(const QDate& d) {
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// writePeriod fills these in order: data is fetched first, and the tables and the heading are all
// derived from it.
struct Period {
  r211::R211Period data;
  r211::R211PeriodTable days;
  r211::R211PeriodTable chambers;
  r211::R211PeriodHeading heading;
};

// Without a row, the line is named as the line list names it, and the user as he signed in.
r211::R211PeriodHeading emptyHeading(r211::R211PeriodHeading heading, const Arguments& args,
                                     data::Connection& connection) {
  // The line number is given 15 significant digits, so 12 prints as "12" and 12.5 as "12.5".
  heading.line = QString::number(args.line, 'g', 15);
  heading.user = args.user.toUpper();
  data::Query lines(connection);
  lines.setSql(r211::r211Statement(QStringLiteral("Q_LinhaProducao")));
  lines.open();
  // Each row of the list that matches adds " - " and its description; a line the list does not
  // offer keeps only its number.
  for (lines.first(); !lines.eof(); lines.next())
    if (lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == args.line)
      heading.line +=
          QStringLiteral(" - ") + lines.fieldByName(QStringLiteral("DESCRICAO")).asString();
  return heading;
}

// The first row says what every row says of the line, the inspection service and the user.
r211::R211PeriodHeading headingOf(const r211::R211Period& period, const Arguments& args,
                                  const Signature& signature, data::Connection& connection) {
  r211::R211PeriodHeading heading;
  // For example "01/03/2024 a 31/03/2024". The period and the logo survive the empty case because
  // emptyHeading receives this heading by value.
  heading.period = shortDate(args.from) + QStringLiteral(" a ") + shortDate(args.to);
  heading.logo = signature.logo;
  if (period.days().isEmpty()) return emptyHeading(heading, args, connection);
  const QVector<QVariant>& row = period.days().first().rows.first();
  // Looks up the first row's column by field name, ignoring case; a missing field gives an empty
  // string.
  const auto value = [&](const char* name) {
    for (int i = 0; i < period.rowFields().size(); ++i)
      if (period.rowFields()[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        return row[i].toString();
    return QString();
  };
  heading.line = value("P_LINHA_PRODUCAO");
  heading.inspection = value("SIF");
  heading.user = value("USUARIO");
  return heading;
}

QStringList titleLines(const Period& p, const Signature& signature, const QString& title) {
  // Gives three lines, or four when the signature carries a company name, which then comes first.
  QStringList lines;
  if (!signature.name.isEmpty()) lines << signature.name;
  lines << title << QStringLiteral("Linha Produção: ") + p.heading.line
        << QStringLiteral("Período: ") + p.heading.period;
  return lines;
}

void writeCsv(const QString& file, const Period& p, const Signature& signature) {
  report::CsvTableWriter csv(file);
  // Only the daily table goes to the CSV; the chamber table appears only in the workbook.
  r211::writePeriodTable(csv, p.days, titleLines(p, signature, kSummaryTitle));
  csv.finish();
}

report::JobInfo sheetJob(const QString& sheet, const QString& title, const Signature& signature) {
  report::JobInfo job;
  job.documentName = title;
  job.document = {sheet, title, signature.name};
  return job;
}

// The rate columns of a summary table: the last two of the counts.
QVector<int> rateColumns(const r211::R211PeriodTable& table) {
  // If the title sits at index 5, the rate columns are {5, 6}.
  const int ph = int(table.titles.indexOf(QStringLiteral("% PH Fora da Faixa")));
  return {ph, ph + 1};
}

void writeSummarySheets(report::XlsxWorkbook& workbook, const Period& p,
                        const Signature& signature) {
  const QString chambersTitle = QStringLiteral("R211 - Câmaras no Período");
  report::XlsxTableWriter days(workbook,
                               sheetJob(QStringLiteral("Resumo"), kSummaryTitle, signature));
  r211::writePeriodTable(days, p.days, titleLines(p, signature, kSummaryTitle));
  days.addChart({report::XlsxChart::Type::Lines, QStringLiteral("Desclassificação diária"),
                 QStringLiteral("% dos habilitados"), 0, QStringLiteral("dd/mm"),
                 rateColumns(p.days)});
  days.finish();
  report::XlsxTableWriter chambers(workbook,
                                   sheetJob(QStringLiteral("Câmaras"), chambersTitle, signature));
  r211::writePeriodTable(chambers, p.chambers, titleLines(p, signature, chambersTitle));
  chambers.addChart({report::XlsxChart::Type::Columns,
                     QStringLiteral("Desclassificação por câmara"),
                     QStringLiteral("% dos habilitados"), 0, QString(), rateColumns(p.chambers)});
  chambers.finish();
}

void printSummaryPages(report::Device& pdf, const Period& p) {
  // A copy is used so that retitling the pages leaves p.heading as it was for the day reports.
  r211::R211PeriodHeading heading = p.heading;
  heading.title = QStringLiteral("Resumo do Período");
  const auto days = r211::periodSummaryReport(
      p.days, heading,
      {report::Chart::Type::Lines, 0, QStringLiteral("dd/mm"), rateColumns(p.days)});
  // Both summaries go into the same job, the daily one before the chamber one.
  days->generate({&pdf});
  heading.title = QStringLiteral("Câmaras no Período");
  const auto chambers = r211::periodSummaryReport(
      p.chambers, heading, {report::Chart::Type::Bars, 0, QString(), rateColumns(p.chambers)});
  chambers->generate({&pdf});
}

}  // namespace

void writePeriod(const Arguments& args, data::Connection& connection, const Signature& signature) {
  Period p{r211::R211Period(connection), {}, {}, {}};
  p.data.fetch(args.line, args.from, args.to);
  p.days = p.data.daysTable();
  p.chambers = p.data.chambersTable();
  p.heading = headingOf(p.data, args, signature, connection);

  // The CSV is complete on its own and does not depend on the day loop.
  if (!args.csv.isEmpty()) writeCsv(args.csv, p, signature);

  // Declared before pdfJob, so the job, which holds a reference to the device, is destroyed first;
  // the same order holds for workbook and sheets.
  std::unique_ptr<report::PdfDevice> pdf;
  std::unique_ptr<report::JoinedJob> pdfJob;
  if (!args.pdf.isEmpty()) {
    pdf = std::make_unique<report::PdfDevice>(args.pdf);
    pdfJob = std::make_unique<report::JoinedJob>(*pdf);
    printSummaryPages(*pdfJob, p);
  }
  std::unique_ptr<report::XlsxWorkbook> workbook;
  std::unique_ptr<report::TableDevice> sheets;
  if (!args.xlsx.isEmpty()) {
    workbook = std::make_unique<report::XlsxWorkbook>(
        args.xlsx, report::DocumentInfo{kSummaryTitle, kSummaryTitle, signature.name});
    writeSummarySheets(*workbook, p, signature);
    // The lambda captures workbook by reference, so every job the device starts gets its own table
    // writer on that one workbook.
    sheets = std::make_unique<report::TableDevice>([&](const report::JobInfo& job) {
      return std::make_unique<report::XlsxTableWriter>(*workbook, job);
    });
  }

  // Each day is laid out once, for its pages and its sheet alike.
  QVector<report::Device*> devices;
  if (pdfJob) devices << pdfJob.get();
  if (sheets) devices << sheets.get();
  // From 1 January to 31 January is 31 days and stays quiet; to 1 February is 32 days and shows
  // progress.
  const bool showProgress = args.from.daysTo(args.to) + 1 > kQuietDays;
  const qsizetype dayCount = p.data.days().size();
  // With only a CSV asked for there are no devices, and no day report is built.
  for (qsizetype i = 0; i < dayCount && !devices.isEmpty(); ++i) {
    const r211::R211DayData& day = p.data.days()[i];
    if (showProgress)
      std::fprintf(stderr, "r211-report: dia %lld de %lld (%s)\n", qlonglong(i + 1),
                   qlonglong(dayCount), qPrintable(shortDate(day.day)));
    // A new report is built for each day and signed with the owner's signature, so every day
    // carries the same company naming.
    r211::R211Report report(connection);
    report.signAs(signature);
    report::DocumentInfo info = report.ppRelatorio().documentInfo();
    // This names the day's document by its date, for example "05-03-2024".
    info.shortName = day.day.toString(QStringLiteral("dd-MM-yyyy"));
    report.ppRelatorio().setDocumentInfo(info);
    report.prepare(p.data.rowFields(), day);
    report.ppRelatorio().generate(devices);
  }

  // The job is finished and the workbook committed only after every day, so the file names below
  // print only once all writing is done.
  if (pdfJob) pdfJob->finish();
  if (workbook) workbook->commit();
  for (const QString* file : {&args.csv, &args.pdf, &args.xlsx})
    if (!file->isEmpty()) std::printf("%s\n", file->toLocal8Bit().constData());
}

}  // namespace vrexa::r211cli
