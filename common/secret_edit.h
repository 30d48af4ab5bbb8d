#pragma once
// How both programs show an edit that holds a secret the user types (a password, a key): masked
// (Password echo, so typing edits the text as it stands and never wipes it) with an eye action
// on the field that shows the text while it is checked. Off by default. The action says what a
// press does: an open eye and "Показать", then a crossed eye and "Скрыть".

class QAction;
class QLineEdit;

// Object name of the eye action.
inline constexpr const char* kShowSecretAction = "actShowSecret";

// Masks the edit and adds the eye action; returns the action.
QAction* MaskSecretEdit(QLineEdit* edit);
