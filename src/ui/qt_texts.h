#pragma once
// Qt's own words (a message box's "OK", an edit field's menu) in Korean, as
// every other text of the program, whatever language the system speaks.

namespace coinlark::ui {

// Loads Qt's Korean catalogue for the running application: from the
// "translations" folder beside the program (where a Windows folder ships
// it), else from Qt's own translations folder. False when neither has it;
// Qt's texts then stay in English.
bool install_korean_qt_texts();

}  // namespace coinlark::ui
