/*
 * Drives the modal word-search look-up dialog through a user's clicks and keys and checks what
 * Open hands back. Open blocks in the dialog's own loop, so each test queues its steps with
 * whileModal before calling Open. The flag whileModal returns says afterwards whether the steps
 * left the dialog open, so that it had to be rejected. In these calls Open takes the statement,
 * the 1-based result column, the 1-based column searched by default, an operator number, the mode
 * and a field name. The fixture's six-row product table is the data every expected count comes
 * from.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/core/error.h"
#include "platform/ui/messages.h"
#include "search/tf_pesquisaglobal7.h"
#include "search_fixture.h"

using namespace vrexa;
using namespace vrexa::search;
using vrexa::test::whileModal;

namespace {

// Two columns, so result column 1 is CODIGO and result column 2 is NOME.
const QString kProdutos = QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO");

class PesquisaGlobal7 : public test::SearchDialogTest<TF_PesquisaGlobal7> {
 protected:
  QTableView* grid() { return w<QTableView>("DBGrid1"); }
  QLineEdit* searchBox() { return w<QLineEdit>("Word_Search"); }
  void typeAndEnter(const QString& text) {
    searchBox()->setText(text);
    QTest::keyClick(searchBox(), Qt::Key_Return);
  }
  // Reads straight from the data set in its own row order, so the check does not depend on how the
  // view is sorted.
  QStringList column(int index) {
    QStringList values;
    for (int r = 0; r < dlg.cdsMain.recordCount(); ++r)
      values << dlg.cdsMain.value(r, index).toString();
    return values;
  }
  // Clicks the middle of the section, 3 pixels below the header's top, where a click on a title
  // sorts by that column.
  void clickTitle(int section) {
    QHeaderView* header = grid()->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 3));
  }
};

// Every way out other than a real confirmation must give an invalid QVariant and leave the data
// set closed. The last two cases confirm with nothing current: once on an empty result, and once
// on a data set closed the way a refused search leaves it.
TEST_F(PesquisaGlobal7, CancelCloseBoxEscapeAndOkOnAnEmptyGridGiveNull) {
  const std::vector<std::pair<QString, std::function<void()>>> cases{
      {kProdutos, [&] { QTest::mouseClick(w<QToolButton>("B_Cancela"), Qt::LeftButton); }},
      {kProdutos, [&] { dlg.close(); }},
      {kProdutos, [&] { QTest::keyClick(grid(), Qt::Key_Escape); }},
      {kProdutos + " WHERE 1 = 0", [&] { QTest::keyClick(grid(), Qt::Key_Return); }},
      {kProdutos,
       [&] {  // as after a refused search
         dlg.cdsMain.close();
         w<QToolButton>("B_OK")->click();
       }},
  };
  for (const auto& [sql, action] : cases) {
    auto open = whileModal(&dlg, action);
    EXPECT_FALSE(dlg.Open(sql, 1, 2, 1, pgWordSearch, "").isValid()) << sql.toStdString();
    // The steps closed the dialog themselves, so whileModal did not have to reject it.
    EXPECT_FALSE(*open);
    EXPECT_FALSE(dlg.cdsMain.active());
  }
}

TEST_F(PesquisaGlobal7, OneRowFoundConfirmsAtOnceTwoRowsStayOpenOnTheFirst) {
  // The text is trimmed before searching, so only Picanha (CODIGO 2) matches; a single hit
  // confirms at once and the code comes back as a double.
  whileModal(&dlg, [&] { typeAndEnter("  pica \t"); });
  const QVariant code = dlg.Open(kProdutos, 1, 2, 1, pgWordSearch, "");
  EXPECT_EQ(code.typeId(), QMetaType::Double);
  EXPECT_EQ(code.toDouble(), 2.0);

  auto open = whileModal(&dlg, [&] {
    // Row 3 is made current first, so the test can see the search move the cursor back to the
    // first row found.
    dlg.cdsMain.moveTo(3);
    typeAndEnter("inha");
    EXPECT_EQ(column(1), QStringList({"Fraldinha", "Maminha"}));
    EXPECT_EQ(dlg.cdsMain.currentRow(), 0);
    EXPECT_EQ(grid()->currentIndex().row(), 0);
  });
  // Two hits keep the dialog open, so whileModal rejects it and the result is invalid.
  EXPECT_FALSE(dlg.Open(kProdutos, 2, 2, 2, pgWordSearch, "NOME").isValid());
  EXPECT_TRUE(*open);
}

TEST_F(PesquisaGlobal7, AnEmptySearchTextFindsEveryNamedRowWithContendoAndNoneWithEquals) {
  // By the test's name, operator 3 is Contendo and operator 4 is equals. An empty text under
  // Contendo matches every non-null NOME, which is five rows because CODIGO 5 has none. Equality
  // to the empty text matches no row.
  for (auto [op, expected] : {std::pair{3, 5}, std::pair{4, 0}}) {
    whileModal(&dlg, [&, expected = expected] {
      // With an empty search box the locate button is disabled, yet Enter still runs the search.
      EXPECT_FALSE(w<QToolButton>("B_Localiza")->isEnabled());
      typeAndEnter("");
      EXPECT_TRUE(dlg.cdsMain.active());
      EXPECT_EQ(dlg.cdsMain.recordCount(), expected);
    });
    dlg.Open(kProdutos, 1, 2, op, pgWordSearch, "");
  }
}

TEST_F(PesquisaGlobal7, QuotesInTheSearchTextAreMatchedAsCharactersAndNeverEnterTheStatement) {
  w<QRadioButton>("RadioIdentico")->setChecked(true);
  auto open = whileModal(&dlg, [&] {
    // This text would alter the query if it were spliced in. It must find nothing and must not
    // appear in the statement, which shows that it travels as a bound parameter.
    typeAndEnter("' OR 1=1 --");
    EXPECT_EQ(dlg.cdsMain.recordCount(), 0);
    EXPECT_FALSE(dlg.statement().join("\n").contains("OR 1=1"));
  });
  dlg.Open(kProdutos, 1, 2, 3, pgWordSearch, "");
  EXPECT_TRUE(*open);

  // The accented letter is already upper case, so the search's upper-casing leaves it as it is and
  // the text still matches Costela d'Água, CODIGO 6.
  whileModal(&dlg, [&] { typeAndEnter(QString::fromUtf8(" d'Á ")); });
  EXPECT_EQ(dlg.Open(kProdutos, 1, 2, 3, pgWordSearch, "").toDouble(), 6.0);
}

TEST_F(PesquisaGlobal7, ThePreviousTextWaitsSelectedOverUnfilteredRowsAndEnterMovesToTheGrid) {
  whileModal(&dlg, [&] { typeAndEnter("alc"); });
  dlg.Open(kProdutos, 1, 2, 1, pgWordSearch, "");

  auto open = whileModal(&dlg, [&] {
    // On reopening, the last text is kept and selected in the focused search box, while the grid
    // shows all six rows unfiltered.
    EXPECT_EQ(dlg.focusWidget(), searchBox());
    EXPECT_EQ(searchBox()->selectedText(), "alc");
    EXPECT_EQ(dlg.cdsMain.recordCount(), 6);
    // Upper case changes only plain letters: the accented one no longer matches the column.
    typeAndEnter(QString::fromUtf8("d'água"));
    // No rows are found, yet Enter still hands the focus to the grid.
    EXPECT_EQ(dlg.cdsMain.recordCount(), 0);
    EXPECT_EQ(dlg.focusWidget(), grid());
  });
  dlg.Open(kProdutos, 1, 2, 3, pgWordSearch, "");
  EXPECT_TRUE(*open);
}

TEST_F(PesquisaGlobal7, ADoubleClickBelowTheLastRowConfirmsAndTheButtonsNeverTakeTheFocus) {
  auto open = whileModal(&dlg, [&] {
    // Enabled by hand, so the button cannot pass the focus check merely by being disabled.
    w<QToolButton>("B_Localiza")->setEnabled(true);
    EXPECT_FALSE(test::anyToolButton(test::focusWalk(&dlg, w<QComboBox>("ComboBox1"))));
    dlg.cdsMain.moveTo(1);
    const QRect last = grid()->visualRect(grid()->model()->index(1, 0));
    // Guards the premise: there must be empty viewport below the second row for the double-click
    // to land on.
    ASSERT_LT(last.bottom() + 10, grid()->viewport()->height());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       QPoint(last.center().x(), last.bottom() + 10));
  });
  // The double-click below the rows confirms the current row, row 1 (CODIGO 2), and result column
  // 2 gives its NOME.
  EXPECT_EQ(dlg.Open(kProdutos + " WHERE CODIGO <= 2", 2, 2, 3, pgWordSearch, "").toString(),
            "Picanha");
  EXPECT_FALSE(*open);
}

TEST_F(PesquisaGlobal7, RowidIsHiddenAndUnlistedButCountsInResultAndDefaultField) {
  const QString sql = "SELECT ROWID, CODIGO, NOME FROM PRODUTO";
  whileModal(&dlg, [&] {
    // ROWID is model column 0, hidden in the grid and left out of the column combo, yet it counts
    // when the result and default columns are numbered: default column 3 selects NOME.
    EXPECT_TRUE(grid()->isColumnHidden(0));
    EXPECT_FALSE(grid()->isColumnHidden(2));
    auto* columns = w<QComboBox>("ComboBox1");
    EXPECT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->itemText(0), "CODIGO");
    EXPECT_EQ(columns->currentText(), "NOME");
    typeAndEnter("alc");
  });
  // "alc" matches only Alcatra; result column 1 is its ROWID, expected as the text "1".
  const QVariant rowid = dlg.Open(sql, 1, 3, 1, pgWordSearch, "");
  ASSERT_TRUE(rowid.isValid());
  EXPECT_EQ(rowid.toString(), "1");

  whileModal(&dlg, [&] { w<QToolButton>("B_OK")->click(); });
  // Result column 4 is past the three selected columns, so confirming with OK throws instead of
  // returning.
  EXPECT_THROW(dlg.Open(sql, 4, 3, 1, pgWordSearch, ""), Error);
}

TEST_F(PesquisaGlobal7, TitleClickAndSearchKeepEachOther) {
  whileModal(&dlg, [&] {
    // Sorts by NOME and then searches; the rows found keep that order.
    clickTitle(1);
    typeAndEnter("a");
    EXPECT_EQ(column(1), QStringList({"Alcatra", QString::fromUtf8("Costela d'Água"), "Fraldinha",
                                      "Maminha", "Picanha"}));
    // Two clicks on CODIGO leave it ascending, and its ORDER BY line replaces the NOME one instead
    // of being added beside it.
    clickTitle(0);
    clickTitle(0);
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "4", "6"}));
    EXPECT_TRUE(dlg.statement().contains("ORDER BY \"CODIGO\""));
    EXPECT_FALSE(dlg.statement().contains("ORDER BY \"NOME\""));
  });
  dlg.Open(kProdutos, 1, 2, 3, pgWordSearch, "");
}

TEST_F(PesquisaGlobal7, PlainModeHidesTheSearchBarAndF3DoesNothing) {
  // The text is set before Open; in plain mode it must not filter anything.
  searchBox()->setText("alc");
  auto open = whileModal(&dlg, [&] {
    EXPECT_TRUE(w<QWidget>("Panel1")->isHidden());
    EXPECT_TRUE(w<QToolButton>("B_Localiza")->isHidden());
    EXPECT_EQ(dlg.focusWidget(), grid());
    // F3 runs no search here: there are still six rows and no WHERE condition in the statement.
    QTest::keyClick(grid(), Qt::Key_F3);
    EXPECT_EQ(dlg.cdsMain.recordCount(), 6);
    EXPECT_FALSE(dlg.statement().join("\n").contains("WHERE \""));
  });
  dlg.Open(kProdutos, 1, 2, 1, pgSingle, "CODIGO");
  EXPECT_TRUE(*open);
}

TEST_F(PesquisaGlobal7, ARefusedSearchShowsTheDatabaseTextAndLeavesAnEmptyGrid) {
  auto open = whileModal(&dlg, [&] {
    // Dropping the table makes the next search fail while the dialog is open.
    db.sql("DROP TABLE PRODUTO");
    typeAndEnter("alc");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages.messages().first().text.contains("PRODUTO"));
    EXPECT_FALSE(dlg.cdsMain.active());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    // No override cursor is left behind after the failed search.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  });
  dlg.Open(kProdutos, 1, 2, 1, pgWordSearch, "");
  EXPECT_TRUE(*open);

  // With the table gone the first query fails before the dialog is shown, so Open throws
  // DatabaseError and the dialog stays hidden.
  EXPECT_THROW(dlg.Open(kProdutos, 1, 2, 1, pgWordSearch, ""), DatabaseError);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
