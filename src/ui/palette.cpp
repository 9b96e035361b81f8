#include "ui/palette.h"

#include <QStringList>

namespace coinlark::ui {

QFont make_font(const FontSpec& font) {
  // Where Malgun Gothic is missing, NanumGothic comes before Noto Sans CJK:
  // a TrueType face of the Hangul costs FreeType little, where the CFF face
  // of all 65,535 CJK glyphs kept about 0.9 MiB of the process's own memory
  // for each weight the card uses (bench/running_cost.sh).
  static const QStringList korean{QStringLiteral("Malgun Gothic"), QStringLiteral("NanumGothic"),
                                  QStringLiteral("Noto Sans CJK KR"), QStringLiteral("sans-serif")};
  // Inconsolata's figures advance 0.5 em, no wider than Consolas's 0.55, so
  // ordinary salaries fit the amounts row at the sizes the card was drawn
  // for; DejaVu Sans Mono (0.602 em) is the next choice where it is missing.
  // Korean words in these lines come from the Korean labels' own face: its
  // fixed-width sibling draws the same Hangul, but as a face of its own it
  // would cost the process about a megabyte more (bench/running_cost.sh).
  static const QStringList mono{QStringLiteral("Consolas"),         QStringLiteral("Inconsolata"),
                                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("NanumGothic"),
                                QStringLiteral("Noto Sans CJK KR"), QStringLiteral("monospace")};
  QFont f;
  f.setFamilies(font.face == Face::Korean ? korean : mono);
  f.setStyleHint(font.face == Face::Korean ? QFont::SansSerif : QFont::Monospace);
  f.setPointSize(font.point_size);
  f.setBold(font.bold);
  // Figures in a fixed-pitch face need no shaping (no ligatures, no
  // positioning rules), and shaping was a large part of redrawing a figure.
  // Scripts that need shaping still get it.
  if (font.face == Face::Mono) f.setStyleStrategy(QFont::PreferNoShaping);
#ifndef Q_OS_WIN
  // FreeType keeps a hinter's state for every hinted face and size, about
  // 0.35 MiB of the process's own memory for the card's few faces
  // (bench/running_cost.sh), and the grey anti-aliased figures look the same
  // without it. On Windows this choice would change the font renderer.
  f.setHintingPreference(QFont::PreferNoHinting);
#endif
  return f;
}

}  // namespace coinlark::ui
