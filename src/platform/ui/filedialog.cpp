/*
 * Builds a Qt file dialog for saving or opening one file and runs both through one shared step
 * that, when the dialog is Qt's own widget, refits its detail columns whenever a folder loads and
 * opens it at least 800 by 450 pixels.
 */
#include "platform/ui/filedialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

namespace vrexa::ui {
namespace {

QString ask(QFileDialog& dialog) {
  // Only Qt's own dialog has these; a native one sizes its columns itself.
  auto* view = dialog.findChild<QTreeView*>();
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (view && model) {
    // Column 0 is left as the view sizes it; columns from 1 on are refitted after every folder
    // load, since their texts change with the folder shown.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view, model] {
      for (int column = 1; column < model->columnCount(); ++column)
        view->resizeColumnToContents(column);
    });
    dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 450)));
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  // The first selected file, or the empty string when the selection is empty.
  return dialog.selectedFiles().value(0);
}

}  // namespace

QString askSaveFileName(QWidget* parent, const QString& title, const QString& file,
                        const QString& filter) {
  QFileDialog dialog(parent, title, file, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return ask(dialog);
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter) {
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return ask(dialog);
}

}  // namespace vrexa::ui
