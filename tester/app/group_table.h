#pragma once
// The main window's page groups as data: every group of the list, and for each page that
// exists one line {group, tab caption, page class}. A page joins its group by one line here.

#include "tester/main_window.h"

#include <QString>

#include <functional>
#include <vector>

// One tab of the table: its group (1 to 12), the tab's caption and the page class.
struct TGroupLine {
    int group;
    QString caption;
    TPageClass cls;
};

// Where a page stands in the main window: its group's list row and its tab, both from 0.
struct TPagePlace {
    int group = -1;
    int tab = -1;

    bool found() const { return group >= 0; }
};

// The twelve group names in list order (resource texts, the last one a literal). The one list
// of them: everything that names the groups takes it from here.
QStringList GroupNames();
// The pages that exist, in list order within their group.
const std::vector<TGroupLine>& GroupLines();
// The table the main window is built from: every group, with its pages in order.
TPageGroupTable GroupTable();
// Every group, with only the pages whose line `keep` accepts (a window of one page for tests).
TPageGroupTable GroupTable(const std::function<bool(const TGroupLine&)>& keep);
// The place of the page class (its class name) in the whole table; not found() when absent.
TPagePlace FindPage(const QString& className);
