#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/ui/windowsystem.h"

namespace vrexa::ui {

namespace {

MessageSink& messageSink() {
  static MessageSink sink;
  return sink;
}

BeepSink& beepSink() {
  static BeepSink sink;
  return sink;
}

QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Error:
      break;
  }
  return QMessageBox::Critical;
}

}  // namespace

QString messageTitle(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information:
      return QStringLiteral("Informação");
    case MessageKind::Warning:
      return QStringLiteral("Aviso");
    case MessageKind::Error:
      break;
  }
  return QStringLiteral("Erro");
}

void showMessage(MessageKind kind, const QString& text) {
  const ShownMessage message{kind, messageTitle(kind), text};
  if (messageSink()) {
    messageSink()(message);
    return;
  }
  // A modal box nobody can see would hold the caller forever.
  if (!canShowWindows()) {
    std::fprintf(stderr, "%s\n", qPrintable(message.title + QStringLiteral(": ") + message.text));
    std::fflush(stderr);
    return;
  }
  QMessageBox box(iconOf(kind), message.title, message.text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void beep() {
  if (beepSink())
    beepSink()();
  else if (canShowWindows())
    QApplication::beep();
}

MessageSink setMessageSink(MessageSink sink) {
  return std::exchange(messageSink(), std::move(sink));
}

BeepSink setBeepSink(BeepSink sink) {
  return std::exchange(beepSink(), std::move(sink));
}

MessageCapture::MessageCapture()
    : previousMessages_(setMessageSink([this](const ShownMessage& m) { messages_.append(m); })),
      previousBeep_(setBeepSink([this] { ++beeps_; })) {}

MessageCapture::~MessageCapture() {
  setMessageSink(std::move(previousMessages_));
  setBeepSink(std::move(previousBeep_));
}

void MessageCapture::clear() {
  messages_.clear();
  beeps_ = 0;
}

}  // namespace vrexa::ui
