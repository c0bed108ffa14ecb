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

    // What the dialog holds: the text typed, whether 透明 is ticked and
    // the font chosen (the program's font until one is).
    QString Text() const;
    bool Transparent() const;
    const QFont& TextFont() const { return font_; }

private:
    // The sample Panel1 shows the text as typed.
    void edtTextChange();
    // 字体(&F): the font dialog; the sample takes the font chosen.
    void BitBtn1Click();

    QLineEdit* edtText_;
    QLabel* Panel1_; // the sample of the text in the font
    QCheckBox* cbTransparent_;
    QFont font_;
};

// Runs the dialog; on OK fills text, transparent and font and returns true,
// otherwise text is empty and the result false.
bool ShowInputText(bool& transparent, QFont& font, QString& text);

} // namespace tav
