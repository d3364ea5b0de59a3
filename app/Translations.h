#pragma once
// Qt's own texts (the file dialogs' "Look in", "File name", the standard
// buttons) in Russian, from the translations the system installs.

class QCoreApplication;

// False when the system has no Russian translation of Qt; the texts stay English.
bool LoadQtTranslations(QCoreApplication& app);
