#pragma once
// Line edits whose length limit bounds typing only, as the platform's edits do. Qt cuts a text
// longer than the limit, both when the limit is lowered and when such a text is set; these keep
// every character, so that a check of the length sees the text the user sees.

class QLineEdit;
class QString;

// The limit of typing in the edit; a text already longer keeps every character (typing cannot
// lengthen it, and the limit comes down as it gets shorter).
void SetTypingLimit(QLineEdit* edit, int maxLength);
// Sets the edit's text whole: a text longer than the typing limit raises the edit's limit for as
// long as it stands.
void SetEditText(QLineEdit* edit, const QString& text);
