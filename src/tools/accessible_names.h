// Accessible names of a table view's parts: the view, its headings, its row numbers
// and its corner, which show no words of their own as a whole. GUI thread.
#pragma once

class QString;
class QTableView;

namespace rz47 {

// `name` is the table's own; the parts take the common names in language `lang`.
void NameTableView(QTableView& view, const QString& name, int lang);

}  // namespace rz47
