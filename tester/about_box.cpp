/*
 * Builds the About dialog in code as one vertical layout: a coloured text banner, a bold title, a
 * two-row grid of captions and version values, and a centred OK button. CreateAboutBox constructs
 * the box and puts the same file version string into both value labels. ShowAboutBox owns that box
 * through unique_ptr and runs it modally, so the box is deleted once the run returns.
 */
#include "tester/about_box.h"

#include "common/dialogs.h"
#include "common/version_info.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent), TBaseForm(this)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The height is fixed while the width may range from 368 to 703; the starting width of 420
    // lies inside that range.
    setFixedHeight(616);
    setMinimumWidth(368);
    setMaximumWidth(703);
    resize(420, 616);

    auto* root = new QVBoxLayout(this);
    // With zero side and top margins the banner spans the whole width; the 12 at the bottom keeps
    // the button off the edge.
    root->setContentsMargins(0, 0, 0, 12);

    auto* banner = new QLabel(QStringLiteral("QUENVALD"), this);
    banner->setObjectName(QStringLiteral("imgLogo"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(380);
    // The Window colour set below fills the label only because auto-fill is on.
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, QColor(0, 124, 176));
    pal.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(pal);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    // The size grows by 14 points from the inherited font, so a 9-point default gives 23.
    bannerFont.setPointSize(bannerFont.pointSize() + 14);
    bannerFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    banner->setFont(bannerFont);
    root->addWidget(banner);

    lblTitle = new QLabel(QStringLiteral("Драйвер кассовой техники"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 3);
    lblTitle->setFont(titleFont);
    root->addSpacing(12);
    root->addWidget(lblTitle);
    root->addSpacing(12);

    // The grid has no parent widget of its own; root->addLayout adopts it.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 0, 24, 0);
    auto* lblDriver = new QLabel(QStringLiteral("Версия драйвера:"), this);
    lblDriver->setObjectName(QStringLiteral("lblDriver"));
    lblDriverVersion = new QLabel(this);
    lblDriverVersion->setObjectName(QStringLiteral("lblDriverVersion"));
    auto* lblTest = new QLabel(QStringLiteral("Версия теста драйвера:"), this);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTestVersion = new QLabel(this);
    lblTestVersion->setObjectName(QStringLiteral("lblTestVersion"));
    grid->addWidget(lblDriver, 0, 0);
    grid->addWidget(lblDriverVersion, 0, 1);
    grid->addWidget(lblTest, 1, 0);
    grid->addWidget(lblTestVersion, 1, 1);
    // Column 1 takes all extra width, so the values widen with the window while the captions keep
    // their size.
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    root->addStretch(1);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    root->addLayout(buttons);
    // OK is both the default and the cancel button: Escape closes as it does.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfmAbout* CreateAboutBox(QWidget* owner)
{
    auto* box = new TfmAbout(owner);
    // The version is read once and shown in both labels.
    const QString version = GetFileVersionInfoStr();
    box->lblDriverVersion->setText(version);
    box->lblTestVersion->setText(version);
    return box;
}

void ShowAboutBox(QWidget* owner)
{
    // Deleting the box also takes it out of the owner's children, so it is freed exactly once.
    std::unique_ptr<TfmAbout> box(CreateAboutBox(owner));
    dialogs::exec(*box);
}
