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
    QLabel* Panel1; // the sample of the text in the font
    QCheckBox* cbTransparent;
    QFont font;
private:
    // The sample Panel1 shows the text as typed.
    void edtTextChange();
    // 字体(&F): the font dialog; the sample takes the font chosen.
    void BitBtn1Click();
};

// Runs the dialog; on OK fills text, transparent and font and returns true,
// otherwise text is empty and the result false.
bool ShowInputText(bool& transparent, QFont& font, QString& text);

} // namespace tav
