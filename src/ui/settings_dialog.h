#pragma once
// The settings window: salary mode, amount and the four clock times.
#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "settings/model.h"

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace coinlark::ui {

class SettingsDialog : public QWidget {
  Q_OBJECT
 public:
  // The window deals in the fields' texts only; the settings' rules judge
  // them. A stored mode may be neither "monthly" nor "annual".
  using Values = Entries;

  SettingsDialog(QWidget* parent, const Values& initial);

  // What the fields hold now, blanks of every kind around each text dropped
  // (an input method's full-width one too), and the chosen mode.
  Values values() const;
  // Puts the keyboard focus into the field of `key`, all its text selected.
  void point_at(const std::string& key);

  static constexpr QSize INITIAL_SIZE{320, 480};
  static constexpr QSize MINIMUM_SIZE{300, 420};

 signals:
  void apply_requested();
  void close_requested();

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Return or Enter anywhere in the window applies, as a dialog's default
  // button would: the fields and the buttons pass it on.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Tests fill in and check the fields themselves; they come in through
  // this one class, the program through the functions above.
  friend class SettingsDialogProbe;

  QString mode_var;  // the chosen mode, shared by both radio buttons
  QRadioButton* monthly_radio = nullptr;
  QRadioButton* annual_radio = nullptr;
  QLineEdit* amount_entry = nullptr;
  std::array<QLineEdit*, 4> time_entries{};  // in keys::TIMES order
  QPushButton* apply_btn = nullptr;
};

}  // namespace coinlark::ui
