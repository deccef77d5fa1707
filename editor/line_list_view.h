#pragma once

class QTableView;

namespace corvelle {

// The look of a window's list of script lines (Media Check, Problems): whole rows chosen one
// at a time, nothing editable, every row as high as the first, the last column taking the rest.
void SetUpLineList(QTableView& list);

}  // namespace corvelle
