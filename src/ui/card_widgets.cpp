#include "ui/card_widgets.h"

#include <QBoxLayout>

#include "ui/palette.h"

namespace coinlark::ui {
namespace {

// Tk-style packing padding: the space belongs to the parent, not the widget,
// so a press in it reaches whatever lies below (the draggable strip).
QBoxLayout* padded(QWidget* w, int left, int right, int above, int below,
                   Qt::Alignment align = {}) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(left, above, right, below);
  box->setSpacing(0);
  box->addWidget(w, 0, align);
  return box;
}

QBoxLayout* padded(QLayout* inner, int left, int right, int above, int below) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(left, above, right, below);
  box->setSpacing(0);
  box->addLayout(inner);
  return box;
}

QBoxLayout* row() {
  auto* r = new QHBoxLayout;
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(0);
  return r;
}

QBoxLayout* column() {
  auto* c = new QVBoxLayout;
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(0);
  return c;
}

// A caption over "₩" and a figure, the smaller sign centred beside it and
// kept against the figure whatever their widths.
struct AmountBlock {
  QBoxLayout* layout;
  QLabel* caption;
  QLabel* won;
  FigureView* amount;
};

AmountBlock amount_block(QWidget* parent, const QString& caption, const FontSpec& won_font,
                         const FontSpec& amount_font, const QString& amount_name) {
  AmountBlock c{};
  c.layout = column();
  c.caption = make_label(parent, caption, INK_DIM, FONT_KR_SMALL);
  c.layout->addWidget(c.caption, 0, Qt::AlignLeft);
  auto* amt_row = row();
  c.won = make_label(parent, QStringLiteral("₩"), GOLD, won_font);
  amt_row->addWidget(c.won, 0, Qt::AlignVCenter);
  c.amount = new FigureView(parent, QStringLiteral("0"), INK, amount_font, amount_name);
  // The caption labels the figure for screen readers too.
  c.caption->setBuddy(c.amount);
  amt_row->addWidget(c.amount, 0, Qt::AlignVCenter);
  // A column wider than its figure (the caption is) leaves the room after
  // the figure, not between the sign and the figure.
  amt_row->addStretch(1);
  c.layout->addLayout(amt_row);
  return c;
}

}  // namespace

CardWidgets build_card(QWidget* window) {
  CardWidgets c;
  auto* root_box = column();
  root_box->setSizeConstraint(QLayout::SetNoConstraint);
  window->setLayout(root_box);

  auto* outer = new OutlineFrame(window);
  root_box->addWidget(outer);
  auto* outer_box = column();
  outer->setLayout(outer_box);

  // Top strip: title at the left, glyphs at the right.
  c.handle = new QWidget(outer);
  auto* strip = row();
  c.handle->setLayout(strip);
  outer_box->addWidget(c.handle);

  c.title_label = make_label(c.handle, QStringLiteral("Coinlark"), INK_DIM, FONT_KR_SMALL);
  // Made left to right: Tab and a screen reader's walk through the strip
  // follow the order the glyphs were made in.
  c.min_btn = new PressLabel(c.handle, QStringLiteral("\u2013"), INK_DIM, FONT_MINI_GLYPH);
  c.gear_btn = new PressLabel(c.handle, QStringLiteral("\u2699"), INK_DIM, FONT_GEAR_GLYPH);
  c.close_btn = new PressLabel(c.handle, QStringLiteral("\u00d7"), INK_DIM, FONT_CLOSE_GLYPH);
  c.mini_amount_label =
      new FigureView(c.handle, QString(), GOLD, FONT_MINI_AMOUNT, QStringLiteral("오늘 번 금액"));
  c.mini_amount_label->hide();

  // Both are drag sources, so their padding may as well be their own; this
  // way a hidden one leaves no gap behind.
  c.title_label->setContentsMargins(14, 8, 0, 8);
  c.mini_amount_label->setContentsMargins(14, 8, 0, 8);
  strip->addWidget(c.title_label);
  strip->addWidget(c.mini_amount_label, 1);
  strip->addStretch(0);
  strip->addLayout(padded(c.min_btn, 0, 6, 0, 0, Qt::AlignVCenter));
  strip->addLayout(padded(c.gear_btn, 0, 6, 0, 0, Qt::AlignVCenter));
  strip->addLayout(padded(c.close_btn, 0, 12, 0, 0, Qt::AlignVCenter));

  // Body.
  c.body = new QWidget(outer);
  auto* b = column();
  c.body->setLayout(b);
  // The body's padding is its own so that hiding it in the mini strip
  // takes the padding away as well.
  c.body->setContentsMargins(18, 2, 18, 16);
  outer_box->addWidget(c.body, 1);
  // In the mini strip, spare height stays below the strip, not inside it.
  outer_box->addStretch(0);

  c.clock_label = new FigureView(c.body, QStringLiteral("--:--:--"), INK_DIM, FONT_MONO_SMALL,
                                 QStringLiteral("현재 시각"));
  b->addLayout(padded(c.clock_label, 0, 0, 4, 6));

  auto* status_row = row();
  c.status_dot = new StatusDot(c.body);
  c.status_label = new FigureView(c.body, QStringLiteral("불러오는 중"), INK_DIM, FONT_KR,
                                  QStringLiteral("근무 상태"));
  status_row->addWidget(c.status_dot, 0, Qt::AlignVCenter);
  status_row->addSpacing(6);
  status_row->addWidget(c.status_label, 0, Qt::AlignVCenter);
  status_row->addStretch(1);
  b->addLayout(padded(status_row, 0, 0, 0, 12));

  auto* stats_row = row();
  const AmountBlock today = amount_block(c.body, QStringLiteral("오늘"), FONT_WON_BIG,
                                         FONT_MONO_BIG, QStringLiteral("오늘 번 금액"));
  stats_row->addLayout(today.layout);
  auto* divider = make_rule(c.body, Qt::Vertical);
  stats_row->addLayout(padded(divider, 16, 16, 0, 0));
  // Shorter than today's column, which sets the row's height: centred beside it.
  const AmountBlock month = amount_block(c.body, QStringLiteral("이번달 누적"), FONT_WON_MED,
                                         FONT_MONO_MED, QStringLiteral("이번달 누적 금액"));
  month.layout->insertStretch(0, 1);
  month.layout->addStretch(1);
  stats_row->addLayout(month.layout);
  stats_row->addStretch(1);
  c.today_amount_label = today.amount;
  c.month_amount_label = month.amount;
  c.today_caption = today.caption;
  c.month_caption = month.caption;
  c.today_won = today.won;
  c.month_won = month.won;
  b->addLayout(padded(stats_row, 0, 0, 0, 14));

  c.bar_canvas = new BarCanvas(c.body);
  b->addLayout(padded(c.bar_canvas, 0, 0, 0, 8));

  auto* meta_row = row();
  c.pct_label = new FigureView(c.body, QStringLiteral("0%"), INK_DIM, FONT_MONO_SMALL,
                               QStringLiteral("오늘 진행률"));
  c.time_label = new FigureView(c.body, QStringLiteral("--:--"), INK_DIM, FONT_MONO_SMALL,
                                QStringLiteral("남은 시간"));
  meta_row->addWidget(c.pct_label);
  meta_row->addStretch(1);
  meta_row->addWidget(c.time_label);
  b->addLayout(meta_row);

  auto* month_hours_row = row();
  QLabel* month_hours_caption =
      make_label(c.body, QStringLiteral("이번달 누적 근무시간"), INK_DIM, FONT_KR_SMALL);
  month_hours_row->addWidget(month_hours_caption);
  month_hours_row->addStretch(1);
  c.month_hours_label = new FigureView(c.body, QStringLiteral("0시간 0분"), INK, FONT_KR_BOLD_SMALL,
                                       QStringLiteral("이번달 누적 근무시간"));
  month_hours_caption->setBuddy(c.month_hours_label);
  month_hours_row->addWidget(c.month_hours_label);
  b->addLayout(padded(month_hours_row, 0, 0, 12, 0));

  auto* footer = row();
  c.hourly_label = new FigureView(c.body, QStringLiteral("시급 -원"), INK_DIM, FONT_KR_SMALL,
                                  QStringLiteral("시급"));
  c.date_label = new FigureView(c.body, QStringLiteral("-"), INK_DIM, FONT_KR_SMALL,
                                QStringLiteral("오늘 날짜"));
  footer->addWidget(c.hourly_label);
  footer->addStretch(1);
  footer->addWidget(c.date_label);
  b->addLayout(padded(footer, 0, 0, 16, 0));

  auto* banner = column();
  banner->addLayout(padded(make_rule(c.body, Qt::Horizontal), 0, 0, 0, 8));
  c.banner_label = new LinkLabel(
      c.body, QStringLiteral("제작자 블로그  ›  ") + QString::fromUtf8(COINLARK_BLOG_HOST), INK_DIM,
      FONT_LINK);
  banner->addWidget(c.banner_label, 0, Qt::AlignHCenter);
  b->addLayout(padded(banner, 0, 0, 10, 0));
  b->addStretch(1);

  // The amounts say how they are hidden (and shown again).
  for (QWidget* amount :
       {static_cast<QWidget*>(c.today_amount_label), static_cast<QWidget*>(c.month_amount_label),
        static_cast<QWidget*>(c.mini_amount_label)})
    amount->setToolTip(QStringLiteral("금액 가리기: Ctrl+H"));

  // What a screen reader says for each glyph.
  c.min_btn->setAccessibleName(QString::fromUtf8(MIN_NAME));
  c.gear_btn->setAccessibleName(QStringLiteral("설정"));
  c.close_btn->setAccessibleName(QStringLiteral("닫기"));
  return c;
}

}  // namespace coinlark::ui
