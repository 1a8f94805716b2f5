#pragma once

#include <QDate>
#include <QString>

// Realistic, deterministic demo data for the stand-in: companies with logos, production
// lines, chambers, destinations and a plant's daily slaughter over a run of days.
namespace vrexa::standin {

struct DemoOptions {
  int days = 30;
  quint32 seed = 1;
  QDate lastDay;  // invalid: today
};

struct DemoSummary {
  QDate firstDay;
  QDate lastDay;
  int companies = 0;
  int lines = 0;
  int chambers = 0;
  int destinations = 0;
  qint64 openings = 0;
  qint64 records = 0;
  qint64 items = 0;
  qint64 anomalies = 0;
  double mainLine = 0;     // the line with most openings a day (process type "M")
  double mainCompany = 0;  // its company
};

// Creates PATH (refused when it exists, like createDatabase) and fills it.
DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options);

}  // namespace vrexa::standin
