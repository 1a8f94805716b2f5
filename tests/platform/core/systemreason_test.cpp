#include "platform/core/systemreason.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/wholefile.h"

namespace vrexa {
namespace {

#if !defined(_WIN32)
// The system's reasons for failures a user meets, as the file layer reports them: in Portuguese
// inside the Portuguese message, never the C library's English. (Windows gives its reasons in
// the system's own language.)
TEST(SystemReason, FileFailuresSayWhyInPortuguese) {
  const QTemporaryDir dir;
  const struct {
    const char* name;
    QString path;
    QIODevice::OpenMode mode;
    const char* reason;
  } cases[] = {
      {"missing", dir.filePath("ausente.csv"), QIODevice::ReadOnly,
       "o arquivo ou a pasta não existe"},
      {"a folder", dir.path(), QIODevice::WriteOnly, "é uma pasta"},
      // The kernel's own files take no new file, whoever asks.
      {"no right to the folder", "/sys/kernel/r211.csv", QIODevice::WriteOnly, "permissão negada"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(c.path);
    ASSERT_FALSE(file.open(c.mode));
    EXPECT_EQ(systemReason(file), QString::fromUtf8(c.reason)) << file.errorString().toStdString();
  }

  try {
    WholeFile out(QStringLiteral("/sys/kernel/r211.csv"));
    ADD_FAILURE() << "a file was made where none may be";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(),
              "Não foi possível gravar o arquivo /sys/kernel/r211.csv (permissão negada).");
  }
  EXPECT_EQ(systemReason(QStringLiteral("Acesso negado.")), "Acesso negado.")
      << "a text already in the user's language stays";
}
#endif

}  // namespace
}  // namespace vrexa
