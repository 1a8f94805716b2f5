#include "platform/standin/schema.h"

#include <QFile>
#include <QFileInfo>

#include "platform/core/error.h"
#include "platform/core/systemreason.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/standin.h"

namespace vrexa::standin::schema {

namespace {

// Columns carry Oracle types: the data layer derives the delivered field types from them.
// Columns beyond the ones the library relies on are nullable or have defaults.
constexpr const char* kSchema = R"SQL(
CREATE TABLE DUAL (DUMMY VARCHAR2(1));
INSERT INTO DUAL VALUES ('X');

CREATE TABLE VREXA_FIS__EMPRESA (
  CODIGO_EMPRESA NUMBER(6,0) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL VARCHAR2(60),
  SIF VARCHAR2(20),
  CIDADE VARCHAR2(60),
  UF VARCHAR2(2),
  LOGOTIPO BLOB);

CREATE TABLE VREXA_PCP__LINHA_PRODUCAO (
  ID_LINHA_PRODUCAO NUMBER(10,0) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(6,0) NOT NULL,
  DESCRICAO VARCHAR2(60),
  ATIVA NUMBER(1,0) DEFAULT 1,
  TIPO_PROCESSO VARCHAR2(1),
  SIF VARCHAR2(20),
  LOCAL_PRODUCAO VARCHAR2(60));
CREATE INDEX VREXA_PCP__LINHA_PRODUCAO_EMP ON VREXA_PCP__LINHA_PRODUCAO (CODIGO_EMPRESA);

CREATE TABLE VREXA_MAT__CAMARA (
  ID_CAMARA NUMBER(10,0) NOT NULL PRIMARY KEY,
  NUMERO_CAMARA NUMBER(4,0),
  DESCRICAO VARCHAR2(40),
  CODIGO_EMPRESA NUMBER(6,0),
  CAPACIDADE NUMBER(6,0));

CREATE TABLE VREXA_PEC__DESTINO_ABATE (
  ID_DESTINO_ABATE NUMBER(6,0) NOT NULL PRIMARY KEY,
  SIGLA VARCHAR2(4),
  DESCRICAO VARCHAR2(40),
  MERCADO_INTERNO NUMBER(1,0) DEFAULT 0);

CREATE TABLE VREXA_PEC__LOTE_ABATE (
  ID_LOTE_ABATE NUMBER(10,0) NOT NULL PRIMARY KEY,
  ID_DESTINO_ABATE NUMBER(6,0),
  CODIGO_EMPRESA NUMBER(6,0),
  DATA_ABATE DATE,
  QUANTIDADE NUMBER(6,0));

CREATE TABLE VREXA_PEC__REGISTRO_ABATE (
  ID_REGISTRO_ABATE NUMBER(12,0) NOT NULL PRIMARY KEY,
  ID_LOTE_ABATE NUMBER(10,0),
  PROCEDENCIA_PH NUMBER(6,0),
  PROCEDENCIA_PH_B NUMBER(6,0),
  PROCEDENCIA_CLASSFINAL NUMBER(6,0),
  SEQUENCIA NUMBER(6,0),
  PH_BANDA_A NUMBER(4,2),
  PH_BANDA_B NUMBER(4,2),
  DATA_ABATE DATE);

CREATE TABLE VREXA_PEC__HISTORICO_ABERTURA_CAMARA (
  ID_HISTORICO_ABERTURA_CAMARA NUMBER(10,0) NOT NULL PRIMARY KEY,
  ID_CAMARA NUMBER(10,0) NOT NULL,
  ID_LINHA_PRODUCAO NUMBER(10,0) NOT NULL,
  DATA_ABATE DATE NOT NULL,
  DATA_ABERTURA DATE);
CREATE INDEX VREXA_PEC__HAC_LINHA_DATA
  ON VREXA_PEC__HISTORICO_ABERTURA_CAMARA (ID_LINHA_PRODUCAO, DATA_ABATE, ID_CAMARA);

CREATE TABLE VREXA_PEC__HISTORICO_ABERTURA_CAMARA_ITEM (
  ID_HISTORICO_ABERTURA_CAMARA NUMBER(10,0) NOT NULL,
  ID_REGISTRO_ABATE NUMBER(12,0) NOT NULL,
  BANDA NUMBER(1,0) NOT NULL);
CREATE INDEX VREXA_PEC__HACI_ABERTURA
  ON VREXA_PEC__HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, BANDA, ID_REGISTRO_ABATE);
CREATE INDEX VREXA_PEC__HACI_REGISTRO
  ON VREXA_PEC__HISTORICO_ABERTURA_CAMARA_ITEM (ID_REGISTRO_ABATE);

CREATE TABLE VREXA_PEC__HISTORICO_ANOMALIA (
  ID_HISTORICO_ANOMALIA NUMBER(12,0),
  ID_REGISTRO_ABATE NUMBER(12,0) NOT NULL,
  MOTIVO_DESCLASSIFICACAO VARCHAR2(20),
  DATA_ANOMALIA DATE);
CREATE INDEX VREXA_PEC__HA_REGISTRO
  ON VREXA_PEC__HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO);

CREATE TABLE VX_USUARIO (
  NOME TEXT NOT NULL PRIMARY KEY,
  SAL BLOB NOT NULL,
  HASH BLOB NOT NULL,
  ITERACOES INTEGER NOT NULL);
CREATE TABLE VX_PERMISSAO (
  NOME TEXT NOT NULL,
  CODIGO_EMPRESA NUMBER(6,0) NOT NULL,
  PRIMARY KEY (NOME, CODIGO_EMPRESA));
CREATE TABLE VX_CONFIG (
  CHAVE TEXT NOT NULL PRIMARY KEY,
  VALOR);
)SQL";

}  // namespace

const QStringList& schemaNames() {
  // "VREXA" is itself listed, so objects qualified by the bare owner schema count as suite objects
  // too.
  static const QStringList names{"VREXA", "VREXA_PEC", "VREXA_FIS", "VREXA_PCP", "VREXA_MAT"};
  return names;
}

QString storedName(const QString& schema, const QString& object) {
  // Both parts are upper-cased, so "vrexa_pec" and "lote_abate" also give "VREXA_PEC__LOTE_ABATE".
  return schema.toUpper() + QStringLiteral("__") + object.toUpper();
}

bool isSuiteTable(const char* storedTable) {
  // Case-insensitive test of the first five characters; every name in schemaNames starts with
  // "VREXA", so all their stored tables match, while "VX_" tables do not. A null name gives false.
  return storedTable && sqlite3_strnicmp(storedTable, "VREXA", 5) == 0;
}

bool isInternalTable(const char* storedTable) {
  // Case-insensitive prefix test on "VX_", which covers VX_USUARIO, VX_PERMISSAO and VX_CONFIG; a
  // null name gives false.
  return storedTable && sqlite3_strnicmp(storedTable, "VX_", 3) == 0;
}

void create(sqlite3* db) {
  // One transaction around the script, so a failing statement leaves no partial schema behind.
  detail::execAll(db, "BEGIN");
  try {
    detail::execAll(db, kSchema);
    detail::execAll(db, "COMMIT");
  } catch (...) {
    // The rollback's own result is ignored so that the original error is the one rethrown.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace vrexa::standin::schema

namespace vrexa::standin {

namespace {

// The file holds every user's salt and password hash: only its owner may read it, whatever the
// process's umask. SQLite gives its journal the database file's permissions.
void createOwnerOnlyFile(const QString& path) {
  constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile file(path);
  // NewOnly makes the open fail if the file appeared after the existence check, so an existing
  // file is never truncated.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
    throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                    .arg(path, systemReason(file)));
  file.close();
  // Sets exactly owner read/write whatever creation applied; if that fails the file is removed, so
  // no file with wider access is left.
  if (!QFile::setPermissions(path, kOwnerOnly)) {
    QFile::remove(path);
    throw Error(
        QStringLiteral("Não foi possível restringir o acesso ao arquivo \"%1\".").arg(path));
  }
}

}  // namespace

void removeDatabaseFiles(const QString& path) {
  // Covers the rollback journal, WAL and shared-memory files SQLite may create beside the
  // database; absent files are simply skipped.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + suffix);
}

void createDatabase(const QString& path) {
  // Checked before anything is written, so an existing file is neither changed nor removed by the
  // cleanup below.
  if (QFileInfo::exists(path))
    throw Error(QStringLiteral("O arquivo \"%1\" já existe; nada foi alterado.").arg(path));
  createOwnerOnlyFile(path);
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  // Opens the empty file created above, which SQLite takes as a new database.
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // The message is copied before sqlite3_close, which releases the handle it belongs to.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    removeDatabaseFiles(path);
    throw DatabaseError(inUsersWords(text));
  }
  try {
    schema::create(db);
  } catch (...) {
    sqlite3_close(db);
    removeDatabaseFiles(path);
    throw;
  }
  sqlite3_close(db);
}

}  // namespace vrexa::standin
