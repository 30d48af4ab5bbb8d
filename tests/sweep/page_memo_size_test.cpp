// Every memo of every page can be read at the window's first-run size: scrolled into sight as a
// user scrolls, it shows at least twelve lines of sixty characters of its own font, with a text
// longer and wider than it in it (both scroll bars up), and no page needs sideways scrolling.
// Only a box for one typed code and the payment page's log are left low.
#include "tests/support/page_test_fixture.h"

#include "tester/main_window.h"
#include "tester/tabbed_page.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <string>

namespace {

constexpr int kLines = 12;
constexpr int kChars = 60;

// Memos kept low on purpose: {page, memo}.
bool keptLow(const QString& page, const QString& memo)
{
    // One marking code, pasted: a few lines above the marks that go with it.
    if (page == QLatin1String("fmFNKTN2") && memo == QLatin1String("memBarcode"))
        return true;
    // The payment page's log, a few lines a press, takes the height its inputs leave, so that its
    // newest line is in sight without scrolling the page.
    return page == QLatin1String("fmTallimar") && memo == QLatin1String("memResult");
}

// Moves the bar so that the stretch [from, from + length) lies within a view `extent` long, its
// start first when it is longer than the view.
void bringIntoView(QScrollBar* bar, int from, int length, int extent)
{
    bar->setValue(std::min(from, std::max(bar->value(), from + length - extent)));
}

// Scrolls every scroll area around the memo, up to the tab's view, to bring the memo into
// sight, and returns the part of its text area in sight, in the text area's coordinates.
QRect reveal(QAbstractScrollArea* memo, QScrollArea* sheet)
{
    QApplication::processEvents();
    for (QWidget* w = memo->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            const QRect r(memo->mapTo(area->widget(), QPoint(0, 0)), memo->size());
            bringIntoView(area->verticalScrollBar(), r.top(), r.height(), area->viewport()->height());
            bringIntoView(area->horizontalScrollBar(), r.left(), r.width(), area->viewport()->width());
            QApplication::processEvents();
        }
        if (w == sheet)
            break;
    }
    QWidget* text = memo->viewport();
    QRect shown = text->rect();
    for (QWidget* w = memo->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            QWidget* view = area->viewport();
            shown &= QRect(text->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))), view->size());
        }
        if (w == sheet)
            break;
    }
    return shown;
}

class PageMemoSize : public PageTest {};

TEST_F(PageMemoSize, EveryMemoShowsTwelveLinesOfSixtyCharactersAtTheFirstRunSize)
{
    TfmMain* w = openAll();
    w->show();
    QApplication::processEvents();
    const QString longText = (QString(200, QLatin1Char('0')) + QLatin1Char('\n')).repeated(100);
    int memos = 0;
    for (int g = 0; g < w->ListBox->count(); ++g) {
        w->ListBox->setCurrentRow(g);
        w->ListBoxClick();
        TfmTabbedPage* group = w->GroupPage(g);
        ASSERT_NE(group, nullptr);
        for (int t = 0; t < group->PageControl->count(); ++t) {
            group->PageControl->setCurrentIndex(t);
            QApplication::processEvents();
            const std::string where = w->ListBox->item(g)->text().trimmed().toStdString() + " / " +
                                      group->PageControl->tabText(t).toStdString();
            auto* tab = qobject_cast<TTabSheet*>(group->PageControl->widget(t));
            ASSERT_NE(tab, nullptr) << where;
            QScrollArea* sheet = tab->view();
            TPage* page = group->SubPage(t);
            EXPECT_EQ(sheet->horizontalScrollBar()->maximum(), 0)
                << where << ": needs " << page->minimumSizeHint().width() << " px in a view of "
                << sheet->viewport()->width();
            const auto check = [&](QAbstractScrollArea* memo, QTextDocument* document, const auto& setText) {
                if (!memo->isVisibleTo(page) || keptLow(page->objectName(), memo->objectName()))
                    return;
                ++memos;
                const QString kept = document->toPlainText();
                setText(longText);
                const QRect shown = reveal(memo, sheet);
                const int margin = int(2 * document->documentMargin());
                const QFontMetrics fm(memo->font());
                const int lines = (shown.height() - margin) / fm.lineSpacing();
                const int chars = (shown.width() - margin) / fm.horizontalAdvance(QLatin1Char('0'));
                EXPECT_TRUE(lines >= kLines && chars >= kChars)
                    << where << " / " << memo->objectName().toStdString() << " shows " << lines << " lines of " << chars
                    << " characters";
                setText(kept);
                for (QScrollArea* area : page->findChildren<QScrollArea*>())
                    area->verticalScrollBar()->setValue(0);
                sheet->verticalScrollBar()->setValue(0);
            };
            for (QPlainTextEdit* m : page->findChildren<QPlainTextEdit*>())
                check(m, m->document(), [m](const QString& s) { m->setPlainText(s); });
            for (QTextEdit* m : page->findChildren<QTextEdit*>())
                check(m, m->document(), [m](const QString& s) { m->setPlainText(s); });
        }
    }
    EXPECT_GT(memos, 20);
}

} // namespace
