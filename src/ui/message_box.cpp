/*
 * Sends a message to one shared, replaceable hook or, while that is empty, to QMessageBox's static
 * functions, which block until the user answers.
 */
#include "ui/message_box.h"

#include <QMessageBox>

namespace coinlark::ui {
namespace {
MessageHook& hook() {
  // Constructed empty on first use, so it is ready even during static initialization.
  static MessageHook h;
  return h;
}
}  // namespace

void set_message_hook(MessageHook h) { hook() = std::move(h); }

void show_message(MessageKind kind, QWidget* parent, const QString& title, const QString& text) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (hook()) {
    hook()(kind, parent, title, text);
    return;
  }
  switch (kind) {
    case MessageKind::Information:
      QMessageBox::information(parent, title, text);
      break;
    case MessageKind::Warning:
      QMessageBox::warning(parent, title, text);
      break;
    case MessageKind::Error:
      QMessageBox::critical(parent, title, text);
      break;
  }
}

}  // namespace coinlark::ui
