#pragma once

#include <QDialog>

#include "platform/report/report.h"
#include "platform/reportui/printing.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vrexa::report {

// Asks before replacing an existing file and makes the documents folder when it is missing;
// false when the file is not to be written.
bool readyToWrite(const QString& fileName);

// The report's print dialog: the printer with its pages and copies, or, where the report allows
// it, a file instead: a PDF or an archive of the pages as drawn. The page range applies to
// both. Accepting fills the request in and prints through it; the dialog closes only once that
// worked, so that after a failure the choices are still there to be corrected.
// Within the process it proposes again the last file written and its type.
class ReportPrintDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPrintDialog(PrintRequest& request, QWidget* parent = nullptr);

  QComboBox* printers() const { return printers_; }
  QRadioButton* allPages() const { return allPages_; }
  QRadioButton* pageRange() const { return pageRange_; }
  QSpinBox* fromPage() const { return fromPage_; }
  QSpinBox* toPage() const { return toPage_; }
  QSpinBox* copies() const { return copyCount_; }
  // Says why a page box refused a number.
  QLabel* pagesNote() const { return pagesNote_; }
  QGroupBox* toFile() const { return toFile_; }
  QComboBox* fileType() const { return fileType_; }
  QLineEdit* fileName() const { return fileName_; }

  // A new session: the report's own proposals again.
  static void forgetLastFile();

  void accept() override;

 private:
  QWidget* buildPrinterGroup();
  QWidget* buildPagesGroup();
  QSpinBox* buildPageBox();
  QWidget* buildFileGroup();
  void onFileTypeChanged();
  void browse();
  PrintTarget selectedFileType() const;
  PrintTarget chosenTarget() const;
  // The reason the choices cannot be printed, or nothing.
  QString problem() const;
  void fillRequest();

  PrintRequest& request_;
  QString serviceDown_;  // why the print service listed no printer, when it did not answer
  QComboBox* printers_ = nullptr;
  QRadioButton* allPages_ = nullptr;
  QRadioButton* pageRange_ = nullptr;
  QSpinBox* fromPage_ = nullptr;
  QSpinBox* toPage_ = nullptr;
  QLabel* pagesNote_ = nullptr;
  QWidget* copies_ = nullptr;
  QSpinBox* copyCount_ = nullptr;
  QGroupBox* toFile_ = nullptr;
  QComboBox* fileType_ = nullptr;
  QLineEdit* fileName_ = nullptr;
};

}  // namespace vrexa::report
