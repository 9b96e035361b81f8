#pragma once
// The tests' way to the settings window's fields, which the program itself
// keeps private: tests type into them and press its button.
#include "ui/settings_dialog.h"

namespace coinlark::ui {

class SettingsDialogProbe {
 public:
  explicit SettingsDialogProbe(const SettingsDialog& d) : d_(d) {}

  QRadioButton* monthly_radio() const { return d_.monthly_radio; }
  QRadioButton* annual_radio() const { return d_.annual_radio; }
  QLineEdit* amount_entry() const { return d_.amount_entry; }
  const std::array<QLineEdit*, 4>& time_entries() const { return d_.time_entries; }
  QPushButton* apply_btn() const { return d_.apply_btn; }

 private:
  const SettingsDialog& d_;
};

}  // namespace coinlark::ui
