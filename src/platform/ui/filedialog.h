#pragma once

#include <QString>

class QWidget;

namespace vrexa::ui {

// Qt's own file dialog, its columns as wide as what they show: the widths it starts with fit
// English texts and cut the Portuguese ones ("Data de modificação", "Documento PDF", a date with
// its year). Replacing an existing file is left to the caller to ask. Empty when given up.
QString askSaveFileName(QWidget* parent, const QString& title, const QString& file,
                        const QString& filter);
QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter);

}  // namespace vrexa::ui
