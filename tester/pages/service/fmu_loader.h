#pragma once
// TfmLoader ("Загрузчик"): the version of the register's loader.

#include "tester/pages.h"

class QLineEdit;
class QPushButton;

class TfmLoader : public TPage {
    Q_OBJECT
public:
    explicit TfmLoader(QWidget* parent = nullptr);

    void btnReadLoaderVersionClick();

    QLineEdit* edtLoaderVersion = nullptr;
    QPushButton* btnReadLoaderVersion = nullptr;
};
