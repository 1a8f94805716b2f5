/*
 * Routes message boxes, yes-or-no questions and beeps to a replaceable sink held in a
 * function-local static or, lacking one, to Qt's modal box and beep, with standard error or a
 * silent default where no window can be shown. MessageCapture installs recording sinks when built
 * and puts back the ones it replaced when destroyed, so captures can nest.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/ui/windowsystem.h"

namespace vrexa::ui {

namespace {

MessageSink& messageSink() {
  static MessageSink sink;
  return sink;
}

QuestionSink& questionSink() {
  static QuestionSink sink;
  return sink;
}

BeepSink& beepSink() {
  static BeepSink sink;
  return sink;
}

// Error leaves the switch for the shared return, so a value outside the enum also gets the
// critical icon.
QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Question:
      return QMessageBox::Question;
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
    case MessageKind::Question:
      return QStringLiteral("Confirmação");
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

bool askYesNo(const QString& text) {
  const ShownMessage message{MessageKind::Question, messageTitle(MessageKind::Question), text};
  if (questionSink()) return questionSink()(message);
  if (!canShowWindows()) return false;
  // No standard buttons, only the two added below, so the answer is read from which one was
  // clicked; leaving the box any other way gives false.
  QMessageBox box(QMessageBox::Question, message.title, message.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  box.setDefaultButton(box.addButton(QStringLiteral("Não"), QMessageBox::NoRole));
  box.exec();
  return box.clickedButton() == yes;
}

void beep() {
  if (beepSink())
    beepSink()();
  else if (canShowWindows())
    QApplication::beep();
}

MessageSink setMessageSink(MessageSink sink) {
  // std::exchange stores the new sink and hands back the old one, which the caller can install
  // again later, as MessageCapture does.
  return std::exchange(messageSink(), std::move(sink));
}

QuestionSink setQuestionSink(QuestionSink sink) {
  return std::exchange(questionSink(), std::move(sink));
}

BeepSink setBeepSink(BeepSink sink) {
  return std::exchange(beepSink(), std::move(sink));
}

// The lambdas capture this, so the capture must outlive every call made through its sinks;
// messages_ is declared before the saved sinks, so it exists before they are installed.
MessageCapture::MessageCapture()
    : previousMessages_(setMessageSink([this](const ShownMessage& m) { messages_.append(m); })),
      previousQuestions_(setQuestionSink([this](const ShownMessage& m) {
        messages_.append(m);
        return answer_;
      })),
      previousBeep_(setBeepSink([this] { ++beeps_; })) {}

MessageCapture::~MessageCapture() {
  setMessageSink(std::move(previousMessages_));
  setQuestionSink(std::move(previousQuestions_));
  setBeepSink(std::move(previousBeep_));
}

void MessageCapture::clear() {
  messages_.clear();
  beeps_ = 0;
}

}  // namespace vrexa::ui
