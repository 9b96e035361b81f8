#include "ui/settings_dialog.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "settings/config.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace coinlark::ui {
namespace {

// The settings window as a dialog (Qt would make a plain top-level widget a
// "filler"), named by its title.
QAccessibleInterface* dialog_accessible(const QString&, QObject* o) {
  if (auto* d = qobject_cast<SettingsDialog*>(o))
    return new QAccessibleWidget(d, QAccessible::Dialog);
  return nullptr;
}

QLabel* caption(QWidget* parent, const QString& text) {
  return make_label(parent, text, INK_DIM, FONT_KR_SMALL);
}

QRadioButton* radio(QWidget* parent, const QString& text) {
  auto* r = new QRadioButton(text, parent);
  r->setFont(make_font(FONT_KR_SMALL));
  QPalette p = r->palette();
  for (auto role : {QPalette::Base, QPalette::Button}) p.setColor(role, colour(CARD));
  // The style draws the indicator's ring a shade darker than this colour:
  // on the card's own colour an unchosen button's ring could not be seen.
  // This one puts the ring at the card's grey-blue ink, well past the 3:1
  // a control's outline needs against the card. The button fills no
  // background of its own, so the colour shows nowhere else.
  p.setColor(QPalette::Window, colour(INK_DIM).lighter(140));
  p.setColor(QPalette::WindowText, colour(INK));
  p.setColor(QPalette::Text, colour(INK));
  p.setColor(QPalette::ButtonText, colour(INK));
  r->setPalette(p);
  return r;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent, const Values& initial)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      mode_var(QString::fromStdString(initial.salary_mode)) {
  ensure_accessible_factory(dialog_accessible);
  setWindowTitle(QStringLiteral("설정"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour(CARD));
  setPalette(p);
  resize(INITIAL_SIZE);
  setMinimumSize(MINIMUM_SIZE);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto add = [box](QWidget* w, int lr, int above, int below, bool stretch) {
    auto* pad = new QVBoxLayout;
    pad->setContentsMargins(lr, above, lr, below);
    pad->addWidget(w, 0, stretch ? Qt::Alignment() : Qt::AlignLeft);
    box->addLayout(pad);
  };

  const QString mode_caption = QStringLiteral("급여 입력 방식");
  add(caption(this, mode_caption), 18, 18, 4, false);
  auto* mode_row = new QWidget(this);
  auto* mode_box = new QHBoxLayout(mode_row);
  mode_box->setContentsMargins(0, 0, 0, 0);
  monthly_radio = radio(mode_row, QStringLiteral("월급"));
  annual_radio = radio(mode_row, QStringLiteral("연봉"));
  mode_box->addWidget(monthly_radio);
  mode_box->addWidget(annual_radio);
  // A caption cannot be the buddy of two buttons; screen readers read it
  // after each button's own text instead.
  monthly_radio->setAccessibleDescription(mode_caption);
  annual_radio->setAccessibleDescription(mode_caption);
  mode_box->addStretch(1);
  add(mode_row, 16, 0, 0, false);
  // Both buttons stand for one shared value; a stored mode that is neither
  // leaves both unselected and is kept unless the user picks one.
  const std::optional<SalaryMode> stored = salary_mode_named(initial.salary_mode);
  for (auto [radio, mode] : {std::pair{monthly_radio, SalaryMode::monthly},
                             std::pair{annual_radio, SalaryMode::annual}}) {
    radio->setChecked(stored == mode);
    connect(radio, &QRadioButton::toggled, this, [this, mode = mode](bool on) {
      if (on) mode_var = QString::fromUtf8(salary_mode_name(mode));
    });
  }

  auto* amount_caption = caption(this, QStringLiteral("금액(원)"));
  add(amount_caption, 18, 14, 4, false);
  amount_entry = new QLineEdit(QString::fromStdString(initial.amount), this);
  add(amount_entry, 18, 0, 0, true);
  amount_caption->setBuddy(amount_entry);

  static const std::array<QString, 4> captions{
      QStringLiteral("출근 시간 (HH:MM)"), QStringLiteral("퇴근 시간 (HH:MM)"),
      QStringLiteral("점심 시작 (HH:MM)"), QStringLiteral("점심 종료 (HH:MM)")};
  for (std::size_t i = 0; i < time_entries.size(); ++i) {
    auto* c = caption(this, captions[i]);
    add(c, 18, 10, 2, false);
    time_entries[i] = new QLineEdit(QString::fromStdString(initial.times[i]), this);
    add(time_entries[i], 18, 0, 0, true);
    c->setBuddy(time_entries[i]);
  }

  apply_btn = new QPushButton(QStringLiteral("적용하기"), this);
  apply_btn->setFont(make_font(FONT_APPLY));
  apply_btn->setFlat(true);
  apply_btn->setCursor(Qt::PointingHandCursor);
  apply_btn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                          " padding: 6px; }"
                                          "QPushButton:pressed { background: %1; }")
                               .arg(QLatin1String(GOLD), QLatin1String(APPLY_TEXT)));
  add(apply_btn, 18, 20, 20, true);
  box->addStretch(1);
  connect(apply_btn, &QPushButton::clicked, this, &SettingsDialog::apply_requested);
}

SettingsDialog::Values SettingsDialog::values() const {
  Values v;
  v.salary_mode = mode_var.toStdString();
  v.amount = amount_entry->text().trimmed().toStdString();
  for (std::size_t i = 0; i < time_entries.size(); ++i)
    v.times[i] = time_entries[i]->text().trimmed().toStdString();
  return v;
}

void SettingsDialog::point_at(const std::string& key) {
  QLineEdit* field = key == keys::SALARY_AMOUNT ? amount_entry : nullptr;
  for (std::size_t i = 0; i < time_entries.size(); ++i)
    if (key == keys::TIMES[i]) field = time_entries[i];
  if (field == nullptr) return;
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void SettingsDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    emit apply_requested();
    return;
  }
  QWidget::keyPressEvent(e);
}

void SettingsDialog::closeEvent(QCloseEvent* e) {
  // The owner decides what closing means (and destroys the window).
  e->ignore();
  emit close_requested();
}

}  // namespace coinlark::ui
