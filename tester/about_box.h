#pragma once
// TfmAbout: the About box with the program's version.

#include "tester/base_form.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TfmAbout : public QDialog, public TBaseForm {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblDriverVersion = nullptr;
    QLabel* lblTestVersion = nullptr;
    QPushButton* btnOK = nullptr;
};

// Shows the About box modally over the owner, with the version in both value labels.
void ShowAboutBox(QWidget* owner);
// The box as ShowAboutBox fills it, not shown (for callers that show it themselves).
TfmAbout* CreateAboutBox(QWidget* owner);
