#pragma once
// A print service of the test's own: a cupsd started in the foreground with its configuration,
// spool and socket in a temporary folder, and CUPS_SERVER pointed at it for this process and the
// programs it starts. Its queues hand each job to a small backend that keeps the job's bytes.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vrexa::test {

class PrintServer {
 public:
  // Starts the service; check `error()` (empty when it answers).
  PrintServer();
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  const QString& error() const { return error_; }

  enum class Queue { Ready, Paused, Refusing };
  // Adds a queue whose jobs the backend keeps; false with `error()` set when it cannot.
  bool addQueue(const QString& name, Queue state = Queue::Ready);
  bool removeQueue(const QString& name);
  bool setDefault(const QString& name);

  // Stops the service (its queues are kept for a restart) and starts it again.
  void stop();
  bool start();

  // The document of job `id` as the backend received it, and the copies the job asked for;
  // waits (boundedly) for the backend to finish with it. Empty when it never came.
  QByteArray jobDocument(int id) const;
  int jobCopies(int id) const;
  // The jobs the backend finished so far.
  int jobsKept() const;
  QString keptFolder() const { return root_.filePath(QStringLiteral("kept")); }

 private:
  bool run(const QString& program, const QStringList& arguments);
  bool answers();
  QString path(const QString& name) const { return root_.filePath(name); }

  QTemporaryDir root_;
  QProcess daemon_;
  QString error_;
};

}  // namespace vrexa::test
