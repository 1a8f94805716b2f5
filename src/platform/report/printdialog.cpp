/*
 * Builds a print dialog from a printer group, a pages group and a to-file group, all seeded from
 * the PrintRequest it holds by reference, so the request must outlive the dialog. Checking the
 * file group disables the other two groups, and only listed file types (the ones the request
 * allows) can be chosen. On accept, problem() is checked first: a reason shows a warning and keeps
 * the dialog open; otherwise the chosen target and only that target's settings are written back
 * into the request before the dialog closes.
 */
#include "platform/report/printdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/report/archive.h"
#include "platform/ui/messages.h"

namespace vrexa::report {

ReportPrintDialog::ReportPrintDialog(PrintRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
  setObjectName(QStringLiteral("ReportPrintDialog"));
  setWindowTitle(QStringLiteral("Imprimir"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildPrinterGroup());
  layout->addWidget(buildPagesGroup());
  layout->addWidget(buildFileGroup());
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QWidget* ReportPrintDialog::buildPrinterGroup() {
  auto* group = new QGroupBox(QStringLiteral("Impressora"), this);
  printers_ = new QComboBox(group);
  printers_->setObjectName(QStringLiteral("printers"));
  const QStringList names = QPrinterInfo::availablePrinterNames();
  printers_->addItems(names);
  const QString current = request_.printer.printerName();
  // Prefers the request's printer, else the system default; indexOf gives -1 for a name not
  // installed, clamped to 0, so names {A, B} with request "C" select A.
  printers_->setCurrentIndex(std::max(
      0, int(names.indexOf(current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current))));
  // With no printers the current text stays empty, which problem() reports.
  if (names.isEmpty())
    printers_->setPlaceholderText(QStringLiteral("Nenhuma impressora instalada"));
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(QStringLiteral("Nome:"), group));
  row->addWidget(printers_, 1);
  return group;
}

QWidget* ReportPrintDialog::buildPagesGroup() {
  pages_ = new QGroupBox(QStringLiteral("Páginas"), this);
  allPages_ = new QRadioButton(QStringLiteral("Todas"), pages_);
  allPages_->setChecked(true);
  auto* range = new QRadioButton(QStringLiteral("De"), pages_);
  fromPage_ = new QSpinBox(pages_);
  toPage_ = new QSpinBox(pages_);
  // Both boxes start disabled and follow the "De" radio button; their order is not enforced here
  // but checked in problem().
  for (QSpinBox* box : {fromPage_, toPage_}) {
    box->setRange(1, 9999);
    box->setEnabled(false);
    connect(range, &QRadioButton::toggled, box, &QWidget::setEnabled);
  }
  copies_ = new QSpinBox(pages_);
  copies_->setRange(1, 999);
  auto* grid = new QHBoxLayout(pages_);
  grid->addWidget(allPages_);
  grid->addWidget(range);
  grid->addWidget(fromPage_);
  grid->addWidget(new QLabel(QStringLiteral("até"), pages_));
  grid->addWidget(toPage_);
  grid->addSpacing(16);
  grid->addWidget(new QLabel(QStringLiteral("Cópias:"), pages_));
  grid->addWidget(copies_);
  grid->addStretch(1);
  return pages_;
}

QWidget* ReportPrintDialog::buildFileGroup() {
  toFile_ = new QGroupBox(QStringLiteral("Imprimir em arquivo"), this);
  toFile_->setObjectName(QStringLiteral("toFile"));
  toFile_->setCheckable(true);
  toFile_->setChecked(false);
  fileType_ = new QComboBox(toFile_);
  // PDF first: the type the dialog proposes.
  if (request_.pdf.allowed)
    fileType_->addItem(QStringLiteral("Arquivo PDF"), int(PrintTarget::PdfFile));
  if (request_.archive.allowed)
    fileType_->addItem(QStringLiteral("Arquivo de relatório"), int(PrintTarget::ArchiveFile));
  fileName_ = new QLineEdit(toFile_);
  auto* browse = new QToolButton(toFile_);
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Escolher o arquivo"));
  connect(browse, &QToolButton::clicked, this, &ReportPrintDialog::browse);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fileName_, 1);
  fileRow->addWidget(browse);
  auto* form = new QFormLayout(toFile_);
  form->addRow(QStringLiteral("Tipo:"), fileType_);
  form->addRow(QStringLiteral("Arquivo:"), fileRow);
  // Connected after the items are added, so the first item's selection fires nothing; the explicit
  // call below fills the name instead.
  connect(fileType_, &QComboBox::currentIndexChanged, this, &ReportPrintDialog::onFileTypeChanged);
  // The printer combo's parent is its group box, so the whole printer group is disabled.
  connect(toFile_, &QGroupBox::toggled, this, [this](bool toFile) {
    printers_->parentWidget()->setEnabled(!toFile);
    pages_->setEnabled(!toFile);
  });
  onFileTypeChanged();
  // Hidden when neither PDF nor archive is allowed; problem() reads this to decide whether to
  // suggest writing to a file.
  toFile_->setVisible(fileType_->count() > 0);
  return toFile_;
}

void ReportPrintDialog::onFileTypeChanged() {
  // Any type other than the archive takes the PDF output's name, and changing type replaces
  // whatever name was typed.
  const FileOutput& output =
      selectedFileType() == PrintTarget::ArchiveFile ? request_.archive : request_.pdf;
  fileName_->setText(QDir::toNativeSeparators(output.expandedFileName()));
}

void ReportPrintDialog::browse() {
  const bool archive = selectedFileType() == PrintTarget::ArchiveFile;
  const QString filter = archive ? archiveFileFilter() : QStringLiteral("Arquivos PDF (*.pdf)");
  // Starts from the typed name in forward slashes; a cancelled dialog returns an empty name and
  // leaves the field as it was.
  const QString chosen =
      QFileDialog::getSaveFileName(this, QStringLiteral("Imprimir em arquivo"),
                                   QDir::fromNativeSeparators(fileName_->text()), filter);
  if (!chosen.isEmpty()) fileName_->setText(QDir::toNativeSeparators(chosen));
}

PrintTarget ReportPrintDialog::selectedFileType() const {
  return PrintTarget(fileType_->currentData().toInt());
}

PrintTarget ReportPrintDialog::chosenTarget() const {
  return toFile_->isChecked() ? selectedFileType() : PrintTarget::Printer;
}

// A file target needs only a non-blank name; a printer target needs a printer, then an ordered
// range, so 5 to 3 fails while 3 to 3 passes.
QString ReportPrintDialog::problem() const {
  if (chosenTarget() != PrintTarget::Printer) {
    if (fileName_->text().trimmed().isEmpty()) return QStringLiteral("Informe o nome do arquivo.");
    return {};
  }
  if (printers_->currentText().isEmpty()) {
    const QString none = QStringLiteral("Nenhuma impressora está instalada.");
    // The way out is only offered when this report may be written to a file.
    if (toFile_->isHidden()) return none;
    return none + QStringLiteral(
                      " Marque \"Imprimir em arquivo\" para gravar o relatório em um "
                      "arquivo.");
  }
  if (!allPages_->isChecked() && fromPage_->value() > toPage_->value())
    return QStringLiteral("A primeira página do intervalo vem depois da última.");
  return {};
}

void ReportPrintDialog::accept() {
  // Returning before QDialog::accept keeps the dialog open with the user's choices intact.
  if (const QString reason = problem(); !reason.isEmpty()) {
    ui::showWarning(reason);
    return;
  }
  request_.target = chosenTarget();
  // Only the chosen target's fields change: the printer settings are left alone for a file, and
  // the file name for a printer.
  if (request_.target == PrintTarget::Printer) {
    QPrinter& printer = request_.printer;
    printer.setPrinterName(printers_->currentText());
    printer.setCopyCount(copies_->value());
    if (allPages_->isChecked()) {
      printer.setPrintRange(QPrinter::AllPages);
    } else {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(fromPage_->value(), toPage_->value());
    }
  } else {
    // Stored trimmed and with forward slashes, whatever separators were typed.
    request_.fileName = QDir::fromNativeSeparators(fileName_->text().trimmed());
  }
  QDialog::accept();
}

}  // namespace vrexa::report
