/*
 * Exercises the report look-up dialog, which is configured through parametrosPesquisa before each
 * Open and returns an optional list of result-column texts. The call helper fills those
 * parameters. Open then shows the dialog modally while whileModal's queued steps mark rows, sort,
 * filter on the ATIVO flag or confirm. An empty optional means the dialog was cancelled, and an
 * empty list means it was confirmed with nothing marked. The data set keeps the statement's order
 * while the grid view may be sorted, so the helpers read the data set directly and mark rows
 * through the view, as a user would.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/core/error.h"
#include "platform/ui/messages.h"
#include "search/slotgrid.h"
#include "search/tf_pesquisaglobal7report.h"
#include "search_fixture.h"

using namespace vrexa;
using namespace vrexa::search;
using vrexa::test::whileModal;

namespace {

// The constant SEL column gives each row a mark cell for the check box, and every row starts
// unmarked at 0.
const QString kMarcaveis = QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME FROM PRODUTO");
// Includes ATIVO, so the active/inactive filter panel applies.
const QString kComSituacao = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM PRODUTO");

class PesquisaGlobal7Report : public test::SearchDialogTest<TF_PesquisaGlobal7Report> {
 protected:
  QTableView* grid() { return w<QTableView>("cxGrid1"); }
  // Only fills the parameters; the caller still queues the steps and calls Open. The searched
  // column defaults to 2.
  void call(const QString& sql, bool multi, int defaultField = 2) {
    dlg.parametrosPesquisa.Sql = sql;
    dlg.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    dlg.parametrosPesquisa.DefaultField = defaultField;
  }
  // The CODIGO column of the rows the grid now holds, in the data set's order.
  QStringList codes() {
    QStringList values;
    const int column = dlg.cdsMain.fieldIndex("CODIGO");
    for (int r = 0; r < dlg.cdsMain.recordCount(); ++r)
      values << valueText(dlg.cdsMain.value(r, column));
    return values;
  }
  // The SEL value of every row in data-set order: 0 when unmarked, 1 when marked.
  QStringList marks() {
    QStringList values;
    for (int r = 0; r < dlg.cdsMain.recordCount(); ++r)
      values << valueText(dlg.cdsMain.value(r, dlg.cdsMain.fieldIndex("SEL")));
    return values;
  }
  // Ticks the check box of a row as the user does, with a click on it.
  void markViewRow(int row) {
    // Builds the style option the grid's style uses to place the check indicator inside the cell,
    // so the click lands on the box itself whatever the style.
    QStyleOptionViewItem option;
    option.initFrom(grid());
    option.rect = grid()->visualRect(grid()->model()->index(row, SlotGridModel::kCheckSlot));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        grid()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, box.center());
  }
};

// Both exits leave no list and restore the parameters to empty SQL, single selection and
// DefaultField 2, while ResultField keeps its value.
TEST_F(PesquisaGlobal7Report, CancelAndCloseBoxGiveNoListAndResetTheParameters) {
  dlg.ResultField = 1;
  for (auto close : std::vector<std::function<void()>>{
           [&] { QTest::mouseClick(w<QToolButton>("B_Cancela"), Qt::LeftButton); },
           [&] { dlg.close(); }}) {
    call(kMarcaveis, true, 1);
    whileModal(&dlg, close);
    EXPECT_FALSE(dlg.Open().has_value());
    EXPECT_TRUE(dlg.parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dlg.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dlg.parametrosPesquisa.DefaultField.toInt(), 2);
    EXPECT_EQ(dlg.ResultField, 1);
  }
}

TEST_F(PesquisaGlobal7Report, MarkedRowsComeBackInStatementOrderAndNothingMarkedIsAnEmptyList) {
  call(kMarcaveis, true, 1);
  // Enter with nothing marked confirms with an empty list, which is not the same as no list.
  whileModal(&dlg, [&] { QTest::keyClick(grid(), Qt::Key_Return); });
  const auto none = dlg.Open();
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->isEmpty());

  // A null value in the result column gives an empty entry rather than ending the list.
  call(kMarcaveis, true, 1);
  dlg.ResultField = 1;
  whileModal(&dlg, [&] {
    // Sorted by CODIGO descending, view rows 0, 1 and 3 hold codes 6, 5 and 3. The list comes back
    // as 3, 5, 6 in the statement's ascending order, and as NOME values because ResultField is 1.
    grid()->sortByColumn(1, Qt::DescendingOrder);
    markViewRow(0);  // CODIGO 6
    markViewRow(1);  // CODIGO 5, no name
    markViewRow(3);  // CODIGO 3
    QTest::mouseClick(w<QToolButton>("B_OK"), Qt::LeftButton);
  });
  const auto marked = dlg.Open();
  ASSERT_TRUE(marked.has_value());
  EXPECT_EQ(*marked, QStringList({"Maminha", "", QString::fromUtf8("Costela d'Água")}));
}

TEST_F(PesquisaGlobal7Report, OneRowFoundIsReturnedUnmarkedAndAFilterChangeNeverConfirms) {
  call(kMarcaveis, true, 2);
  // The preset text is searched as soon as the dialog shows.
  w<QLineEdit>("Word_Search")->setText("pica");
  auto open = whileModal(&dlg, [&] {
    // The search at show found the one row, but only a search the user starts confirms.
    EXPECT_EQ(codes(), QStringList({"2"}));
    QTest::keyClick(w<QLineEdit>("Word_Search"), Qt::Key_Return);
  });
  EXPECT_EQ(dlg.Open(), QStringList({"2"}));
  EXPECT_FALSE(*open);

  // Single selection, searched column 1; by default the filter shows only active rows.
  call(kComSituacao, false, 1);
  w<QLineEdit>("Word_Search")->setText("3");
  open = whileModal(&dlg, [&] {
    EXPECT_TRUE(codes().isEmpty());  // CODIGO 3 is inactive
    // Widening the filter reruns the search and finds CODIGO 3, but it leaves the dialog open.
    w<QCheckBox>("chkInativos")->click();
    EXPECT_EQ(codes(), QStringList({"3"}));
    EXPECT_TRUE(dlg.isVisible());
  });
  // The dialog is still open at the end, so whileModal rejects it and no list comes back.
  EXPECT_FALSE(dlg.Open().has_value());
  EXPECT_TRUE(*open);
}

TEST_F(PesquisaGlobal7Report, DoubleClickMarksTheRowAndConfirms) {
  call(kMarcaveis, true, 1);
  whileModal(&dlg, [&] {
    // Marks CODIGO 1. The plain click then makes view row 2 (CODIGO 3) current, and the
    // double-click marks it and confirms, giving both codes in statement order.
    markViewRow(0);
    const QRect cell = grid()->visualRect(grid()->model()->index(2, 2));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
  });
  EXPECT_EQ(dlg.Open(), QStringList({"1", "3"}));
}

TEST_F(PesquisaGlobal7Report, InvertFlipsEveryMarkAndKeepsTheCurrentRow) {
  call(kMarcaveis, true, 1);
  auto open = whileModal(&dlg, [&] {
    // Sorted by name, view row 0 is Alcatra (CODIGO 1), and data-set row 3, Fraldinha (CODIGO 4),
    // is third.
    grid()->sortByColumn(2, Qt::AscendingOrder);
    markViewRow(0);  // Alcatra, CODIGO 1
    dlg.cdsMain.moveTo(3);
    // Inverting clears the one mark and sets the other five. The data set's current row and the
    // view's current row both stay on Fraldinha.
    QTest::mouseClick(w<QToolButton>("b_InverterSelecao"), Qt::LeftButton);
    EXPECT_EQ(marks(), QStringList({"0", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(dlg.cdsMain.currentRow(), 3);
    EXPECT_EQ(grid()->currentIndex().row(), 2);  // Fraldinha, third by name
    // Clear-all and then select-all set every mark the same way, and neither moves the current
    // row.
    QTest::mouseClick(w<QToolButton>("b_DesmarcarTodos"), Qt::LeftButton);
    EXPECT_EQ(marks(), QStringList(6, "0"));
    QTest::mouseClick(w<QToolButton>("b_SelecionarTodos"), Qt::LeftButton);
    EXPECT_EQ(marks(), QStringList(6, "1"));
    EXPECT_EQ(dlg.cdsMain.currentRow(), 3);
    // Neither the mark buttons nor those of the tool bar take the keyboard focus.
    w<QToolButton>("B_Localiza")->setEnabled(true);
    EXPECT_FALSE(test::anyToolButton(test::focusWalk(&dlg, w<QComboBox>("ComboBox1"))));
  });
  dlg.Open();
  EXPECT_TRUE(*open);
}

// One setting of the two situation check boxes, paired with the CODIGO values, in data-set order,
// that it must leave in the grid.
struct FilterCase {
  bool active;
  bool inactive;
  QStringList codes;
};

TEST_F(PesquisaGlobal7Report, EachFilterCombinationAndTheMessageWhenBothAreCleared) {
  // Active alone leaves out CODIGO 4, whose ATIVO is null, and so does inactive alone; only both
  // together bring it back.
  const std::vector<FilterCase> cases{{true, false, {"1", "2", "5"}},
                                      {false, true, {"3", "6"}},
                                      {true, true, {"1", "2", "3", "4", "5", "6"}}};
  call(kComSituacao, false, 1);
  auto open = whileModal(&dlg, [&] {
    EXPECT_FALSE(w<QWidget>("pnlAtivo")->isHidden());
    EXPECT_EQ(w<QComboBox>("ComboBox1")->count(), 2);  // the flag is not searchable
    EXPECT_TRUE(grid()->isColumnHidden(3));            // nor shown
    auto* active = w<QCheckBox>("chkAtivos");
    auto* inactive = w<QCheckBox>("chkInativos");
    for (const FilterCase& c : cases) {
      inactive->setChecked(true);  // never both cleared on the way
      active->setChecked(c.active);
      inactive->setChecked(c.inactive);
      EXPECT_EQ(codes(), c.codes) << c.active << c.inactive;
    }
    // Clearing both is refused with a single information message, and the grid keeps the
    // inactive-only rows.
    active->click();
    inactive->click();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, ui::MessageKind::Information);
    EXPECT_EQ(messages.messages().first().text,
              QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(codes(), QStringList({"3", "6"}));
  });
  dlg.Open();
  EXPECT_TRUE(*open);
}

TEST_F(PesquisaGlobal7Report, InactiveRowsAreRedAndTheSelectedRowIsWhiteOnBlue) {
  call(kComSituacao, false, 1);
  whileModal(&dlg, [&] {
    w<QCheckBox>("chkInativos")->setChecked(true);
    dlg.cdsMain.moveTo(0);
    // Grabs the viewport once and samples it in device pixels, so the check also works on
    // high-density screens.
    const QImage image = grid()->viewport()->grab().toImage();
    auto redPixels = [&](int row) {
      const QRect rect = grid()->visualRect(grid()->model()->index(row, 2));
      int red = 0;
      for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
          const QColor c =
              image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
          // A pixel counts as red when its red channel is high and its green and blue are low.
          if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
        }
      return red;
    };
    // Rows with ATIVO 0 or null (codes 3, 4 and 6) are drawn red. Row 0 is skipped because it is
    // the selected row, whose background is checked instead.
    const QStringList expectedRed{"", "", "3", "4", "", "6"};
    for (int row = 1; row < 6; ++row)
      EXPECT_EQ(redPixels(row) > 0, !expectedRed.at(row).isEmpty()) << row;
    const QRect selected = grid()->visualRect(grid()->model()->index(0, 2));
    EXPECT_EQ(image.pixelColor(selected.left() + 1, selected.top() + 1),
              SlotGridDelegate::kSelectedBackground);
  });
  dlg.Open();
}

TEST_F(PesquisaGlobal7Report, AtivoInsideAnotherWordNeedsTheColumnAndALowerCaseNameIsNotMatched) {
  // ATIVO appears only inside a string literal, yet the panel shows and the filter applies,
  // because SELECT * does bring an ATIVO column; codes 1, 2 and 5 remain.
  call("SELECT * FROM PRODUTO WHERE 'INATIVO' IS NOT NULL", false, 1);
  whileModal(&dlg, [&] {
    EXPECT_FALSE(w<QWidget>("pnlAtivo")->isHidden());
    EXPECT_EQ(codes(), QStringList({"1", "2", "5"}));
  });
  dlg.Open();

  // No ATIVO column in the result: a filter on it would make every search fail.
  call("SELECT CODIGO, NOME FROM PRODUTO WHERE NOME <> 'INATIVO'", false, 2);
  whileModal(&dlg, [&] {
    EXPECT_TRUE(w<QWidget>("pnlAtivo")->isHidden());
    // CODIGO 5 is missing because its null NOME fails the statement's own <> condition; no ATIVO
    // filter is added.
    EXPECT_EQ(codes(), QStringList({"1", "2", "3", "4", "6"}));
    w<QLineEdit>("Word_Search")->setText("inha");
    QTest::mouseClick(w<QToolButton>("B_Localiza"), Qt::LeftButton);
    EXPECT_EQ(codes(), QStringList({"3", "4"}));
    EXPECT_TRUE(messages.messages().isEmpty());
  });
  dlg.Open();
  // Cleared so the next case starts without a preset search text.
  w<QLineEdit>("Word_Search")->clear();

  call(kComSituacao, false, 1);
  // A lower-case flag name: the column is then searchable and shown, yet the active filter still
  // appends its condition, using that name, as the statement's last line.
  dlg.parametrosPesquisa.nomeCampoAtivo = "ativo";
  whileModal(&dlg, [&] {
    EXPECT_EQ(w<QComboBox>("ComboBox1")->count(), 3);
    EXPECT_FALSE(grid()->isColumnHidden(3));
    EXPECT_EQ(codes(), QStringList({"1", "2", "5"}));
    EXPECT_EQ(dlg.statement().last(), " AND ativo = 1 ");
  });
  dlg.Open();
}

TEST_F(PesquisaGlobal7Report, FourColumnsFitTheirContentsThreeShareTheWidth) {
  QHeaderView* header = grid()->horizontalHeader();
  // With three data columns the second slot stretches to fill the width, and the unused slot 4 is
  // hidden.
  call("SELECT CODIGO, NOME, CADASTRO FROM PRODUTO", false, 1);
  whileModal(&dlg, [&] {
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_TRUE(grid()->isColumnHidden(4));
  });
  dlg.Open();

  // A fourth data column switches the second slot to interactive widths; slots 1 to 4 show and
  // slot 5 stays hidden.
  call("SELECT CODIGO, NOME, CADASTRO, CODIGO * 2 AS DOBRO FROM PRODUTO", false, 1);
  whileModal(&dlg, [&] {
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_FALSE(grid()->isColumnHidden(slot)) << slot;
    EXPECT_TRUE(grid()->isColumnHidden(5));
  });
  dlg.Open();
}

}  // namespace
