// TNumEdit: the value read from any text, and the key-press step driven by a stream of keys
// (digits, signs, separators, editing keys, focus changes). Whatever the user types, the value
// stays a finite number and the control keeps working.
#include <QKeyEvent>
#include <QLocale>
#include <QTest>
#include <cmath>

#include "framework/tnumedit.h"
#include "fuzzinput.h"

namespace {

// The keys a user can press on the control, chosen by one byte each.
struct Key {
  Qt::Key key;
  const char* text;
  Qt::KeyboardModifiers modifiers;
};
const Key kKeys[] = {
    {Qt::Key_0, "0", {}},
    {Qt::Key_1, "1", {}},
    {Qt::Key_5, "5", {}},
    {Qt::Key_9, "9", {}},
    {Qt::Key_Minus, "-", {}},
    {Qt::Key_Plus, "+", {}},
    {Qt::Key_Comma, ",", {}},
    {Qt::Key_Period, ".", {}},
    {Qt::Key_Backspace, "\b", {}},
    {Qt::Key_Delete, "", {}},
    {Qt::Key_Left, "", {}},
    {Qt::Key_Right, "", {}},
    {Qt::Key_Home, "", {}},
    {Qt::Key_End, "", {}},
    {Qt::Key_A, "a", {}},
    {Qt::Key_E, "e", {}},
    {Qt::Key_Space, " ", {}},
    {Qt::Key_Return, "\r", {}},
    {Qt::Key_A, "", Qt::ControlModifier},
    {Qt::Key_Left, "", Qt::ShiftModifier},
    {Qt::Key_Home, "", Qt::ShiftModifier},
    {Qt::Key_V, "", Qt::ControlModifier},
};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

void press(TNumEdit& edit, const Key& k) {
  QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
  QCoreApplication::sendEvent(&edit, &event);
}

void focus(TNumEdit& edit, QEvent::Type type) {
  QFocusEvent event(type, Qt::TabFocusReason);
  QCoreApplication::sendEvent(&edit, &event);
}

void check(const TNumEdit& edit) {
  vrexa::fuzz::require(std::isfinite(edit.value()), "value is a finite number");
  (void)edit.paintedText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  vrexa::fuzz::ensureApplication();
  vrexa::fuzz::Input input(data, size);
  static const QLocale kLocales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil),
                                     QLocale(QLocale::English, QLocale::UnitedStates)};
  const uint8_t setup = input.byte();
  QLocale::setDefault(kLocales[setup & 1]);

  TNumEdit edit;
  edit.setDecimals((setup >> 1) % 8);
  edit.setShowSeparator(setup & 0x10);
  if (setup & 0x20) {
    edit.setMinValue(-1000);
    edit.setMaxValue(1000);
  }
  if (setup & 0x40) {
    // Value parsing: a text as a caller or a paste would set it, then the painted form.
    edit.setText(input.text());
    check(edit);
    // Values a program sets: any finite amount a money or weight field can hold exactly.
    const double value = input.number();
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
      edit.setValue(value);
      check(edit);
    }
    return 0;
  }
  focus(edit, QEvent::FocusIn);
  while (!input.empty()) {
    const uint8_t b = input.byte();
    if (b == 0xFF) {
      focus(edit, QEvent::FocusOut);
      check(edit);
      focus(edit, QEvent::FocusIn);
    } else {
      press(edit, kKeys[b % kKeyCount]);
    }
  }
  check(edit);
  focus(edit, QEvent::FocusOut);
  check(edit);
  return 0;
}
