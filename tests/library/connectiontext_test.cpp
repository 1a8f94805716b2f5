/*
 * Checks how host connection text becomes name/value pairs, how those pairs are merged into
 * connection parameters, and when two clocks count as agreeing. The parsing cases show that names
 * match regardless of case and run up to the first '='. A line may end with CR LF, LF or CR, and
 * the first line carrying a name wins. Applying the text overwrites the credentials, keeps
 * parameters the text never names, and drops a parameter whose value is empty.
 */
#include "library/connectiontext.h"

#include <gtest/gtest.h>

#include "library/reportexport.h"
#include "platform/core/daytime.h"

namespace vrexa::library {
namespace {

using data::ConnectionParams;

TEST(ConnectionText, NamesValuesAndLineBreaks) {
  // An expected empty string covers both a name that is absent and one given with no value,
  // because value() returns "" for either.
  const struct {
    const char* name;
    const char* text;
    const char* server;
    const char* user;
  } cases[] = {
      {"CR LF", "SERVER NAME=srv\r\nUSER NAME=ana\r\n", "srv", "ana"},
      {"LF only", "SERVER NAME=srv\nUSER NAME=ana", "srv", "ana"},
      {"CR only", "SERVER NAME=srv\rUSER NAME=ana", "srv", "ana"},
      {"lower-case names", "server name=srv\nuser name=ana", "srv", "ana"},
      {"blank before = is another name", "SERVER NAME =srv\nUSER NAME= ana", "", " ana"},
      {"first line of a name counts", "USER NAME=ana\nSERVER NAME=a=b\nuser name=bia", "a=b",
       "ana"},
      {"empty lines and lines without =", "\n\nSERVER NAME=srv\nlixo\n\r\nUSER NAME=", "srv", ""},
      {"empty text", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConnectionText text = ConnectionText::fromHost(c.text);
    EXPECT_EQ(text.value(ConnectionText::kServerName), QString::fromUtf8(c.server));
    EXPECT_EQ(text.value(ConnectionText::kUserName), QString::fromUtf8(c.user));
  }
  // A null pointer parses like empty text, so any name reads as empty.
  EXPECT_EQ(ConnectionText::fromHost(nullptr).value(ConnectionText::kPassword), "");
}

TEST(ConnectionText, ReplacesTheCredentialsAndKeepsTheRest) {
  ConnectionParams params;
  params.setValue("DriverID", "Ora");
  params.setValue(ConnectionParams::kUserName, "antigo");
  params.setValue("DEFAULT COMPANY", "5");

  ConnectionText::parse("SERVER NAME=sqlite:/tmp/x.db\nPASSWORD=segredo\nDEFAULT COMPANY=12")
      .applyTo(params);
  EXPECT_EQ(params.value("DriverID"), "Ora");
  // The text's SERVER NAME lands in the kDatabase parameter.
  EXPECT_EQ(params.value(ConnectionParams::kDatabase), "sqlite:/tmp/x.db");
  // The user name is absent from the text, yet the old "antigo" does not survive.
  EXPECT_EQ(params.value(ConnectionParams::kUserName), "");
  EXPECT_EQ(params.value(ConnectionParams::kPassword), "segredo");
  EXPECT_EQ(params.value("DEFAULT COMPANY"), "12");

  ConnectionText::parse("SERVER NAME=srv\nDEFAULT COMPANY=").applyTo(params);
  // An empty value removes the key instead of storing "".
  EXPECT_FALSE(params.contains("DEFAULT COMPANY"));
}

TEST(ClockCheck, ThreeHoursApartIsStillWithin) {
  const QDateTime server(QDate(2025, 3, 10), QTime(10, 0));
  const struct {
    qint64 localOffsetSecs;
    bool agree;
  } cases[] = {{0, true},
               {3 * 3600, true},
               {-3 * 3600, true},
               {3 * 3600 + 1, false},
               {-(3 * 3600 + 1), false},
               {24 * 3600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localOffsetSecs);
    // The boundary is exactly 3 * 3600 = 10800 seconds either way: 10800 agrees, while 10801 and a
    // full day do not.
    EXPECT_EQ(clocksAgree(daytime::fromDateTime(server),
                          daytime::fromDateTime(server.addSecs(c.localOffsetSecs))),
              c.agree);
  }
}

}  // namespace
}  // namespace vrexa::library
