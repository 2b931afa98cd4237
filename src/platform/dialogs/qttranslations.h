#pragma once

namespace dlg {

// Loads Qt's own Dutch texts (qtbase_nl), so that the standard file, folder,
// font and print dialogs and their buttons speak Dutch. False when the
// translation is not installed; the dialogs then stay in English.
bool installDutchQtTranslations();

} // namespace dlg
