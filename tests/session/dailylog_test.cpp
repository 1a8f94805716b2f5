/*
 * Tests DailyLog, which appends messages to one file per day under LogPDV inside a given folder,
 * with the clock passed in so the day and the time stamp are fixed by the test. The fixture builds
 * a fresh DailyLog over a temporary folder for each call, reading the mutable `now`, so changing
 * `now` between writes moves the file to another day. The cases cover file naming, lines written
 * bare or stamped, appending within a day, creating missing folders, and a folder or file that
 * cannot be made. The last test checks that TGlobal_Library::SaveLog writes into the module's
 * logFolder.
 */
#include "session/dailylog.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/core/error.h"
#include "session/globallibrary.h"

namespace vrexa::session {
namespace {

class DailyLogTest : public ::testing::Test {
 protected:
  // Each call makes a new DailyLog; the lambda captures `this`, so it reads `now` when a line is
  // written, not when the log is built.
  DailyLog log() const {
    return DailyLog(dir.path(), [this] { return now; });
  }
  QByteArray contents(const QString& fileName) const {
    QFile file(dir.filePath("LogPDV/" + fileName));
    // "<missing>" makes an absent file fail any comparison instead of passing as empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir;
  // 1 Feb 2025 09:05:07 gives the day part 250201 (yyMMdd) and the stamp "01/02/2025 09:05:07 - ".
  QDateTime now{QDate(2025, 2, 1), QTime(9, 5, 7)};
};

TEST_F(DailyLogTest, FileNamedByPrefixAndDay) {
  // An empty prefix falls back to "Notificacoes_"; the name is prefix, then yyMMdd, then ".txt".
  EXPECT_EQ(log().fileName(""), "Notificacoes_250201.txt");
  EXPECT_EQ(log().fileName("Balanca_"), "Balanca_250201.txt");
  now = QDateTime(QDate(2024, 10, 7), QTime(23, 0));
  EXPECT_EQ(log().fileName(""), "Notificacoes_241007.txt");
}

TEST_F(DailyLogTest, MarkersStandAloneOtherLinesAreStamped) {
  // Uppercase INICIO or FIM is written without a stamp, and FIM adds a blank line, but a line
  // holding both gets one line end; lowercase "inicio" is stamped, so the match is case-sensitive.
  const struct {
    const char* msg;
    QByteArray written;
  } cases[] = {
      {"Processo INICIO", "Processo INICIO\r\n"},
      {"FIM do processo", "FIM do processo\r\n\r\n"},
      {"INICIO e FIM", "INICIO e FIM\r\n"},
      {"inicio em minúsculas", "01/02/2025 09:05:07 - inicio em minúsculas\r\n"},
      {"Pesagem gravada", "01/02/2025 09:05:07 - Pesagem gravada\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msg);
    // Writes append, so the file is removed first to compare each case alone.
    QFile::remove(dir.filePath("LogPDV/Notificacoes_250201.txt"));
    log().write(QString::fromUtf8(c.msg), "");
    // The log writes in the local 8-bit encoding, which matters for "minúsculas".
    EXPECT_EQ(contents("Notificacoes_250201.txt"), QString::fromUtf8(c.written).toLocal8Bit());
  }
}

// The first two writes share 1 Feb and land in one file; 00:00:01 on 2 Feb starts
// Balanca_250202.txt.
TEST_F(DailyLogTest, SameDayAppendsNextDayStartsANewFile) {
  log().write("primeira", "Balanca_");
  now = now.addSecs(60);
  log().write("segunda", "Balanca_");
  now = QDateTime(QDate(2025, 2, 2), QTime(0, 0, 1));
  log().write("terceira", "Balanca_");
  EXPECT_EQ(contents("Balanca_250201.txt"),
            "01/02/2025 09:05:07 - primeira\r\n01/02/2025 09:06:07 - segunda\r\n");
  EXPECT_EQ(contents("Balanca_250202.txt"), "02/02/2025 00:00:01 - terceira\r\n");
}

TEST_F(DailyLogTest, MissingParentFoldersAreCreated) {
  // Neither "a" nor "b" exists yet, so both must be created along with LogPDV.
  DailyLog nested(dir.filePath("a/b"), [this] { return now; });
  nested.write("ok", "");
  EXPECT_TRUE(QFile::exists(dir.filePath("a/b/LogPDV/Notificacoes_250201.txt")));
}

TEST_F(DailyLogTest, FolderThatCannotBeCreatedIsSkipped) {
  // A plain file named "exe" occupies the spot where the log folder would go, so LogPDV cannot be
  // made under it.
  QFile blocker(dir.filePath("exe"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  DailyLog blocked(blocker.fileName(), [this] { return now; });
  blocked.write("nada", "");  // a log never stops the work it records
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"exe"});
  EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST_F(DailyLogTest, FileThatCannotBeOpenedRaises) {
  // A directory carrying the log file's name makes opening it for writing fail; unlike the folder
  // case, this raises Error.
  ASSERT_TRUE(QDir(dir.path()).mkpath("LogPDV/Notificacoes_250201.txt"));
  EXPECT_THROW(log().write("falha", ""), Error);
}

TEST(SaveLog, WritesBesideTheHostExecutableOrWhereTheModuleIsPointed) {
  TGlobal_Library module;
  // Without being pointed elsewhere, the module logs beside the running executable.
  EXPECT_EQ(module.logFolder, QCoreApplication::applicationDirPath());

  QTemporaryDir folder;
  module.logFolder = folder.path();
  // The process id makes the text unique to this run, so an earlier file of the same day cannot
  // satisfy the check.
  const QString marker =
      QStringLiteral("registro de teste %1").arg(QCoreApplication::applicationPid());
  module.SaveLog(marker);
  QFile file(
      folder.filePath("LogPDV/Notificacoes_" + QDate::currentDate().toString("yyMMdd") + ".txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(marker.toLocal8Bit()));
}

}  // namespace
}  // namespace vrexa::session
