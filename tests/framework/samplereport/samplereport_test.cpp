// A report built from the framework's report type alone: its statements and layout beside this
// file, a parameter form, its preview, its PDF and its workbook.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/reportdefinition.h"
#include "framework/tcf_preview7.h"
#include "framework/tcf_print_form7.h"
#include "framework/tnumedit.h"
#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "platform/reportui/viewer.h"
#include "platform/ui/speedbutton.h"
#include "support/pdf.h"
#include "support/standin.h"

using namespace vrexa;

namespace {

// The lines of a company, with its name and logo.
const framework::ReportDefinition::Resources kSample{"amostra", "ppAmostra", "Q_Amostra",
                                                     "Q_EmpresaAmostra", nullptr};

class SampleForm : public TCF_Print_Form7 {
 public:
  // Both children are made with the form as their parent; the report is attached before any button
  // can run it.
  explicit SampleForm(data::Connection& connection)
      : report(new framework::ReportDefinition(connection, kSample, this)),
        company(new TNumEdit(this)) {
    attachReport(*report);
    // The print button goes through the same handler as the preview, so both run the report for
    // the company typed in the edit.
    B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
  }
  void B_VisualizaClick(QObject* Sender) override {
    TCF_Print_Form7::B_VisualizaClick(Sender);
    // The base handler runs first; then the report runs with CODIGO_EMPRESA taken from the numeric
    // edit.
    runReport(*report, {{QStringLiteral("CODIGO_EMPRESA"), company->value()}}, Sender);
  }

  framework::ReportDefinition* report;
  TNumEdit* company;
};

class SampleReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 8x4 red image is stored as BMP bytes and becomes company 1's logo, and the preview test
    // expects that size back; company 2 gets no logo.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    logo.save(&png, "BMP");
    db.addCompany(1, png.data());
    db.addCompany(2);
    db.sql(
        {"UPDATE VREXA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico Um' "
         "WHERE CODIGO_EMPRESA = 1",
         "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (4, 1, 'Suínos', 1, 'M')",
         "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (3, 1, 'Bovinos', 1, 'M')",
         "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (9, 2, 'Aves', 1, 'M')"});
  }

  test::StandinDb db{{1, 2}};
  std::unique_ptr<data::Connection> connection = db.connect();
};

TEST_F(SampleReport, FormPreviewsTheCompanysRowsUnderItsNameAndLogo) {
  auto form = createForm<SampleForm>(*connection);
  form->company->setValue(1);
  int pages = 0, rows = 0;
  // Dies with the test: a preview that never opened leaves no call behind.
  QTimer closer;
  closer.setSingleShot(true);
  // start(0) only queues this callback. It runs once the click below reaches an event loop,
  // meaning while the preview is open. It reads the page and row counts and then presses the exit
  // button so that the click can return.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // A failure here leaves only the lambda. Pages and rows then stay 0, and the checks after the
    // click fail.
    ASSERT_TRUE(CF_Preview7);
    pages = CF_Preview7->ppViewer1->PageCount();
    rows = form->report->rows().recordCount();
    CF_Preview7->B_Sair->click();
  });
  closer.start(0);
  form->B_Visualiza->click();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(rows, 2) << "the other company's line is not this report's";
  EXPECT_EQ(form->report->report().documentInfo().company, "Frigorífico Um");
  const auto& logo = form->report->report().element<report::Image>("ppImage1");
  EXPECT_EQ(logo.picture.size(), QSize(8, 4));
  EXPECT_EQ(form->report->report().deviceType(), report::DeviceType::Screen);
}

TEST_F(SampleReport, WritesItsPdfAndWorkbookAsTheCommandLineWould) {
  framework::ReportDefinition sample(*connection, kSample);
  const framework::ReportParameters company{{QStringLiteral("CODIGO_EMPRESA"), 1.0}};
  // The report is named after the company and run with no form, as the command line would do,
  // before both files are written.
  sample.nameAfterCompany(company);
  sample.run(company);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("linhas.pdf"), xlsx = dir.filePath("linhas.xlsx");
  sample.report().printToPdf(pdf);
  sample.report().printToTable(xlsx, report::TableFormat::Xlsx);
  ASSERT_TRUE(QFileInfo(pdf).size() > 0 && QFileInfo(xlsx).size() > 0);
#if !defined(_WIN32)
  const QString text = test::runTool("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Linhas de Produção")) << text.toStdString();
  EXPECT_LT(text.indexOf("Bovinos"), text.indexOf("Suínos")) << "in the statement's order";
  EXPECT_FALSE(text.contains("Aves"));
  const QString cells = test::runTool(
      "/usr/bin/python3",
      {"-c",
       "import openpyxl, sys\n"
       "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
       "  print('|'.join('' if v is None else str(v) for v in row))",
       xlsx});
  // Each sheet row is printed as its cells joined by '|'. Id 3 with Bovinos must come directly
  // before id 4 with Suínos.
  EXPECT_TRUE(cells.contains("3|Bovinos\n4|Suínos\n")) << cells.toStdString();
#endif
}

}  // namespace
