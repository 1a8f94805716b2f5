// What a person sees of the library's windows: every text whole at this platform's fonts, and
// Qt's own texts in Portuguese in the library's windows only.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "../framework/form_test_support.h"
#include "framework/tcf_preview7.h"
#include "library/librarycontext.h"
#include "platform/data/connection.h"
#include "platform/report/report.h"
#include "platform/reportui/printdialog.h"
#include "platform/reportui/viewer.h"
#include "platform/ui/messages.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
#include "search/tf_pesquisaglobal7.h"
#include "search/tf_pesquisaglobal7report.h"

namespace vrexa::library {
namespace {

// Where a text is drawn within its control, or an empty rectangle for a control that shows no
// text of its own.
QRect textArea(QWidget* w, const QString& text) {
  const QFontMetrics metrics(w->font());
  const QSize size(metrics.horizontalAdvance(text), metrics.height());
  if (auto* label = qobject_cast<QLabel*>(w)) {
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room);
  }
  return w->rect();
}

QString describe(QWidget* w, const QString& text, const char* what) {
  return QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), text, QString::fromUtf8(what));
}

// The texts of a window that a person cannot read whole: too wide or too tall for their
// control, past the edge of the panel that holds it, or under a neighbour.
QStringList cutTexts(QWidget& window) {
  QStringList cut;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&window)) continue;
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
      texts << label->text();
      const QRect room = label->contentsRect();
      const QRect area = textArea(w, label->text());
      if (!label->text().isEmpty() && !room.contains(area))
        cut << describe(w, label->text(), "não cabe no rótulo");
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      texts << button->text();
      const QSize needed = button->sizeHint();
      if (!button->text().isEmpty() &&
          (needed.width() > w->width() || needed.height() > w->height()))
        cut << describe(w, button->text(), "não cabe no botão");
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
      const QFontMetrics metrics(combo->font());
      for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        if (metrics.horizontalAdvance(combo->itemText(i)) > field.width())
          cut << describe(w, combo->itemText(i), "não cabe na caixa");
      }
    }
    texts.removeAll(QString());
    if (texts.isEmpty()) continue;
    // The part of the control that shows its text must be inside its panel and clear of the
    // controls beside it.
    const QRect shown =
        qobject_cast<QLabel*>(w) ? textArea(w, texts.first()).translated(w->pos()) : w->geometry();
    if (!w->parentWidget()->rect().contains(shown))
      cut << describe(w, texts.first(), "passa da borda do painel");
    for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (other != w && !other->isWindow() && other->isVisibleTo(&window) &&
          other->geometry().intersects(shown))
        cut << describe(w, texts.first(), "coberto por ") + other->objectName();
  }
  return cut;
}

class FormTexts : public ::testing::Test {
 protected:
  data::Connection connection{QStringLiteral("onscreen")};  // never opened: the forms' own texts
  ui::MessageCapture boxes;
};

TEST_F(FormTexts, EveryFormShowsEachTextWhole) {
  auto r211 = createForm<TF_RMapeamentoRebaixamentoPHMaturacaoCamara>(connection);
  report::Report emptyReport;
  TCF_Preview7 preview;
  preview.ppViewer1->setReport(&emptyReport);
  search::TF_PesquisaGlobal7 search(connection);
  search::TF_PesquisaGlobal7Report searchReport(connection);
  report::PrintRequest request;
  request.pdf = {true, "($MyDocuments)/Report.pdf"};
  request.pageCount = 12;
  report::ReportPrintDialog print(request);
  for (QWidget* form :
       std::initializer_list<QWidget*>{r211.get(), &preview, &search, &searchReport, &print}) {
    SCOPED_TRACE(form->objectName().toStdString());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(cutTexts(*form).join('\n').toStdString(), "");
    form->hide();
  }
}

TEST_F(FormTexts, TheR211LabelsStillEndWhereTheirControlsBegin) {
  auto form = createForm<TF_RMapeamentoRebaixamentoPHMaturacaoCamara>(connection);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(form->Label1->geometry().right(), 31 + 75 - 1);
  EXPECT_EQ(form->Label2->geometry().right(), 38 + 69 - 1);
  EXPECT_EQ(form->size(), QSize(532, 218));
}

// Qt's texts as a context menu and the print dialog show them, under this test program as the
// Qt host: the library's windows speak Portuguese, the host's keep their own language.
TEST(QtTexts, PortugueseInTheLibraryWindowsOnly) {
  ensureApplication();
  QWidget host;
  host.setObjectName(QStringLiteral("host"));
  auto* hostEdit = new QLineEdit(&host);
  auto* form = new QDialog(&applicationWindow());
  auto* formEdit = new QLineEdit(form);
  const struct {
    QWidget* window;
    QLineEdit* edit;
    const char* undo;
    const char* print;
    const char* folder;  // the file dialog's "Type" column
  } cases[] = {{&host, hostEdit, "&Undo", "Print", "Folder"},
               {form, formEdit, "&Desfazer", "Imprimir", "Pasta"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.undo);
    ASSERT_TRUE(showActive(*c.window));
    const std::unique_ptr<QMenu> menu(c.edit->createStandardContextMenu());
    EXPECT_EQ(menu->actions().first()->text().section(u'\t', 0, 0), QString::fromUtf8(c.undo));
    QPrinter printer;
    QPrintDialog dialog(&printer, c.window);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.print));
#if !defined(Q_OS_WIN)
    // Windows names a folder's type itself, in its own language.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QString::fromUtf8(c.folder));
#endif
    c.window->hide();
  }
  delete form;
}

}  // namespace
}  // namespace vrexa::library
