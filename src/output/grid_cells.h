#pragma once
// Cells of the output windows' grids: a row of radio buttons side by side
// (one selected), and the stop box that reports what the core refused.

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

#include <exception>

class QTableWidget;

namespace tav {

class RadioCell : public QWidget {
    Q_OBJECT
public:
    RadioCell(const QStringList& items, int index, QWidget* parent = nullptr);
    // The selected item, -1 when none is.
    int index() const { return group_.checkedId(); }
    void setIndex(int index);
    int count() const { return int(group_.buttons().size()); }

signals:
    void indexChanged(int index);

private:
    QButtonGroup group_;
};

// Centres an item's text and makes it read-only when asked.
void SetCenteredItem(QTableWidget* grid, int row, int col, const QString& text, bool readOnly);

} // namespace tav
