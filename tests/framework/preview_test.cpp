/*
 * Exercises the TCF_Preview7 window over a small generated report: generation on showing, the page
 * box and paging buttons, scroll and paging keys, zoom choices, printing and saving, archives,
 * thumbnails, the status line and spreadsheet export. The PreviewWindow fixture builds a report
 * whose detail band is fed six rows and counts each layout through the beforePrint hook, so tests
 * can tell when the report is generated again. Keys go to whichever widget holds the focus, mostly
 * the page box NumEdit1. Errors are collected by MessageCapture, and many tests check both the
 * message list and that the window stays usable.
 */
#include "framework/tcf_preview7.h"

#include "framework/tcf_print_form7.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "form_test_support.h"
#include "framework/tnumedit.h"
#include "platform/core/error.h"
#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/reportdata/datasetrows.h"
#include "platform/reportui/printing.h"
#include "platform/reportui/thumbnails.h"
#include "platform/reportui/viewer.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/speedbutton.h"

namespace {

using namespace vrexa::report;

// A three-page report (three rows of 100 mm) whose generations are counted.
class PreviewWindow : public ::testing::Test {
 protected:
  PreviewWindow() {
    Band& detail = report.band(BandKind::Detail);
    detail.heightMm = 100;
    auto& name = detail.add<FieldText>("name");
    name.field = "NAME";
    name.setRectMm(QRectF(0, 0, 50, 5));
    rows.assign({{"NAME", vrexa::data::FieldType::String}},
                {{"um"}, {"dois"}, {"três"}, {"quatro"}, {"cinco"}, {"seis"}});
    // Later tests assign new rows to rows and expect the page count to follow on the next
    // generation.
    report.pipeline().setRows(std::make_unique<vrexa::report::DataSetRows>(rows));
    // Every generation runs this hook, so generations counts layouts. Tests compare it to show
    // that moving the focus, zooming, printing dialogs and archives do not lay the report out
    // again.
    report.setBeforePrint([this] { ++generations; });
    preview.ppViewer1->setReport(&report);
  }
  ~PreviewWindow() override { preview.hide(); }

  void open() {
    ASSERT_TRUE(showActive(preview));
    // Processes pending events so that work queued by showing, such as the first generation, is
    // done before a test looks.
    QApplication::processEvents();
  }
  TppViewer& viewer() { return *preview.ppViewer1; }
  ScrollBar vertical() { return viewer().ScrollBox()->VertScrollBar(); }
  // The largest scroll position: the scroll range less the visible height. A position equal to it
  // shows the end of the page.
  int bottom() { return vertical().Range() - viewer().ScrollBox()->ClientHeight(); }
  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sent to the focused widget so the test follows wherever the window has moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
  }
  void chooseZoom(const QString& item) {
    const int index = preview.AdrockComboBox1->findText(item);
    preview.AdrockComboBox1->setCurrentIndex(index);
    // Setting the index does not emit activated, the signal a user's choice sends, so it is
    // emitted here by hand.
    emit preview.AdrockComboBox1->activated(index);
  }
  // At 100% the page is taller than the window, so it scrolls.
  void openScrollable() {
    open();
    chooseZoom("100%");
    // The bottom must be over twenty steps away, so a ten-step page scroll from the top lands
    // inside the page rather than at its end.
    ASSERT_GT(bottom(), 10 * vertical().Increment() * 2);
  }

  vrexa::ui::MessageCapture messages;
  vrexa::data::ClientDataSet rows;
  Report report;
  int generations = 0;
  TCF_Preview7 preview;
};

// Entering the page box after the first show generates once. Moving the focus to the zoom box with
// Ctrl+Z and back with Ctrl+G does not generate again, but hiding and showing does, which makes
// the count 2.
TEST_F(PreviewWindow, GeneratesOncePerShowingWhenThePageBoxIsEntered) {
  open();
  EXPECT_EQ(generations, 1);
  EXPECT_TRUE(preview.Executed);
  EXPECT_EQ(preview.NumEdit1, QApplication::focusWidget());
  EXPECT_EQ(viewer().PageCount(), 3);
  EXPECT_EQ(preview.NumEdit1->value(), 1);
  EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");
  EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), preview.AdrockComboBox1);
  key(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1);
  EXPECT_EQ(generations, 1);

  preview.hide();
  open();
  EXPECT_EQ(generations, 2);
}

TEST_F(PreviewWindow, FailedGenerationIsShownAndTriedAgainOnTheNextEntry) {
  // A band hook that throws makes generation fail: its text becomes the one message and Executed
  // stays false. After the hook is cleared, the next entry into the page box generates the three
  // pages.
  report.band(BandKind::Detail).beforePrint = [] { throw vrexa::Error("sem dados"); };
  open();
  EXPECT_FALSE(preview.Executed);
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages()[0].text, "sem dados");
  report.band(BandKind::Detail).beforePrint = nullptr;
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(preview.Executed);
  EXPECT_EQ(viewer().PageCount(), 3);
}

TEST_F(PreviewWindow, PagingButtonsUpdateThePageBoxWithItsTextSelected) {
  open();
  const struct {
    vrexa::ui::SpeedButton* button;
    int page;
  } steps[] = {{preview.SpeedButton5, 2},
               {preview.SpeedButton6, 3},
               {preview.SpeedButton4, 2},
               {preview.SpeedButton3, 1}};
  // SpeedButton5 and SpeedButton6 go forward to pages 2 and 3, and SpeedButton4 and SpeedButton3
  // go back to 2 and 1. After each, the page box shows the new page with its whole text selected.
  for (const auto& step : steps) {
    step.button->click();
    EXPECT_EQ(viewer().AbsolutePageNo(), step.page);
    EXPECT_EQ(preview.NumEdit1->value(), step.page);
    EXPECT_EQ(preview.NumEdit1->selectedText(), preview.NumEdit1->text());
  }
  // Because the text is selected, one digit replaces the page number instead of being added to it.
  key(Qt::Key_3);
  EXPECT_EQ(preview.NumEdit1->text(), "3") << "typed digits replace the page number";
}

TEST_F(PreviewWindow, PageUpAndDownChangePageAtTheEdgesAndScrollTenStepsElsewhere) {
  openScrollable();
  const int step = vertical().Increment();
  viewer().GotoPage(2);
  vertical().setPosition(0);
  // From the top of page 2 PageDown is not at the page's end, so it scrolls ten steps and stays on
  // page 2. PageUp brings it back to 0, and a second PageUp at the top goes to page 1, showing its
  // end.
  key(Qt::Key_PageDown);
  EXPECT_EQ(viewer().AbsolutePageNo(), 2);
  EXPECT_EQ(vertical().Position(), 10 * step);
  key(Qt::Key_PageUp);
  EXPECT_EQ(vertical().Position(), 0);
  key(Qt::Key_PageUp);
  EXPECT_EQ(viewer().AbsolutePageNo(), 1);
  EXPECT_EQ(vertical().Position(), bottom()) << "the end of the previous page";
  key(Qt::Key_PageDown);
  EXPECT_EQ(viewer().AbsolutePageNo(), 2);
  EXPECT_EQ(vertical().Position(), 0) << "the top of the next page";
  EXPECT_EQ(preview.NumEdit1->value(), 2);
}

// Where the page on show is scrolled to, before and after a key.
enum class At { Top, Middle, PaperBottom, Bottom };

// A key with its modifiers, the page and scroll place to start from, and the page and place
// expected after it.
struct PagingCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  int startPage;
  At startAt;
  int page;
  At endAt;
};

// Names each case in test output by its key sequence, its start page and the number of its At
// value, since the cases carry no name.
void PrintTo(const PagingCase& c, std::ostream* os) {
  *os << QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString()
      << " on page " << c.startPage << " at " << int(c.startAt);
}

class PagingKeys : public PreviewWindow, public ::testing::WithParamInterface<PagingCase> {
 protected:
  // Turns an At into a scroll position for the page on show. PaperBottom stops deadSpace short of
  // the bottom, so the paper's end is in view but the space below it is not.
  int position(At at) {
    switch (at) {
      case At::Top:
        return 0;
      case At::Middle:
        return bottom() / 2;
      case At::PaperBottom:  // the paper's lower edge in view, the dead space below it not
        return bottom() - viewer().deadSpace;
      case At::Bottom:
        break;
    }
    return bottom();
  }
};

// Another page is always shown from its top (PgUp's from its end); only exactly Ctrl changes
// page with Home and End.
TEST_P(PagingKeys, ChangePageOrScroll) {
  openScrollable();
  const PagingCase& c = GetParam();
  viewer().GotoPage(c.startPage);
  vertical().setPosition(position(c.startAt));
  key(c.key, c.modifiers);
  EXPECT_EQ(viewer().AbsolutePageNo(), c.page);
  EXPECT_EQ(vertical().Position(), position(c.endAt));
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// Reading the rows: Ctrl+Home on page 1 stays at page 1's top. Plain Home and End, and the
// Ctrl+Shift ones, scroll within page 2. PageDown at page 3's paper end has no next page, so it
// scrolls on to the bottom. PageUp at page 1's top stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, PagingKeys,
    ::testing::Values(PagingCase{Qt::Key_Home, Ctrl, 2, At::Middle, 1, At::Top},
                      PagingCase{Qt::Key_Home, Ctrl, 1, At::Middle, 1, At::Top},
                      PagingCase{Qt::Key_End, Ctrl, 2, At::Middle, 3, At::Top},
                      PagingCase{Qt::Key_Home, Qt::NoModifier, 2, At::Middle, 2, At::Top},
                      PagingCase{Qt::Key_End, Qt::NoModifier, 2, At::Middle, 2, At::Bottom},
                      PagingCase{Qt::Key_End, CtrlShift, 2, At::Middle, 2, At::Bottom},
                      PagingCase{Qt::Key_Home, CtrlShift, 2, At::Middle, 2, At::Top},
                      PagingCase{Qt::Key_PageDown, Qt::NoModifier, 1, At::PaperBottom, 2, At::Top},
                      PagingCase{Qt::Key_PageDown, Qt::NoModifier, 3, At::PaperBottom, 3,
                                 At::Bottom},
                      PagingCase{Qt::Key_PageUp, Qt::NoModifier, 2, At::Top, 1, At::Bottom},
                      PagingCase{Qt::Key_PageUp, Qt::NoModifier, 1, At::Top, 1, At::Top}));

TEST_F(PreviewWindow, ArrowKeysScrollOneStep) {
  openScrollable();
  // Starts at 100 so that Up has room to come back.
  vertical().setPosition(100);
  key(Qt::Key_Down);
  EXPECT_EQ(vertical().Position(), 100 + vertical().Increment());
  key(Qt::Key_Up);
  EXPECT_EQ(vertical().Position(), 100);
}

// A typed page is applied both by Return and by leaving the box with Ctrl+Z. Typing 99, beyond the
// last page, shows page 3, and the box is corrected to 3.
TEST_F(PreviewWindow, TypedPageIsShownOnEnterOrOnLeavingTheBox) {
  open();
  preview.NumEdit1->selectAll();
  key(Qt::Key_3);
  key(Qt::Key_Return);
  EXPECT_EQ(viewer().AbsolutePageNo(), 3);

  preview.NumEdit1->selectAll();
  key(Qt::Key_2);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(viewer().AbsolutePageNo(), 2);
  EXPECT_EQ(QApplication::focusWidget(), preview.AdrockComboBox1);

  key(Qt::Key_G, Qt::ControlModifier);
  preview.NumEdit1->selectAll();
  key(Qt::Key_9);
  key(Qt::Key_9);
  key(Qt::Key_Return);
  EXPECT_EQ(viewer().AbsolutePageNo(), 3) << "beyond the last page: the last page";
  EXPECT_EQ(preview.NumEdit1->value(), 3);
}

TEST_F(PreviewWindow, ZoomChoicesSetTheViewerAndReturnToThePageBox) {
  open();
  double normal = 0;
  // Each zoom item is chosen from a focused combo box and must hand the focus back to the page
  // box. The "100%" check compares with the scale read at "Tamanho Normal", so that item must come
  // earlier in the list, or normal is still 0.
  for (int i = 0; i < preview.AdrockComboBox1->count(); ++i) {
    const QString item = preview.AdrockComboBox1->itemText(i);
    preview.AdrockComboBox1->setFocus();
    chooseZoom(item);
    EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1) << item.toStdString();
    if (item == "Tamanho Normal") normal = viewer().pixelsPerMm();
    if (item == "100%") EXPECT_DOUBLE_EQ(viewer().pixelsPerMm(), normal);
    if (item == "50%") EXPECT_EQ(viewer().zoomPercentage(), 50);
    if (item == "Página Inteira") EXPECT_EQ(viewer().zoomSetting(), ZoomSetting::WholePage);
  }
  // No zoom choice lays the report out again.
  EXPECT_EQ(generations, 1);
}

// Execute does not return until the window closes, so the checks and the Esc run from a zero-delay
// timer inside its event loop. The ten-second failsafe rejects the dialog, so an Esc that fails to
// close it cannot hang the test.
TEST_F(PreviewWindow, EscClosesTheWindowAndExecuteReturns) {
  bool closedByEsc = false;
  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    EXPECT_EQ(generations, 1);
    key(Qt::Key_Escape);
    closedByEsc = !preview.isVisible();
  });
  QTimer failsafe;
  failsafe.setSingleShot(true);
  QObject::connect(&failsafe, &QTimer::timeout, &preview, &QDialog::reject);
  failsafe.start(10000);
  preview.Execute(report);
  EXPECT_TRUE(closedByEsc);
  // Execute also shows the window maximised.
  EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
}

TEST_F(PreviewWindow, PrintGoesToThePrinterThroughTheDialog) {
  open();
  int asked = 0;
  // The dialog hook counts its calls and returns false, which the print path takes as a cancelled
  // dialog.
  setPrintDialog(report, [&](PrintRequest&) {
    ++asked;
    return false;
  });
  // Ctrl+P and the B_Imprime button both reach the dialog, so it is asked twice, and neither
  // generates again.
  key(Qt::Key_P, Qt::ControlModifier);
  preview.B_Imprime->click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(generations, 1) << "a cancelled dialog prints nothing";
}

TEST_F(PreviewWindow, PreviewOfTheReportFormShowsANewWindowAndReleasesIt) {
  auto form = createForm<TCF_Print_Form7>();
  QPointer<TCF_Preview7> shown;
  bool seen = false;
  // Preview returns only after its window closes, so the checks run from a timer while CF_Preview7
  // points to the new window. The form is its parent, and B_Sair closes it.
  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    shown = CF_Preview7;
    ASSERT_TRUE(shown);
    EXPECT_NE(shown.data(), &preview);
    EXPECT_EQ(shown->parent(), form.get()) << "closing the form closes its preview";
    seen = true;
    EXPECT_TRUE(shown->Executed);
    EXPECT_EQ(shown->ppViewer1->PageCount(), 3);
    shown->B_Sair->click();
  });
  form->Preview(form.get(), report);
  EXPECT_TRUE(seen);
  // The QPointer is null once the window is deleted, which shows it was released on closing, and
  // the global is cleared as well.
  EXPECT_FALSE(shown) << "released when it closes";
  EXPECT_FALSE(CF_Preview7);
}

TEST_F(PreviewWindow, ThumbnailsFollowThePageCountNotTheZoomAndAClickShowsThatPage) {
  report.setShowThumbnails(true);
  preview.ppViewer1->setReport(&report);
  open();
  const ThumbnailStrip& strip = *viewer().thumbnails();
  ASSERT_TRUE(strip.isVisible());
  EXPECT_EQ(strip.count(), 3);
  // Pictures are numbered from page 1. The picture of an upright A4 page is kPictureWidth wide and
  // 141 pixels tall, with a gap of 30 below it.
  const QRect first = strip.pictureRect(1);
  EXPECT_EQ(first.size(), QSize(ThumbnailStrip::kPictureWidth, 141)) << "A4 upright";
  EXPECT_EQ(strip.pictureRect(2).top() - first.bottom() - 1, 30) << "the dead space between";
  // A page counts as marked when the pixel just left of its picture, at mid-height, has the
  // palette's highlight colour.
  const auto marked = [&](int pageNo) {
    const QImage shown = strip.widget()->grab().toImage();
    const QRect r = strip.pictureRect(pageNo);
    return shown.pixelColor(r.left() - 1, r.center().y()) ==
           strip.widget()->palette().color(QPalette::Highlight);
  };
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(2));

  const int width = strip.width();
  // Two zoom changes must leave the picture rectangles and the strip's width as they were.
  chooseZoom("150%");
  chooseZoom("Página Inteira");
  EXPECT_EQ(strip.pictureRect(1), first);
  EXPECT_EQ(strip.width(), width);

  QTest::mouseClick(strip.widget(), Qt::LeftButton, {}, strip.pictureRect(3).center());
  EXPECT_EQ(viewer().AbsolutePageNo(), 3);
  EXPECT_EQ(preview.NumEdit1->value(), 3);
  EXPECT_TRUE(marked(3));
  EXPECT_FALSE(marked(1));
  EXPECT_EQ(QApplication::focusWidget(), preview.NumEdit1) << "the paging keys keep working";

  rows.assign({{"NAME", vrexa::data::FieldType::String}},
              {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}, {"i"}, {"j"}});
  // Ten rows at two per page make five pages. The strip's height is one gap of 30 plus a picture
  // and a gap for each page: 30 + 5 × (141 + 30) = 885.
  report.PrintToDevices();
  EXPECT_EQ(strip.count(), 5);
  EXPECT_EQ(strip.widget()->height(), 30 + 5 * (141 + 30));
  rows.assign({{"NAME", vrexa::data::FieldType::String}}, {{"a"}});
  report.PrintToDevices();
  EXPECT_EQ(strip.count(), 1);

  report.setShowThumbnails(false);
  // The report is given to the viewer again after the flag changes, and the strip then hides.
  preview.ppViewer1->setReport(&report);
  EXPECT_FALSE(strip.isVisible());
}

TEST_F(PreviewWindow, SavingIsToldWhereItWentOrWhyItFailedAndTheWindowStaysUsable) {
  QTemporaryDir dir;
  // A plain file named arquivo sits where the save path needs a folder, so the first save must
  // fail.
  QFile notAFolder(dir.filePath("arquivo"));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  // File output is allowed, with a default path; the dialog hook then sets the target and the file
  // name.
  report.setOutputToFile({true, "($MyDocuments)/Report.pdf"});
  QString target = dir.filePath("arquivo/Report.pdf");
  // The hook captures target by reference, so changing target later redirects the next save.
  setPrintDialog(report, [&](PrintRequest& request) {
    request.target = PrintTarget::PdfFile;
    request.fileName = target;
    return true;
  });
  open();
  preview.B_Imprime->click();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().text,
            "Não foi possível gravar o arquivo " + QDir::toNativeSeparators(target) + " (" +
                QDir::toNativeSeparators(dir.filePath("arquivo")) + " não é uma pasta).");
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");
  // The failed save leaves nothing in the folder but arquivo.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"arquivo"});

  // Now a path that can be written; the second save reports where it went and adds no message.
  target = dir.filePath("Report.pdf");
  preview.B_Imprime->click();
  EXPECT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(preview.L_Status->text(), "Relatório gravado em " + QDir::toNativeSeparators(target));
  EXPECT_TRUE(QFileInfo(target).isFile());
}

TEST_F(PreviewWindow, OpensAReportArchiveAndKeepsWhatIsShownWhenAFileIsBad) {
  QTemporaryDir dir;
  report.printToArchive(dir.filePath("mapa"));
  QFile bad(dir.filePath("ruim.pdf"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Only a PDF header, so the file is not a report archive.
  bad.write("%PDF-1.4");
  bad.close();
  EXPECT_TRUE(preview.PopupMenu1->actions().contains(preview.AbrirArquivo1));
  EXPECT_EQ(preview.AbrirArquivo1->text(), "Abrir arquivo de relatório ...");
  open();
  // Writing the archive generated the report once and showing it generated it again, hence 2.
  ASSERT_EQ(generations, 2);

  // Opening the archive gives the viewer a different Report holding the saved pages, without
  // laying them out.
  preview.OpenArchive(dir.filePath("mapa"));
  Report* archived = viewer().report();
  EXPECT_NE(archived, &report);
  EXPECT_EQ(generations, 2) << "the archive's pages are not laid out again";
  EXPECT_EQ(viewer().PageCount(), 3);
  EXPECT_EQ(preview.L_Status->text(), "Página 1 de 3");

  // guard runs the call and turns the thrown error into one error message. The viewer keeps the
  // archived report and its three pages.
  vrexa::ui::guard([&] { preview.OpenArchive(dir.filePath("ruim.pdf")); });
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().kind, vrexa::ui::MessageKind::Error);
  EXPECT_TRUE(messages.messages().first().text.contains("não é um arquivo de relatório"));
  EXPECT_EQ(viewer().report(), archived);
  EXPECT_EQ(viewer().PageCount(), 3);
  EXPECT_TRUE(preview.isVisible());

  // Printing what is on show prints the archived pages: saved again, they are the same file.
  archived->printToArchive(dir.filePath("copia"));
  QFile original(dir.filePath("mapa"));
  QFile copy(dir.filePath("copia"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), original.readAll());
}

// The status line says why a page is blank, or what the report says of its content.
TEST_F(PreviewWindow, TheStatusLineGivesTheReportsNotice) {
  // With no rows the no-data notice is shown whatever the content notice is. With rows, the
  // content notice is appended when one is set, and the status is the bare page text otherwise.
  report.setNoDataNotice(QStringLiteral("Nenhuma linha para mostrar."));
  const struct {
    const char* content;
    bool rows;
    const char* status;
  } cases[] = {{"", false, "Página 1 de 1. Nenhuma linha para mostrar."},
               {"Outros destinos: UE 49", false, "Página 1 de 1. Nenhuma linha para mostrar."},
               {"", true, "Página 1 de 1"},
               {"Outros destinos: UE 49", true, "Página 1 de 1. Outros destinos: UE 49"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Hidden before each case, so open() shows the window afresh and generates with the new rows
    // and notice.
    preview.hide();
    report.setContentNotice(QString::fromUtf8(c.content));
    rows.assign(
        {{"NAME", vrexa::data::FieldType::String}},
        c.rows ? QVector<QVector<QVariant>>{{"um"}, {"dois"}} : QVector<QVector<QVariant>>{});
    open();
    EXPECT_EQ(viewer().PageCount(), 1);
    EXPECT_EQ(preview.L_Status->text(), QString::fromUtf8(c.status));
  }
}

// Replaces the file prompt: it records the proposed start path and returns whatever the test put
// in answer.
class ExportingPreview : public TCF_Preview7 {
 public:
  QString answer;
  QString proposed;

 protected:
  QString askSpreadsheetFileName(const QString& start) override {
    proposed = start;
    return answer;
  }
};

// Ctrl+E asks for a file beside the report's own PDF, writes a workbook unless the name says
// CSV, and tells where on the status line; a report that may not go to a file writes nothing.
TEST_F(PreviewWindow, ExportsTheSpreadsheetOfWhatIsShown) {
  QTemporaryDir dir;
  ExportingPreview exporting;
  exporting.ppViewer1->setReport(&report);
  EXPECT_TRUE(exporting.PopupMenu1->actions().contains(exporting.ExportarPlanilha1));
  EXPECT_EQ(exporting.ExportarPlanilha1->text(), "Exportar planilha…");
  report.setOutputToFile({true, "($MyDocuments)/Report.pdf"});
  ASSERT_TRUE(showActive(exporting));

  // A name with no extension gets .xlsx and a workbook. The proposal is Report.xlsx, the report's
  // own PDF name with the extension changed.
  exporting.answer = dir.filePath("mapa");
  QTest::keyClick(&exporting, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(QFileInfo(exporting.proposed).fileName(), "Report.xlsx");
  EXPECT_TRUE(QFileInfo(dir.filePath("mapa.xlsx")).isFile());
  EXPECT_EQ(exporting.L_Status->text(),
            "Planilha gravada em " + QDir::toNativeSeparators(dir.filePath("mapa.xlsx")));

  exporting.answer = dir.filePath("mapa.csv");
  exporting.ExportarPlanilha1->trigger();
  QFile csv(dir.filePath("mapa.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Lines are split on CRLF, and the six names are read from the third line on.
  EXPECT_EQ(QString::fromUtf8(csv.readAll()).split("\r\n").mid(2, 6),
            (QStringList{"um", "dois", "três", "quatro", "cinco", "seis"}));

  FileOutput output = report.outputToFile();
  // With file output forbidden, the export writes nothing, shows one message and leaves the window
  // open.
  output.allowed = false;
  report.setOutputToFile(output);
  exporting.answer = dir.filePath("proibido.csv");
  exporting.ExportarPlanilha1->trigger();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().text, "Este relatório não pode ser gravado em arquivo.");
  EXPECT_FALSE(QFile::exists(dir.filePath("proibido.csv")));
  EXPECT_TRUE(exporting.isVisible());
  exporting.hide();
}

}  // namespace
