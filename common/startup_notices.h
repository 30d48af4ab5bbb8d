#pragma once
// What the user is told once when a program starts: files it found damaged and set aside or
// could not use. Collected while the program comes up, shown by its main() in one box.

#include <QString>
#include <QStringList>

class QWidget;

void AddStartupNotice(const QString& text);
// The notices collected so far; they are forgotten.
QStringList TakeStartupNotices();
// One warning box with every notice collected (none when there is nothing to say).
void ShowStartupNotices(QWidget* parent);
