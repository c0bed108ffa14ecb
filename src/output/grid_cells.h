#pragma once
// Cells of the output windows' grids: a row of radio buttons side by side
// (one selected), centred text, finger check boxes and colour swatches;
// and the named check and spin boxes of the export windows' options.

#include <QButtonGroup>
#include <QIcon>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace tav {

// A check box named name showing text, checked when on.
QCheckBox* Check(const char* name, const QString& text, bool on, QWidget* parent = nullptr);
// A spin box named name over min..max showing value.
QSpinBox* Spin(const char* name, int value, int min, int max);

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

// Places widget in the cell (row, col) of grid. A press on the widget or
// on anything in it, and a press on a check box of any cell of grid, makes
// the cell the grid's current one, as a press on a plain cell does: the
// widgets and the grid's check boxes take their presses themselves.
void SetCellWidget(QTableWidget* grid, int row, int col, QWidget* widget);

// Centres an item's text and makes it read-only when asked.
void SetCenteredItem(QTableWidget* grid, int row, int col, const QString& text, bool readOnly);

// The 40 x 16 swatch of a colour number's palette colour, framed in black.
QIcon PaletteSwatchIcon(int color);
// Six check boxes for the fingers A..F in the columns from firstCol,
// ticked as mask says (bit j = finger 'A' + j).
void SetFingerBoxes(QTableWidget* grid, int row, int firstCol, uint8_t mask);
// The mask with finger j set or cleared as its box now is.
uint8_t ApplyFingerBox(uint8_t mask, int j, const QTableWidgetItem* box);

} // namespace tav
