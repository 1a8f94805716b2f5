#include "platform/standin/functions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "platform/core/error.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/password.h"
#include "platform/standin/settings.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/sqlvalues.h"
#include "platform/standin/standin.h"

namespace vrexa::standin::functions {

namespace {

using Args = sqlite3_value**;

Session& sessionOf(sqlite3_context* ctx) {
  return *static_cast<Session*>(sqlite3_user_data(ctx));
}

// The stand-in's own reads pass the authorizer while this lives.
class InternalAccess {
 public:
  explicit InternalAccess(Session& s) : s_(s) { ++s_.internal; }
  ~InternalAccess() { --s_.internal; }

 private:
  Session& s_;
};

using values::guarded;
using values::isNull;
using values::resultNumber;
using values::resultText;
QString textOf(sqlite3_value* v) {
  return values::text(v);
}

// DECODE's comparison: null matches null, numbers compare as numbers (a text that reads as a
// number is converted, as Oracle converts it), anything else as text.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
  if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
  if (values::isNumeric(a) || values::isNumeric(b)) {
    try {
      return values::number(a) == values::number(b);
    } catch (const Error&) {
    }
  }
  return textOf(a) == textOf(b);
}

// ---- the suite's routines ------------------------------------------------------------------

void fnUser(sqlite3_context* ctx, int, Args) {
  resultText(ctx, sessionOf(ctx).user);
}

void fnSysdate(sqlite3_context* ctx, int, Args) {
  guarded(ctx, [&] {
    Session& s = sessionOf(ctx);
    InternalAccess access(s);
    const double hours =
        settings::read(sqlite3_context_db_handle(ctx), settings::kClockOffsetHours).toDouble();
    const QDateTime now = QDateTime::currentDateTime().addSecs(std::llround(hours * 3600.0));
    resultText(ctx, dateText(now));
  });
}

void fnSetRole(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    Session& s = sessionOf(ctx);
    InternalAccess access(s);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (textOf(argv[0]).compare(QStringLiteral("VREXA_USER"), Qt::CaseInsensitive) != 0)
      throw Error(oracleError(1924).arg(textOf(argv[0])));
    const password::Hash hash{settings::read(db, settings::kRoleSalt).toByteArray(),
                              settings::read(db, settings::kRoleKey).toByteArray(),
                              settings::read(db, settings::kRoleIterations).toInt()};
    if (!password::matches(textOf(argv[1]), hash))
      throw Error(oracleError(1979).arg(QLatin1String("VREXA_USER")));
    s.roleEnabled = true;
    sqlite3_result_null(ctx);
  });
}

void fnSetNls(sqlite3_context* ctx, int, Args) {
  // Dates and numbers already have one fixed form in the stand-in; nothing to adjust.
  sqlite3_result_null(ctx);
}

void fnSetEmpresa(sqlite3_context* ctx, int, Args argv) {
  sessionOf(ctx).company = isNull(argv[0]) ? 0.0 : sqlite3_value_double(argv[0]);
  sqlite3_result_null(ctx);
}

void fnGetEmpresa(sqlite3_context* ctx, int, Args) {
  resultNumber(ctx, sessionOf(ctx).company);
}

void fnPermissaoEmpresa(sqlite3_context* ctx, int, Args argv) {
  const Session& s = sessionOf(ctx);
  const bool granted =
      !isNull(argv[0]) && (s.owner || s.grantedCompanies.contains(sqlite3_value_double(argv[0])));
  sqlite3_result_int(ctx, granted ? 1 : 0);
}

// ---- Oracle built-ins ----------------------------------------------------------------------

void fnNvl(sqlite3_context* ctx, int, Args argv) {
  sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context* ctx, int, Args argv) {
  sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

void fnDecode(sqlite3_context* ctx, int argc, Args argv) {
  if (argc < 3) {
    const QByteArray message = oracleError(938).toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
    return;
  }
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    if (sameValue(argv[0], argv[i])) {
      sqlite3_result_value(ctx, argv[i + 1]);
      return;
    }
  }
  if (i < argc)
    sqlite3_result_value(ctx, argv[i]);  // the default
  else
    sqlite3_result_null(ctx);
}

void fnTrim(sqlite3_context* ctx, int, Args argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  QString text = values::oracleText(argv[0]);
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  if (b == e) return sqlite3_result_null(ctx);
  resultText(ctx, text.mid(b, e - b));
}

void fnConcat(sqlite3_context* ctx, int argc, Args argv) {
  QString out;
  for (int i = 0; i < argc; ++i)
    if (!isNull(argv[i])) out += values::oracleText(argv[i]);
  if (out.isEmpty())
    sqlite3_result_null(ctx);
  else
    resultText(ctx, out);
}

void destroySession(void* p) {
  delete static_cast<Session*>(p);
}

// Routines that read or change the session; the first one owns it.
constexpr SqlFunction kSessionRoutines[] = {
    {"VX_USER", 0, fnUser},
    {"VX_SYSDATE", 0, fnSysdate},
    {"VX_SET_ROLE", 2, fnSetRole},
    {"VREXA__SET_NLS_PARAMETERS", 0, fnSetNls},
    {"VREXA__PKG_VREXA__SET_EMPRESA", 1, fnSetEmpresa},
    {"VREXA__PKG_VREXA__GET_EMPRESA", 0, fnGetEmpresa},
    {"VREXA__PERMISSAO_EMPRESA", 1, fnPermissaoEmpresa},
};

constexpr Implementation kImplementations[] = {
    {"NVL", fnNvl},   {"NVL2", fnNvl2},        {"DECODE", fnDecode},
    {"TRIM", fnTrim}, {"VX_CONCAT", fnConcat},
};

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) detail::throwSqlite(db);
}

}  // namespace

void registerSession(sqlite3* db, Session* session) {
  const SqlFunction& anchor = kSessionRoutines[0];
  check(db, sqlite3_create_function_v2(db, anchor.name, anchor.args, SQLITE_UTF8, session,
                                       anchor.fn, nullptr, nullptr, destroySession));
  for (const SqlFunction& r : kSessionRoutines) {
    if (&r == &anchor) continue;
    check(db, sqlite3_create_function_v2(db, r.name, r.args, SQLITE_UTF8, session, r.fn, nullptr,
                                         nullptr, nullptr));
  }
  // CONCAT takes two values; the || operator joins a whole chain in one call.
  check(db, sqlite3_create_function_v2(db, "VX_CONCAT", -1,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       nullptr, fnConcat, nullptr, nullptr, nullptr));
  registerOracleBuiltIns(db);
}

std::span<const Implementation> choiceImplementations() {
  return kImplementations;
}

void unregisterSession(sqlite3* db) {
  // The anchor goes last: deleting it frees the session the others point to.
  for (auto it = std::rbegin(kSessionRoutines); it != std::rend(kSessionRoutines); ++it)
    sqlite3_create_function_v2(db, it->name, it->args, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

}  // namespace vrexa::standin::functions
