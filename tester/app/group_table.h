#pragma once
// The main window's page groups as data: every group of the list, and for each page that
// exists one line {group, tab caption, page class}. A page joins its group by one line here.

#include "tester/main_window.h"

#include <QString>

#include <vector>

// One tab of the table: its group (1 to 12), the tab's caption and the page class.
struct TGroupLine {
    int group;
    QString caption;
    TPageClass cls;
};

// The twelve group names in list order (resource texts, the last one a literal).
QStringList GroupNames();
// The pages that exist, in list order within their group.
const std::vector<TGroupLine>& GroupLines();
// The table the main window is built from: every group, with its pages in order.
TPageGroupTable GroupTable();
