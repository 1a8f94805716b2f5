#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace vrexa::data {
class ClientDataSet;
class Connection;
class Provider;
class Query;
}  // namespace vrexa::data
namespace vrexa::report {
class Report;
}

namespace vrexa::framework {

// A run's parameters by the names its statements use (":ID_LINHA_PRODUCAO" as
// "ID_LINHA_PRODUCAO"): a date as a QDate, a number as a double, a text as a QString.
using ReportParameters = QVariantMap;

// What a report of the suite is, without its window: its statements and layouts under one
// resource prefix (":/PREFIX/sql/NAME.sql", ":/PREFIX/layout/NAME.json"), the statement its
// rows come from (through a provider into the client data set the layout prints), the company
// its documents are named after with that company's logo, and its run. The parameter form, the
// command line and the period summary drive this one object, so none of them wires a report.
class ReportDefinition : public QObject {
  Q_OBJECT
 public:
  using LogoLoader = std::function<std::optional<QImage>()>;

  struct Resources {
    QString prefix;        // "r211"
    QString layout;        // the layout the report prints, "ppRelatorio"
    QString rowStatement;  // "Q_Relatorio": its query, provider and data set are named after it
    // The statement that finds the company owning the run's rows ("Q_EmpresaLinha"); none: the
    // documents are named after no company.
    QString companyStatement;
    // Registers the compiled-in resources (Q_INIT_RESOURCE of the report's library).
    void (*initialise)() = nullptr;
  };

  // The logo is the session's picture of the named company.
  ReportDefinition(data::Connection& connection, const Resources& resources,
                   QObject* parent = nullptr);
  // The logo comes from `logoLoader` (none when it is empty).
  ReportDefinition(data::Connection& connection, const Resources& resources, LogoLoader logoLoader,
                   QObject* parent = nullptr);
  ~ReportDefinition() override;

  // The lines of a statement of this report; throws when it has none of that name.
  QStringList statement(const QString& name) const { return statement(resources_, name); }
  static QStringList statement(const Resources& resources, const QString& name);
  // Builds a report's bands and elements from one of this report's layouts.
  void loadLayout(report::Report& report, const QString& name) const {
    loadLayout(resources_, report, name);
  }
  static void loadLayout(const Resources& resources, report::Report& report, const QString& name);

  // Fetches the rows for the parameters (those the row statement names) and makes the first
  // current. A report that does more overrides it.
  virtual void run(const ReportParameters& parameters);

  // Names the documents after the company the company statement finds for the parameters (one
  // row of RAZAO_SOCIAL and CODIGO_EMPRESA; no row names none): its name in the documents'
  // properties, its logo on the page. Another company than the last one loads its logo anew.
  // Nothing without a company statement.
  void nameAfterCompany(const ReportParameters& parameters);
  // The company the documents are named after (0 before the first naming): whose logo to load.
  double namedCompany() const { return namedCompany_; }
  // The named company's logo, when there is one to be had.
  std::optional<QImage> companyLogo() const;

  // What the documents of a run are signed with: the named company and its logo.
  struct Signature {
    double company = 0;
    QString name;
    std::optional<QImage> logo;
  };
  // The named company with its logo (read now).
  Signature signature() const;
  // Names the documents after a company another run named already, with its logo as it was
  // read: no statement runs. For the many runs of one signature (the days of a period).
  void signAs(const Signature& signature);

  data::Connection& connection() const { return connection_; }
  data::Query& rowQuery() { return *rowQuery_; }
  data::ClientDataSet& rows() { return *rows_; }
  report::Report& report() { return *report_; }

  // Sets every parameter of `query` that `parameters` names.
  static void bind(data::Query& query, const ReportParameters& parameters);

 protected:
  // Forgets the logo shown: the next run loads the named company's.
  void resetLogo();
  // Puts the named company's logo in the layout's "ppImage1" once per company, whether or not
  // it can be read (the report's before-print event).
  void loadLogoOnce();

 private:
  data::Connection& connection_;
  Resources resources_;
  data::Query* rowQuery_;
  data::Provider* provider_;
  data::ClientDataSet* rows_;
  report::Report* report_;
  LogoLoader logoLoader_;
  double namedCompany_ = 0;
};

}  // namespace vrexa::framework
