#include "support/pdf.h"

#include <QProcess>

namespace vrexa::test {

QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

QList<PdfFont> pdfFonts(const QString& file) {
  // Two heading lines, then one line per font: its name first, "emb" the fifth-last column.
  QList<PdfFont> fonts;
  for (const QString& line :
       runTool(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2)) {
    const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
    if (columns.size() < 6) continue;
    fonts.push_back({columns.first(), columns.at(columns.size() - 5) == QStringLiteral("yes")});
  }
  return fonts;
}

}  // namespace vrexa::test
