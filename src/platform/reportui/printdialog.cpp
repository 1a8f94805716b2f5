/*
 * Builds the report's print dialog from a printer group, a pages group and a print-to-file group,
 * each filled from the caller's PrintRequest and from a session-wide record of the last file
 * written. The group builders run in a fixed order, because later groups reach widgets made by
 * earlier ones. On accept, problem() checks the choices, fillRequest() copies them into the
 * request, readyToWrite() clears the way for a file, and then the request's print callback runs.
 * The dialog closes only when every step succeeded, and only then is the file remembered for the
 * next dialog.
 */
#include "platform/reportui/printdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/print/printsystem.h"
#include "platform/report/archive.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

namespace vrexa::report {
namespace {

// The file last written through the dialog, proposed again for the rest of the session.
struct LastFile {
  // Printer here means no file has been written yet. No file type entry carries it, so findData
  // gives -1 and the first allowed type is proposed, and onFileTypeChanged never matches it.
  PrintTarget type = PrintTarget::Printer;
  QString name;
};

// A function-local static, made on first use and kept for the whole process; forgetLastFile resets
// it to its defaults.
LastFile& lastFile() {
  static LastFile last;
  return last;
}

// The PDF filter is also the fallback for any target not listed here, PdfFile and Printer
// included.
QString fileFilter(PrintTarget type) {
  switch (type) {
    case PrintTarget::ArchiveFile:
      return archiveFileFilter();
    case PrintTarget::XlsxFile:
      return tableFileFilter(TableFormat::Xlsx);
    case PrintTarget::CsvFile:
      return tableFileFilter(TableFormat::Csv);
    default:
      return QStringLiteral("Arquivos PDF (*.pdf)");
  }
}

// For example, 1 gives the singular sentence and 12 gives "O relatório tem só 12 páginas."
QString pagesTotal(int count) {
  return count == 1 ? QStringLiteral("O relatório tem só 1 página.")
                    : QStringLiteral("O relatório tem só %1 páginas.").arg(count);
}

// A page box that tells why a number past the last page is refused instead of only ignoring
// the key.
class PageBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // Set by buildPageBox; while empty, a refused number is only ignored.
  std::function<void()> onPastLastPage;

 protected:
  // QSpinBox's own verdict is returned unchanged. The callback fires only when that verdict is
  // Invalid and the whole trimmed text is a number above the maximum, for example typing 15 when
  // the report has 12 pages. Text that is invalid for any other reason stays silent.
  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(text, pos);
    bool isNumber = false;
    const int typed = text.trimmed().toInt(&isNumber);
    if (state == QValidator::Invalid && isNumber && typed > maximum() && onPastLastPage)
      onPastLastPage();
    return state;
  }
};

// The user's documents folder is the dialog's own proposal, so it is made when missing (a new
// profile has none yet); any other folder is the user's to make.
void makeDocumentsFolderFor(const QString& fileName) {
  // The target's parent folder is compared with the cleaned absolute documents path. A folder that
  // exists, or any folder other than that one, returns without touching the disk.
  const QString folder = QFileInfo(fileName).absolutePath();
  if (QFileInfo::exists(folder) ||
      folder != QDir::cleanPath(QFileInfo(hostsystem::documentsFolder()).absoluteFilePath()))
    return;
  std::error_code failure;
  // The UTF-8 bytes are passed as char8_t so the path is read as UTF-8, not in the local code
  // page; create_directories also makes any missing parents.
  std::filesystem::create_directories(
      std::filesystem::path(reinterpret_cast<const char8_t*>(folder.toUtf8().constData())),
      failure);
  if (failure)
    throw Error(
        QStringLiteral("Não foi possível criar a pasta %1 (%2).")
            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(failure.message())));
}

}  // namespace

// The file group must come last, because its toggle handler disables printers_' group and copies_,
// which the first two builders create.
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

// After the reset, the next dialog proposes the first allowed file type with the request's own
// file name for it.
void ReportPrintDialog::forgetLastFile() {
  lastFile() = {};
}

QWidget* ReportPrintDialog::buildPrinterGroup() {
  auto* group = new QGroupBox(QStringLiteral("Impressora"), this);
  printers_ = new QComboBox(group);
  printers_->setObjectName(QStringLiteral("printers"));
  // If listing printers throws, the list stays empty and the error's message is kept for problem()
  // to show.
  InstalledPrinters installed;
  try {
    installed = installedPrinters();
  } catch (const Error& e) {
    serviceDown_ = e.message();
  }
  printers_->addItems(installed.names);
  const QString& current = request_.printerName;
  // A printer named in the request wins over the system default. A name not in the list gives
  // index -1, which is clamped to 0 and so selects the first printer.
  printers_->setCurrentIndex(std::max(
      0, int(installed.names.indexOf(current.isEmpty() ? installed.defaultName : current))));
  // A service failure takes precedence over "none installed"; both texts can only show while the
  // list is empty.
  if (!serviceDown_.isEmpty())
    printers_->setPlaceholderText(QStringLiteral("O serviço de impressão não responde"));
  else if (installed.names.isEmpty())
    printers_->setPlaceholderText(QStringLiteral("Nenhuma impressora instalada"));
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(QStringLiteral("Nome:"), group));
  row->addWidget(printers_, 1);
  return group;
}

QWidget* ReportPrintDialog::buildPagesGroup() {
  auto* pages = new QGroupBox(QStringLiteral("Páginas"), this);
  allPages_ = new QRadioButton(QStringLiteral("Todas"), pages);
  allPages_->setChecked(true);
  pageRange_ = new QRadioButton(QStringLiteral("De"), pages);
  pagesNote_ = new QLabel(pages);
  pagesNote_->hide();
  fromPage_ = buildPageBox();
  toPage_ = buildPageBox();
  // Proposes the whole report: from page 1, the minimum, to the last page.
  toPage_->setValue(toPage_->maximum());
  copies_ = new QWidget(pages);
  copyCount_ = new QSpinBox(copies_);
  copyCount_->setRange(1, 999);
  auto* copiesRow = new QHBoxLayout(copies_);
  copiesRow->setContentsMargins(0, 0, 0, 0);
  copiesRow->addWidget(new QLabel(QStringLiteral("Cópias:"), copies_));
  copiesRow->addWidget(copyCount_);
  auto* row = new QHBoxLayout;
  row->addWidget(allPages_);
  row->addWidget(pageRange_);
  row->addWidget(fromPage_);
  row->addWidget(new QLabel(QStringLiteral("até"), pages));
  row->addWidget(toPage_);
  row->addSpacing(16);
  row->addWidget(copies_);
  row->addStretch(1);
  auto* column = new QVBoxLayout(pages);
  column->addLayout(row);
  column->addWidget(pagesNote_);
  // With no known page count (0 or less) the whole group is disabled, including the copies row
  // inside it; the page boxes then range from 1 to 1.
  pages->setEnabled(request_.pageCount > 0);
  return pages;
}

QSpinBox* ReportPrintDialog::buildPageBox() {
  auto* box = new PageBox(this);
  // At least 1, so the range is never empty even without a page count.
  box->setRange(1, std::max(1, request_.pageCount));
  // Disabled until "De" is checked; the toggled connection below keeps both boxes in step with
  // that button.
  box->setEnabled(false);
  // Shows the total and beeps. The note stays until either box's value changes, through the
  // valueChanged connection below.
  box->onPastLastPage = [this] {
    pagesNote_->setText(pagesTotal(request_.pageCount));
    pagesNote_->show();
    ui::beep();
  };
  connect(pageRange_, &QRadioButton::toggled, box, &QWidget::setEnabled);
  connect(box, &QSpinBox::valueChanged, pagesNote_, &QWidget::hide);
  return box;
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
  if (request_.xlsx.allowed)
    fileType_->addItem(fileFilter(PrintTarget::XlsxFile), int(PrintTarget::XlsxFile));
  if (request_.csv.allowed)
    fileType_->addItem(fileFilter(PrintTarget::CsvFile), int(PrintTarget::CsvFile));
  // The type last written is proposed again only when this report still allows it; otherwise
  // findData gives -1 and index 0, the first allowed type, is taken.
  fileType_->setCurrentIndex(std::max(0, fileType_->findData(int(lastFile().type))));
  fileName_ = new QLineEdit(toFile_);
  // Room for a whole path under the user's documents folder.
  fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 48);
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
  connect(fileType_, &QComboBox::currentIndexChanged, this, &ReportPrintDialog::onFileTypeChanged);
  // File output disables the printer group (the combo's parent box) and the copies row, since
  // neither applies to a file; the page range stays usable.
  connect(toFile_, &QGroupBox::toggled, this, [this](bool toFile) {
    printers_->parentWidget()->setEnabled(!toFile);
    copies_->setEnabled(!toFile);
  });
  // Called by hand because the index was set before the signal was connected; it puts the proposed
  // name for the starting type into the field.
  onFileTypeChanged();
  // Hidden when the report allows no file type; problem() then leaves out the hint to print to a
  // file.
  toFile_->setVisible(fileType_->count() > 0);
  return toFile_;
}

// Changing the type replaces whatever was typed. The remembered name is proposed only for the type
// it was written as; any other type gets the request's expanded file name for that type.
void ReportPrintDialog::onFileTypeChanged() {
  const PrintTarget type = selectedFileType();
  const FileOutput& output = request_.output(type);
  fileName_->setText(lastFile().type == type ? lastFile().name
                                             : QDir::toNativeSeparators(output.expandedFileName()));
}

// Starts from the current text in Qt separators and writes the choice back in native ones; a
// cancelled file dialog returns empty and leaves the field as it was.
void ReportPrintDialog::browse() {
  const QString filter = fileFilter(selectedFileType());
  // Replacing a file is asked on accepting, for a name typed in as well.
  const QString chosen = ui::askSaveFileName(this, QStringLiteral("Imprimir em arquivo"),
                                             QDir::fromNativeSeparators(fileName_->text()), filter);
  if (!chosen.isEmpty()) fileName_->setText(QDir::toNativeSeparators(chosen));
}

// The combo's item data holds the PrintTarget as an int, set in buildFileGroup.
PrintTarget ReportPrintDialog::selectedFileType() const {
  return PrintTarget(fileType_->currentData().toInt());
}

PrintTarget ReportPrintDialog::chosenTarget() const {
  return toFile_->isChecked() ? selectedFileType() : PrintTarget::Printer;
}

// The first reason found is returned: an inverted range, then a blank file name for file output,
// then an empty printer selection. File output skips the printer check, so a missing printer never
// blocks writing a file.
QString ReportPrintDialog::problem() const {
  if (pageRange_->isChecked() && fromPage_->value() > toPage_->value())
    return QStringLiteral("A primeira página do intervalo vem depois da última.");
  if (chosenTarget() != PrintTarget::Printer) {
    if (fileName_->text().trimmed().isEmpty()) return QStringLiteral("Informe o nome do arquivo.");
    return {};
  }
  // Empty text means the printer list was empty, either because none is installed or because the
  // service failed.
  if (printers_->currentText().isEmpty()) {
    const QString none = serviceDown_.isEmpty()
                             ? QStringLiteral("Nenhuma impressora está instalada.")
                             : serviceDown_;
    // The way out is only offered when this report may be written to a file.
    if (toFile_->isHidden()) return none;
    return none + QStringLiteral(
                      " Marque \"Imprimir em arquivo\" para gravar o relatório em um "
                      "arquivo.");
  }
  return {};
}

// For file output only the target, pages and file name are set, the name trimmed and in Qt
// separators; the request's printer name and copies keep their earlier values. "Todas" stores a
// default-constructed PageRange.
void ReportPrintDialog::fillRequest() {
  request_.target = chosenTarget();
  request_.pages =
      pageRange_->isChecked() ? PageRange{fromPage_->value(), toPage_->value()} : PageRange{};
  if (request_.target != PrintTarget::Printer) {
    request_.fileName = QDir::fromNativeSeparators(fileName_->text().trimmed());
    return;
  }
  request_.printerName = printers_->currentText();
  request_.copies = copyCount_->value();
}

// Only an existing regular file needs the user's yes; a missing path is not asked about. The
// folder step then runs under ui::guard, and its result is returned.
bool readyToWrite(const QString& fileName) {
  if (QFileInfo(fileName).isFile() &&
      !ui::askYesNo(QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?")
                        .arg(QDir::toNativeSeparators(fileName))))
    return false;
  return ui::guard([&] { makeDocumentsFolderFor(fileName); });
}

// Each failing step returns before QDialog::accept, so the dialog stays open with the user's
// choices.
void ReportPrintDialog::accept() {
  if (const QString reason = problem(); !reason.isEmpty()) {
    ui::showWarning(reason);
    return;
  }
  fillRequest();
  const bool toFile = request_.target != PrintTarget::Printer;
  if (toFile && !readyToWrite(request_.fileName)) return;
  // Printing runs while the dialog is still open, and a failed run keeps it open.
  if (request_.print && !ui::guard(request_.print)) return;
  // The text as shown, in native separators, is remembered, which is what onFileTypeChanged puts
  // back into the field.
  if (toFile) lastFile() = {request_.target, fileName_->text().trimmed()};
  QDialog::accept();
}

}  // namespace vrexa::report
