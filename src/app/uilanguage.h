#pragma once

class QCoreApplication;

// Installs the program's translation for the first of the user's languages
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that it has one for, and Qt's
// own for that language (its dialogs' buttons and the names of keys). The
// texts are written in English: an English language met first ends the search.
// Called once, after the application is made and before any window.
void installTranslations(QCoreApplication &app);
