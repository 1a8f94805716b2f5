#pragma once

#include <QDialog>

#include "platform/report/report.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vrexa::report {

// The report's print dialog: the printer with its pages and copies, or, where the report allows
// it, a file instead: a PDF or an archive of the pages as drawn. Accepting fills the request.
class ReportPrintDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPrintDialog(PrintRequest& request, QWidget* parent = nullptr);

  QComboBox* printers() const { return printers_; }
  QGroupBox* toFile() const { return toFile_; }
  QComboBox* fileType() const { return fileType_; }
  QLineEdit* fileName() const { return fileName_; }

  void accept() override;

 private:
  QWidget* buildPrinterGroup();
  QWidget* buildPagesGroup();
  QWidget* buildFileGroup();
  void onFileTypeChanged();
  void browse();
  PrintTarget selectedFileType() const;
  PrintTarget chosenTarget() const;
  // The reason the choices cannot be printed, or nothing.
  QString problem() const;

  PrintRequest& request_;
  QComboBox* printers_ = nullptr;
  QGroupBox* pages_ = nullptr;
  QRadioButton* allPages_ = nullptr;
  QSpinBox* fromPage_ = nullptr;
  QSpinBox* toPage_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QGroupBox* toFile_ = nullptr;
  QComboBox* fileType_ = nullptr;
  QLineEdit* fileName_ = nullptr;
};

}  // namespace vrexa::report
