#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "platform/data/connection.h"
#include "platform/data/fieldtypes.h"

namespace vrexa::session {

// The library's shared database module: it owns the main connection, through which every
// statement of every form runs, and a secondary connection kept for work off the UI thread.
class TGlobal_Library : public QObject {
  Q_OBJECT
 public:
  static inline const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

  explicit TGlobal_Library(QObject* parent = nullptr);
  ~TGlobal_Library() override;

  vrexa::data::Connection* const DBXConnection;
  vrexa::data::Connection* const SQLconectionThreads;

  // Closes both connections (releasing the module does it too).
  void closeConnections();
  // Makes codigo_empresa the company context of the main connection's session. The parameter
  // "DEFAULT COMPANY" is left alone, so a reconnect returns to it. A company the user may not
  // work with is refused (vrexa::Error) and the session keeps its company; so is one handed
  // over at connect, which closes the connection again.
  void SetEmpresa(double codigo_empresa);
  // Appends msg to today's log file named by Nome (empty: the notifications file), in the
  // "LogPDV" folder under logFolder.
  void SaveLog(const QString& msg, const QString& Nome = QString());
  // The folder of the host's executable, beside which the daily logs live; a test points it
  // at a folder of its own.
  QString logFolder;

  // Handlers bound to the module's creation and the connections' events.
  void FormCreate();
  void DBXConnectionAfterConnect(vrexa::data::Connection& connection);
  void SQLconectionThreadsBeforeConnect(vrexa::data::Connection& connection);

  // How the main connection delivers the driver's column types.
  static std::vector<vrexa::data::TypeMapRule> typeMapRules();
  // "DEFAULT COMPANY" as a number in the locale's notation; empty or not a number gives 0.
  static double companyFromText(const QString& text);
};

// The single instance while the library is started; the library context owns it.
extern QPointer<TGlobal_Library> Global_Library;

// Global_Library and its main connection; both throw vrexa::Error when the module does not
// exist (before load or after the library's exit).
TGlobal_Library& globalLibrary();
vrexa::data::Connection& mainConnection();

}  // namespace vrexa::session
