#pragma once
// Every message the user sees goes through here, so tests can answer the
// boxes without a modal loop blocking them.
#include <QString>
#include <functional>

class QWidget;

namespace coinlark::ui {

enum class MessageKind { Information, Warning, Error };

using MessageHook = std::function<void(MessageKind kind, QWidget* parent, const QString& title,
                                       const QString& text)>;

// Shows a standard modal box with one OK button, or hands it to the hook.
void show_message(MessageKind kind, QWidget* parent, const QString& title, const QString& text);

// Installs a replacement for the boxes; an empty hook restores them.
void set_message_hook(MessageHook hook);

}  // namespace coinlark::ui
