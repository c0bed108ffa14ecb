#pragma once
// TfrmInputText: the text tool's dialog ("输入文字"): the text, a font and
// whether the text is written without its background.

#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tav {

class TfrmInputText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputText(QWidget* parent = nullptr);
    QLineEdit* edtText;
    QLabel* Panel1;
    QCheckBox* cbTransparent;
    QFont font;
private:
    void edtTextChange();
    void BitBtn1Click();
};

// Runs the dialog; on OK fills text, transparent and font and returns true,
// otherwise text is empty and the result false.
bool ShowInputText(bool& transparent, QFont& font, QString& text);

} // namespace tav
