#include "wizard/choice_list.h"

#include "wizard/controller.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace wizard {

// Builds a fixed-size list whose bold font is 1.2 times the default size, centred between two
// stretches in a row added to the given layout. A double click on an item calls the shared
// controller's Next, the same step as the Next button.
QListWidget* makeChoiceList(QWidget* parent, QVBoxLayout* into, int width, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("listBox"));
    QFont f = list->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    list->setFont(f);
    list->setFixedSize(width, height);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(list);
    centre->addStretch(1);
    into->addLayout(centre);
    QObject::connect(list, &QListWidget::itemDoubleClicked, parent, [] { Controller().Next(); });
    return list;
}

} // namespace wizard
