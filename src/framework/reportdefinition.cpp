/*
 * Builds and runs one report of the suite. The constructor chains a query, a provider and a client
 * data set under names taken from the row statement, loads the layout and feeds the data set's
 * rows to the report's pipeline. run binds the parameters and reopens the rows. nameAfterCompany
 * and signAs set the company named in the documents, and when either changes it, it clears the
 * logo's loaded flag so that the before-print hook fetches the logo once more through logoLoader_.
 */
#include "framework/reportdefinition.h"

#include <QFile>

#include "platform/core/error.h"
#include "platform/data/clientdataset.h"
#include "platform/data/query.h"
#include "platform/report/layoutfile.h"
#include "platform/report/report.h"
#include "platform/reportdata/datasetrows.h"
#include "session/companylogo.h"

namespace vrexa::framework {

namespace {

// Where a layout shows the company's logo.
const QString kLogo = QStringLiteral("ppImage1");

// "Q_Relatorio" -> "Relatorio": the provider and the data set share the statement's name.
QString baseName(const QString& statement) {
  // Only a leading "Q_" is removed; any other name is kept whole.
  return statement.startsWith(QStringLiteral("Q_")) ? statement.mid(2) : statement;
}

}  // namespace

ReportDefinition::ReportDefinition(data::Connection& connection, const Resources& resources,
                                   QObject* parent)
    : ReportDefinition(connection, resources, {}, parent) {
  // The loader reads namedCompany_ each time it is called, so the logo follows whichever company
  // was named last.
  logoLoader_ = [this] { return session::LoadCompanyLogo(connection_, namedCompany_); };
}

ReportDefinition::ReportDefinition(data::Connection& connection, const Resources& resources,
                                   LogoLoader logoLoader, QObject* parent)
    : QObject(parent),
      connection_(connection),
      resources_(resources),
      rowQuery_(new data::Query(connection, this)),
      provider_(new data::Provider(*rowQuery_, this)),
      rows_(new data::ClientDataSet(this)),
      report_(new report::Report(this)),
      logoLoader_(std::move(logoLoader)) {
  const QString name = baseName(resources_.rowStatement);
  rowQuery_->setObjectName(resources_.rowStatement);
  rowQuery_->setSql(statement(resources_.rowStatement));
  provider_->setObjectName(QStringLiteral("dsp_") + name);
  provider_->updateMode = data::UpdateMode::WhereKeyOnly;
  rows_->setObjectName(QStringLiteral("cds_") + name);
  rows_->setProvider(provider_);
  loadLayout(*report_, resources_.layout);
  report_->pipeline().setRows(std::make_unique<report::DataSetRows>(*rows_));
  report_->setBeforePrint([this] { loadLogoOnce(); });
}

ReportDefinition::~ReportDefinition() = default;

QStringList ReportDefinition::statement(const Resources& resources, const QString& name) {
  // The report library's resources are registered before the file is opened, since the resource
  // path can only be read once they are registered.
  if (resources.initialise) resources.initialise();
  QFile f(QStringLiteral(":/%1/sql/%2.sql").arg(resources.prefix, name));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Error(QStringLiteral("Comando %1 do relatório não encontrado").arg(name));
  QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

void ReportDefinition::loadLayout(const Resources& resources, report::Report& report,
                                  const QString& name) {
  if (resources.initialise) resources.initialise();
  report::loadLayoutFile(report, QStringLiteral(":/%1/layout/%2.json").arg(resources.prefix, name));
}

void ReportDefinition::bind(data::Query& query, const ReportParameters& parameters) {
  for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
    data::Param* param = query.params().find(it.key());
    if (!param) continue;
    if (it->typeId() == QMetaType::QDate)
      param->setAsDate(it->toDate());
    else if (it->typeId() == QMetaType::QString)
      param->setAsString(it->toString());
    else
      param->setAsFloat(it->toDouble());
  }
}

void ReportDefinition::run(const ReportParameters& parameters) {
  // The rows are closed first so that reopening fetches them again with the newly bound
  // parameters.
  rows_->close();
  bind(*rowQuery_, parameters);
  rows_->open();
  rows_->first();
}

void ReportDefinition::nameAfterCompany(const ReportParameters& parameters) {
  if (resources_.companyStatement.isEmpty()) return;
  data::Query company(connection_);
  company.setSql(statement(resources_.companyStatement));
  bind(company, parameters);
  company.open();
  // With no row, the documents name no company and the code becomes 0, as it is before any naming.
  const bool known = !company.isEmpty();
  report::DocumentInfo info = report_->documentInfo();
  info.company = known ? company.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString() : QString();
  report_->setDocumentInfo(info);
  const double code = known ? company.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0;
  // The same company keeps the logo already loaded; only a change of company clears it.
  if (code == namedCompany_) return;
  namedCompany_ = code;
  resetLogo();
}

void ReportDefinition::resetLogo() {
  if (auto* image = report_->findElement(kLogo)) {
    static_cast<report::Image*>(image)->picture = QImage();
    // tag 0 is the flag loadLogoOnce checks, so clearing it lets the next print fetch the logo
    // again.
    image->tag = 0;
  }
}

ReportDefinition::Signature ReportDefinition::signature() const {
  return {namedCompany_, report_->documentInfo().company, companyLogo()};
}

void ReportDefinition::signAs(const Signature& signature) {
  report::DocumentInfo info = report_->documentInfo();
  info.company = signature.name;
  report_->setDocumentInfo(info);
  namedCompany_ = signature.company;
  // From here on the loader returns the captured image with no database read, whichever
  // constructor was used.
  logoLoader_ = [logo = signature.logo] { return logo; };
  resetLogo();
}

std::optional<QImage> ReportDefinition::companyLogo() const {
  return logoLoader_ ? logoLoader_() : std::nullopt;
}

void ReportDefinition::loadLogoOnce() {
  auto* element = report_->findElement(kLogo);
  // A hidden logo element is never loaded, and a nonzero tag means this company's logo has already
  // been tried.
  if (!element || !element->visible || element->tag != 0) return;
  auto& image = static_cast<report::Image&>(*element);
  // Flag first: the logo is fetched once per company whether or not it can be read.
  image.tag = 1;
  try {
    // A throwing loader is ignored: the element keeps its cleared picture, and because tag is
    // already set it is not tried again until resetLogo.
    if (std::optional<QImage> logo = companyLogo()) image.picture = *logo;
  } catch (...) {
  }
}

}  // namespace vrexa::framework
