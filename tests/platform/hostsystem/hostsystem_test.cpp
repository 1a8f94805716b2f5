#include "platform/hostsystem/hostsystem.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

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

// 0.7 as this thread's C library prints it.
std::string printed() {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 0.7);
  return text;
}

// Under Brazilian settings a scope prints C numbers on its own thread only, nested scopes
// included, and leaves the process's locale and every other thread as they were.
TEST(HostSystem, CNumbersInTheScopeOnItsThreadOnly) {
  const struct Restore {
    std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    ~Restore() { std::setlocale(LC_NUMERIC, numeric.c_str()); }
  } restore;
  const char* brazil = nullptr;
  for (const char* name : {"pt_BR.UTF-8", "pt-BR", "Portuguese_Brazil.1252"})
    if ((brazil = std::setlocale(LC_NUMERIC, name))) break;
  if (!brazil) GTEST_SKIP() << "no Brazilian locale here (scripts/bootstrap generates pt_BR.UTF-8)";
#if defined(_WIN32)
  if (_configthreadlocale(0) == -1)
    GTEST_SKIP() << "this C runtime keeps one locale per process; the workbook's numbers come "
                    "from the spreadsheet library's own writer here";
#endif
  const std::string brazilName = brazil;
  ASSERT_EQ(printed(), "0,7");
  {
    const CNumericScope outer;
    EXPECT_EQ(printed(), "0.7");
    {
      const CNumericScope inner;
      EXPECT_EQ(printed(), "0.7");
    }
    EXPECT_EQ(printed(), "0.7") << "an inner scope ending keeps the outer one's numbers";
    std::string elsewhere;
    std::thread([&elsewhere] { elsewhere = printed(); }).join();
    EXPECT_EQ(elsewhere, "0,7") << "another thread keeps the process's numbers";
  }
  EXPECT_EQ(printed(), "0,7");
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), brazilName);
}

}  // namespace
}  // namespace vrexa::hostsystem
