/*
 * Turns a table view into a plain read-only list of rows by changing only its settings, so it can
 * run before or after the view gets its model.
 */
#include "editor/line_list_view.h"

#include <QHeaderView>
#include <QTableView>

namespace corvelle {

void SetUpLineList(QTableView& list) {
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.setAlternatingRowColors(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next widget instead of stepping from cell to cell.
    list.setTabKeyNavigation(false);
    // Every row as high as the first: nothing is measured row by row.
    list.verticalHeader()->hide();
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a font 15 pixels high, each row is 21.
    list.verticalHeader()->setDefaultSectionSize(list.fontMetrics().height() + 6);
    list.horizontalHeader()->setStretchLastSection(true);
    list.horizontalHeader()->setHighlightSections(false);
    list.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace corvelle
