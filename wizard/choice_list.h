#pragma once
// The bold choice list of the wizard's selection pages, centred on the page; a double click on
// it does what Next does.

class QListWidget;
class QVBoxLayout;
class QWidget;

namespace wizard {

QListWidget* makeChoiceList(QWidget* parent, QVBoxLayout* into, int width, int height);

} // namespace wizard
