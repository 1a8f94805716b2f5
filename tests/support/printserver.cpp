/*
 * Runs a private CUPS scheduler in a temporary folder, with a "keep" backend that stores each
 * job's document, its copies count and a done marker in the "kept" folder. The constructor lays
 * out the folders, links the system's CUPS helpers, writes both configuration files, points
 * CUPS_SERVER at the private socket and starts the daemon. start waits until lpstat reports the
 * scheduler running; run wraps the admin tools and records the reason for a failure in error_. The
 * job methods read what the backend kept, with jobDocument waiting for the done marker.
 */
#include "support/printserver.h"

#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace vrexa::test {
namespace {

// Generous: the machine running the suite may be busy.
constexpr int kPatienceMs = 60000;

// True only when the file opens, every byte is written and the permissions are set.
bool writeFile(const QString& name, const QByteArray& text, QFile::Permissions permissions) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
         file.setPermissions(permissions);
}

// Keeps the job's document and the copies asked for; the marker file says the job is done.
constexpr char kBackend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps each job"'; exit 0; fi
dir=${DEVICE_URI#keep:}
if [ -n "$6" ]; then cat "$6" > "$dir/job-$1.pdf"; else cat > "$dir/job-$1.pdf"; fi
echo "$4" > "$dir/job-$1.copies"
: > "$dir/job-$1.done"
)";

// Mode 0755: everyone may read and enter, only the owner may write.
const QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::ExeOther;

// The scheduler and the administration tools live in sbin, which an ordinary user's PATH may
// lack.
QString cupsTool(const QString& name) {
  // Looks in PATH first, then in sbin.
  const QString found = QStandardPaths::findExecutable(name);
  return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

}  // namespace

PrintServer::PrintServer() {
  // The scheduler's helpers run as another user when it runs as root: they must reach in.
  QFile::setPermissions(root_.path(), kOpen);
  // Every folder that cups-files.conf and cupsd.conf name is made under the temporary root.
  for (const char* folder :
       {"conf", "spool", "spool/tmp", "cache", "state", "log", "kept", "bin/backend"})
    QDir(root_.path()).mkpath(QString::fromLatin1(folder));
  // spool/tmp and kept are writable by everyone, since the helpers and the backend may run as
  // another user.
  QFile::setPermissions(path("spool/tmp"), kOpen | QFile::WriteGroup | QFile::WriteOther);
  QFile::setPermissions(path("kept"), kOpen | QFile::WriteGroup | QFile::WriteOther);
  // The system's helper folders are linked into the private ServerBin only where they exist.
  for (const char* part : {"daemon", "notifier", "filter"})
    if (QFileInfo::exists(QStringLiteral("/usr/lib/cups/%1").arg(part)))
      QFile::link(QStringLiteral("/usr/lib/cups/%1").arg(part), path("bin/" + QString(part)));
  // Owner-only: the scheduler runs such a backend as root, which may write anywhere.
  writeFile(path("bin/backend/keep"), kBackend,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // All paths the scheduler writes lie under the temporary root; only the shared data comes from
  // /usr/share/cups.
  QByteArray files = QStringLiteral(
                         "ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                         "CacheDir %1/cache\nStateDir %1/state\nServerBin %1/bin\n"
                         "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                         "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                         .arg(root_.path())
                         .toUtf8();
  // As root the helpers run as lp; otherwise the current user's name is written as the system
  // group.
  if (geteuid() == 0)
    files += "User lp\nGroup lp\nSystemGroup root\n";
  else
    files += QByteArray("SystemGroup ") + getpwuid(getuid())->pw_name + "\n";
  // The scheduler listens only on a socket inside the root, without browsing or a web interface;
  // MaxJobs 0 sets no job limit.
  const QByteArray daemon = QStringLiteral(
                                "Listen %1/cups.sock\nLogLevel info\nWebInterface No\n"
                                "Browsing No\nMaxJobs 0\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                "  </Limit>\n</Policy>\n")
                                .arg(root_.path())
                                .toUtf8();
  writeFile(path("conf/cups-files.conf"), files, QFile::ReadOwner | QFile::WriteOwner);
  writeFile(path("conf/cupsd.conf"), daemon, QFile::ReadOwner | QFile::WriteOwner);
  // Client tools and the code under test in this process reach this scheduler through its socket;
  // the variable is not restored afterwards.
  qputenv("CUPS_SERVER", path("cups.sock").toUtf8());
  // The constructor ignores start's result; error_ keeps the reason.
  start();
}

PrintServer::~PrintServer() {
  stop();
}

bool PrintServer::start() {
  error_.clear();
  // Merged channels let one readAll show all the daemon wrote when it fails.
  daemon_.setProcessChannelMode(QProcess::MergedChannels);
  // `-f` keeps the scheduler in the foreground, so QProcess owns it and can stop it.
  daemon_.start(cupsTool("cupsd"),
                {"-f", "-c", path("conf/cupsd.conf"), "-s", path("conf/cups-files.conf")});
  if (!daemon_.waitForStarted(kPatienceMs)) {
    error_ = QStringLiteral("cupsd não iniciou: %1").arg(daemon_.errorString());
    return false;
  }
  const QDeadlineTimer deadline(kPatienceMs);
  // Polls every 50 ms until lpstat answers, the daemon exits, or 60 seconds pass.
  while (!answers()) {
    if (daemon_.state() != QProcess::Running || deadline.hasExpired()) {
      error_ =
          QStringLiteral("cupsd não respondeu: %1").arg(QString::fromLocal8Bit(daemon_.readAll()));
      return false;
    }
    QThread::msleep(50);
  }
  return true;
}

void PrintServer::stop() {
  // Nothing to stop when it never started; a daemon that ignores terminate is killed.
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.terminate();
  if (!daemon_.waitForFinished(kPatienceMs)) daemon_.kill();
  daemon_.waitForFinished(kPatienceMs);
}

bool PrintServer::answers() {
  QProcess status;
  // A zero exit and the "is running" text are both required before the scheduler counts as ready.
  status.start(QStringLiteral("lpstat"), {"-r"});
  return status.waitForFinished(kPatienceMs) && status.exitCode() == 0 &&
         status.readAll().contains("is running");
}

bool PrintServer::run(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(cupsTool(program), arguments);
  // A timeout, a crash and a nonzero exit all fail; error_ then holds the command and its output.
  if (!tool.waitForFinished(kPatienceMs) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    error_ = QStringLiteral("%1 %2: %3")
                 .arg(program, arguments.join(' '), QString::fromLocal8Bit(tool.readAll()));
    return false;
  }
  return true;
}

bool PrintServer::addQueue(const QString& name, Queue state) {
  // `-E` enables the queue and lets it accept jobs; the backend strips "keep:" from the device URI
  // to find the folder.
  if (!run("lpadmin", {"-p", name, "-E", "-v", "keep:" + keptFolder()})) return false;
  switch (state) {
    case Queue::Ready:
      return true;
    case Queue::Paused:
      // A disabled queue still takes jobs but holds them.
      return run("cupsdisable", {name});
    case Queue::Refusing:
      // A rejecting queue refuses new jobs.
      return run("cupsreject", {name});
  }
  // Reached only for a Queue value outside the three listed.
  return false;
}

bool PrintServer::removeQueue(const QString& name) {
  return run("lpadmin", {"-x", name});
}

bool PrintServer::setDefault(const QString& name) {
  return run("lpadmin", {"-d", name});
}

// The backend writes the done marker last, so once it appears the document is complete; after 60
// seconds without it the file is read anyway, and a missing file gives empty bytes.
QByteArray PrintServer::jobDocument(int id) const {
  const QString base = QStringLiteral("%1/job-%2").arg(keptFolder()).arg(id);
  const QDeadlineTimer deadline(kPatienceMs);
  while (!QFileInfo::exists(base + ".done") && !deadline.hasExpired()) QThread::msleep(50);
  QFile file(base + ".pdf");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PrintServer::jobCopies(int id) const {
  QFile file(QStringLiteral("%1/job-%2.copies").arg(keptFolder()).arg(id));
  // The copies file holds the fourth backend argument; the newline is trimmed, and a missing file
  // gives 0. It does not wait, so it belongs after jobDocument.
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

int PrintServer::jobsKept() const {
  // Counts the done markers, which is the number of finished jobs.
  return QDir(keptFolder()).entryList({"*.done"}, QDir::Files).size();
}

}  // namespace vrexa::test
