/*
 * Builds the analysis page: a read-only report above a row with the feeder and finger counts and
 * two buttons run through run_. "分析" gets a jacquard file, either from disk or from the first
 * exporter over the colour-number picture of the face. It hands that file with the two counts to
 * the core analysis and writes the report. "打印" prints whatever the report holds.
 */
#include "editor/yarn_page.h"

#include "core/base/byte_buffer.h"
#include "core/base/ui.h"
#include "core/machine/first_export_colors.h"
#include "core/machine/mvk_format.h"
#include "core/machine/yarn_analysis.h"
#include "core/paint/face_bitmap.h"
#include "editor/command_button.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/file_dialog.h"
#include "editor/int_edit.h"
#include "editor/on_demand.h"
#include "editor/window_font.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tav {

YarnPage::YarnPage(PatternDocument& shown, FirstExporterService& exporter, CommandRunner run, QWidget* parent)
    : QWidget(parent), shown_(shown), exporter_(exporter), run_(std::move(run)) {
    setObjectName("CalcPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    RichEdit1_ = new QTextEdit;
    RichEdit1_->setObjectName("RichEdit1");
    RichEdit1_->setReadOnly(true);
    RichEdit1_->setFrameShape(QFrame::NoFrame);
    RichEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No wrapping, so each row of the report's character-aligned tables stays on one line.
    RichEdit1_->setLineWrapMode(QTextEdit::NoWrap);
    // The report's tables are laid out in characters.
    RichEdit1_->setFont(ColumnFont(12));
    layout->addWidget(RichEdit1_, 1);

    auto* panel = new QWidget;
    panel->setFixedHeight(38);
    auto* row = new QHBoxLayout(panel);
    // Each call adds a label and a 50-pixel line edit to the row and returns the edit.
    const auto edit = [&](const char* label, const char* name, const char* text) {
        row->addWidget(new QLabel(U(label)));
        auto* e = new QLineEdit(U(text));
        e->setObjectName(name);
        e->setFixedWidth(50);
        row->addWidget(e);
        return e;
    };
    // The starting counts, 72 feeders and 4 fingers, are only text; IntOfEdit reads them at each
    // analysis.
    edtMaxFeed_ = edit("总路数:", "edtMaxFeed", "72");
    edtMaxFinger_ = edit("手指数:", "edtMaxFinger", "4");
    cbLoadFromFile_ = new QCheckBox(U("从文件加载"));
    cbLoadFromFile_->setObjectName("cbLoadFromFile");
    row->addWidget(cbLoadFromFile_);
    AddCommandButton(row, "AdvGlowButton1", "分析", this, &YarnPage::BitBtn1Click, run_);
    AddCommandButton(row, "AdvGlowButton4", "打印", this, &YarnPage::AdvGlowButton4Click, run_);
    row->addStretch(1);
    layout->addWidget(panel);
}

void YarnPage::BitBtn1Click() {
    if (cbLoadFromFile_->isChecked()) {
        const QString path =
            AskFileName(this, {.name = "OpenDialog1", .filter = U("编辑文件(*.mvk);;所有文件(*.*)"), .suffix = "mvk"});
        // An empty path leaves the report untouched.
        if (!path.isEmpty()) AnalyseYarnArrangement(ReadMvkFileBytes(path.toStdString()));
        return;
    }
    const Bitmap picture = ColorNumberPicture(*FaceBitmap(shown_));
    ByteBuffer file;
    std::vector<std::string> yarnText;
    // When the exporter returns false, the report keeps its old text.
    if (!exporter_.RunFirstExporter(picture, file, yarnText)) return;
    AnalyseYarnArrangement(file.span());
    // The exporter's yarn-change lines are appended under a header row, below the text the report
    // holds after the analysis.
    RichEdit1_->append(U("自动间控制指令                            |"));
    RichEdit1_->append(U("------------------------------------------+"));
    for (const std::string& line : yarnText) RichEdit1_->append(QString::fromStdString(line));
}

void YarnPage::AnalyseYarnArrangement(std::span<const uint8_t> file) {
    const int feeders = IntOfEdit(edtMaxFeed_);
    const int fingers = IntOfEdit(edtMaxFinger_);
    // Qualified with tav:: because the unqualified name would find this member, which hides the
    // core function of the same name.
    const std::optional<std::vector<std::string>> report = tav::AnalyseYarnArrangement(file, feeders, fingers);
    if (!report) return;
    QStringList lines;
    for (const std::string& line : *report) lines << QString::fromStdString(line);
    // setPlainText replaces the whole report, so an earlier analysis never stays above a new one.
    RichEdit1_->setPlainText(lines.join('\n'));
}

void YarnPage::AdvGlowButton4Click() {
    // false keeps the preview dialog unmaximised; the callback prints the report's document onto
    // the printer the dialog hands over.
    ShowPrintPreview(this, U("排纱"), false, [this](QPagedPaintDevice& printer) { RichEdit1_->print(&printer); });
}

} // namespace tav
