// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QTranslator;

namespace redadar::app {

// Loads the toolkit's own Japanese texts (its file dialogs, standard buttons, text
// box menus), whatever the locale, so that nothing the user sees is in English.
// Returns the installed translator, owned by the application; nullptr when the
// translation is not found.
QTranslator* speakJapanese();

}  // namespace redadar::app
