#include "platform/hostsystem/hostsystem.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

namespace vrexa::hostsystem {
namespace {

// The host's 8-bit text: the Western ANSI code page on Windows (a Brazilian plant's, and Wine's
// for these locales), UTF-8 here under the suite's C.UTF-8 locale.
TEST(HostSystem, HostTextInTheSystemsEncoding) {
  const QString text = QString::fromUtf8("Matura\u00e7\u00e3o \u00e9 \u00b0C");
#if defined(_WIN32)
  const QByteArray bytes(
      "Matura\xe7\xe3o \xe9 \xb0"
      "C");
#else
  const QByteArray bytes = text.toUtf8();
#endif
  EXPECT_EQ(toHostText(text), bytes);
  EXPECT_EQ(fromHostText(bytes), text);
  EXPECT_EQ(fromHostText(QByteArrayView()), QString());
  EXPECT_EQ(toHostText(QString()), QByteArray());
}

// A test program is both the process's executable and the module holding this code.
TEST(HostSystem, ExecutableAndOwnModuleFolders) {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
  EXPECT_EQ(QDir(executableFolder()).canonicalPath(), folder);
  EXPECT_EQ(QDir(ownModuleFolder()).canonicalPath(), folder);
}

}  // namespace
}  // namespace vrexa::hostsystem
