#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vrexa::ui {

// The kinds of message box the forms use; each shows a single OK button but the question, which
// shows "Sim" and "Não".
enum class MessageKind { Information, Warning, Error, Question };

struct ShownMessage {
  MessageKind kind;
  QString title;
  QString text;
};

// The title a box of that kind carries ("Informação", "Aviso", "Erro", "Confirmação").
QString messageTitle(MessageKind kind);

// Shows a modal box with an OK button and waits for it, unless a sink is installed. Where no
// window can be shown (canShowWindows), the title and text go to standard error instead.
void showMessage(MessageKind kind, const QString& text);
inline void showInformation(const QString& text) {
  showMessage(MessageKind::Information, text);
}
inline void showWarning(const QString& text) {
  showMessage(MessageKind::Warning, text);
}
// The standard error box: how an escaped failure reaches the user.
inline void showError(const QString& text) {
  showMessage(MessageKind::Error, text);
}

// Asks a yes-or-no question; true for "Sim". "Não" is the safe answer: it is the default button,
// and where no window can be shown the answer.
bool askYesNo(const QString& text);

// The system's default beep (refused keys, failed range checks).
void beep();

// Where boxes and beeps go instead of the screen and the speaker. Installing returns the
// previous sink; an empty function restores the real box (or the real beep).
using MessageSink = std::function<void(const ShownMessage&)>;
using BeepSink = std::function<void()>;
using QuestionSink = std::function<bool(const ShownMessage&)>;
MessageSink setMessageSink(MessageSink sink);
QuestionSink setQuestionSink(QuestionSink sink);
BeepSink setBeepSink(BeepSink sink);

// While alive, records every box and beep instead of showing or sounding it, so that a test
// never blocks on a modal box; questions get the answer set (yes unless told otherwise).
// Restores the previous sinks when destroyed.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const QList<ShownMessage>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  void answerQuestions(bool yes) { answer_ = yes; }
  void clear();

 private:
  QList<ShownMessage> messages_;
  int beeps_ = 0;
  bool answer_ = true;
  MessageSink previousMessages_;
  QuestionSink previousQuestions_;
  BeepSink previousBeep_;
};

}  // namespace vrexa::ui
