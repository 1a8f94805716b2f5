/*
 * Hosts the shared tool and search bars built from the generated form, and exposes the two layout
 * properties in which the dialogs differ.
 */
#include "search/searchframe.h"

#include "ui_searchframe.h"

namespace vrexa::search {

SearchFrame::SearchFrame(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SearchFrame>()) {
  ui_->setupUi(this);
}

SearchFrame::~SearchFrame() = default;

int SearchFrame::searchBarHeight() const {
  // setFixedHeight also sets the maximum, so this reads back the height that was set.
  return ui_->Panel1->maximumHeight();
}

void SearchFrame::setSearchBarHeight(int height) {
  ui_->Panel1->setFixedHeight(height);
}

void SearchFrame::setCaseOptionsBelow(bool below) {
  // Returning when nothing changes keeps the options from being moved into a layout that already
  // holds them.
  if (below == caseOptionsBelow_) return;
  caseOptionsBelow_ = below;
  QWidget* options = ui_->Panel3;
  static_cast<QBoxLayout*>(options->layout())
      ->setDirection(below ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  if (below) {
    // Before the filter row, which the narrow dialog never shows.
    ui_->searchBarFootLayout->insertWidget(0, options);
    options->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    ui_->searchBarLayout->addWidget(options);
    options->setMaximumWidth(options->minimumWidth());
  }
}

}  // namespace vrexa::search
