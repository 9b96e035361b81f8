#pragma once
// The settings window: salary mode, amount and the four clock times.
#include <QString>
#include <QWidget>
#include <array>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace coinlark::ui {

class SettingsDialog : public QWidget {
  Q_OBJECT
 public:
  struct Values {
    QString salary_mode;           // as stored; may be neither "monthly" nor "annual"
    QString amount_text;           // what the amount entry shows at first
    std::array<QString, 4> times;  // work_start, work_end, lunch_start, lunch_end
  };

  static constexpr std::array<const char*, 4> TIME_KEYS{"work_start", "work_end", "lunch_start",
                                                        "lunch_end"};

  SettingsDialog(QWidget* parent, const Values& initial);

  QString mode_var;  // the chosen mode, shared by both radio buttons
  QRadioButton* monthly_radio = nullptr;
  QRadioButton* annual_radio = nullptr;
  QLineEdit* amount_entry = nullptr;
  std::array<QLineEdit*, 4> time_entries{};  // in TIME_KEYS order
  QPushButton* apply_btn = nullptr;

  static constexpr QSize INITIAL_SIZE{320, 480};
  static constexpr QSize MINIMUM_SIZE{300, 420};

 signals:
  void apply_requested();
  void close_requested();

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace coinlark::ui
