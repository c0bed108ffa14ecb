// The pattern editor's yarn arrangement page "排纱": the feeder and finger
// counts, the "分析" and "打印" buttons and the report. The page's tab is
// hidden.
#include "editor/edit_graph.h"

#include "core/base/byte_buffer.h"
#include "core/base/ui.h"
#include "core/machine/first_export_colors.h"
#include "core/machine/yarn_analysis.h"
#include "core/paint/face_bitmap.h"
#include "editor/int_edit.h"
#include "editor/window_font.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tav {

namespace {

// This converts the UTF-8 source literals to QString.
QString U(const char* s) { return QString::fromUtf8(s); }

// The jacquard file the designer picks, or an empty path.
QString AskJacquardFile(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName("OpenDialog1");
    dialog.setNameFilters({U("编辑文件(*.mvk)"), U("所有文件(*.*)")});
    dialog.setDefaultSuffix("mvk");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one with no selection, gives an empty path, which the caller treats
    // as doing nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

void TfrmEditGraph::BuildCalcPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No wrapping and always-on scrolling keep the report's columns lined up.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setFont(UiFont(12));
    layout->addWidget(RichEdit1, 1);

    auto* panel = new QWidget;
    panel->setFixedHeight(38);
    auto* row = new QHBoxLayout(panel);
    const auto edit = [&](const char* label, const char* name, const char* text) {
        row->addWidget(new QLabel(U(label)));
        auto* e = new QLineEdit(U(text));
        e->setObjectName(name);
        e->setFixedWidth(50);
        row->addWidget(e);
        return e;
    };
    // These are the defaults for the feeder and finger counts, read when analysis runs.
    edtMaxFeed = edit("总路数:", "edtMaxFeed", "72");
    edtMaxFinger = edit("手指数:", "edtMaxFinger", "4");
    cbLoadFromFile = new QCheckBox(U("从文件加载"));
    cbLoadFromFile->setObjectName("cbLoadFromFile");
    row->addWidget(cbLoadFromFile);
    AdvGlowButton1 = new QPushButton(U("分析"));
    AdvGlowButton1->setObjectName("AdvGlowButton1");
    row->addWidget(AdvGlowButton1);
    AdvGlowButton4 = new QPushButton(U("打印"));
    AdvGlowButton4->setObjectName("AdvGlowButton4");
    row->addWidget(AdvGlowButton4);
    row->addStretch(1);
    layout->addWidget(panel);
}

void TfrmEditGraph::BitBtn1Click() {
    // With the checkbox set, an existing jacquard file is analysed instead of the current picture.
    if (cbLoadFromFile->isChecked()) {
        const QString path = AskJacquardFile(this);
        if (!path.isEmpty()) AnalyseYarnArrangement(ReadFileBytes(path.toStdString()));
        return;
    }
    // The picture is exported through the frame's first-exporter dialog. Declining that dialog
    // stops here, with the report left unchanged.
    const Bitmap picture = ColorNumberPicture(*FaceBitmap(doc_));
    ByteBuffer file;
    std::vector<std::string> yarnText;
    if (!frame_->RunFirstExporter(picture, file, yarnText)) return;
    AnalyseYarnArrangement(file.span());
    // These lines are appended after the analysis, because the analysis replaces the whole text
    // with setPlainText.
    RichEdit1->append(U("自动间控制指令                            |"));
    RichEdit1->append(U("------------------------------------------+"));
    for (const std::string& line : yarnText) RichEdit1->append(QString::fromStdString(line));
}

void TfrmEditGraph::AnalyseYarnArrangement(std::span<const uint8_t> file) {
    const int feeders = IntOfEdit(edtMaxFeed);
    const int fingers = IntOfEdit(edtMaxFinger);
    // The tav:: qualifier calls the free analysis function, not this member of the same name. An
    // empty result leaves the report text as it was.
    const std::optional<std::vector<std::string>> report = tav::AnalyseYarnArrangement(file, feeders, fingers);
    if (!report) return;
    QStringList lines;
    for (const std::string& line : *report) lines << QString::fromStdString(line);
    RichEdit1->setPlainText(lines.join('\n'));
}

} // namespace tav
