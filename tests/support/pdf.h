#pragma once
// What poppler's command-line tools read in a PDF file.
#include <QList>
#include <QString>
#include <QStringList>

namespace vrexa::test {

// Standard output of a command-line tool.
QString runTool(const QString& program, const QStringList& arguments);

struct PdfFont {
  QString name;  // as pdffonts names it, e.g. "AAAAAA+LiberationSans"
  bool embedded = false;
};

// The fonts a PDF file uses (pdffonts), each with whether the file embeds it.
QList<PdfFont> pdfFonts(const QString& file);

}  // namespace vrexa::test
