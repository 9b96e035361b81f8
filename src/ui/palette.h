#pragma once
// The widget's one fixed look: named colours and type faces.
#include <QColor>
#include <QFont>

namespace coinlark::ui {

inline constexpr char CARD[] = "#121c33";
inline constexpr char CARD_EDGE[] = "#1f2d4d";
inline constexpr char BAR_BG[] = "#1c2740";
inline constexpr char INK[] = "#f2efe6";
inline constexpr char INK_DIM[] = "#8a97b5";
inline constexpr char GOLD[] = "#e3b23c";
inline constexpr char GREEN[] = "#59b98a";
inline constexpr char RED[] = "#e2694f";
inline constexpr char APPLY_TEXT[] = "#1a1305";

enum class Face {
  Korean,  // a Korean-capable sans-serif
  Mono,    // a fixed-width face for figures
};

struct FontSpec {
  Face face;
  int point_size;
  bool bold;
};

inline constexpr FontSpec FONT_KR{Face::Korean, 10, false};
inline constexpr FontSpec FONT_KR_SMALL{Face::Korean, 9, false};
inline constexpr FontSpec FONT_KR_BOLD_SMALL{Face::Korean, 9, true};
inline constexpr FontSpec FONT_MONO_BIG{Face::Mono, 26, true};
inline constexpr FontSpec FONT_MONO_MED{Face::Mono, 15, true};
inline constexpr FontSpec FONT_MONO_SMALL{Face::Mono, 10, false};
inline constexpr FontSpec FONT_WON_BIG{Face::Mono, 15, true};
inline constexpr FontSpec FONT_WON_MED{Face::Mono, 11, true};

// Fonts used in one place only.
inline constexpr FontSpec FONT_CLOSE_GLYPH{Face::Korean, 13, false};
inline constexpr FontSpec FONT_GEAR_GLYPH{Face::Korean, 11, false};
inline constexpr FontSpec FONT_MINI_GLYPH{Face::Korean, 12, false};
inline constexpr FontSpec FONT_LINK{Face::Korean, 8, false};
inline constexpr FontSpec FONT_MINI_AMOUNT{Face::Mono, 11, true};
inline constexpr FontSpec FONT_APPLY{Face::Korean, 10, true};

// The preferred family first, then faces that keep the look where it is
// missing; Qt falls back per glyph for Korean words in fixed-width lines.
QFont make_font(const FontSpec& font);

inline QColor colour(const char* hex) { return QColor(QLatin1StringView(hex)); }

}  // namespace coinlark::ui
