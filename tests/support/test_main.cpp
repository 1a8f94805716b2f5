// One QApplication for every test program: widgets, fonts and printing need it; the stand-in
// database offered as the program offers it.
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/standin/backend.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  vrexa::standin::registerBackend();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
