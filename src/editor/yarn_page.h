#pragma once
// YarnPage: the pattern editor's page "排纱" (its tab is hidden and nothing
// shows it): the feeder and finger counts, "分析" and "打印" and the report
// of the yarn arrangement analysis, over a jacquard file the designer picks
// or the one the first exporter makes of the picture being edited.

#include "core/paint/pattern_document.h"
#include "editor/child_window.h"

#include <QWidget>
#include <span>

class QCheckBox;
class QLineEdit;
class QTextEdit;

namespace tav {

class FirstExporterService;

class YarnPage : public QWidget {
    Q_OBJECT
public:
    YarnPage(PatternDocument& shown, FirstExporterService& exporter, CommandRunner run, QWidget* parent = nullptr);

private:
    // "分析": analyses a jacquard file chosen by the designer, or the file
    // the first exporter makes of the current picture followed by its
    // yarn-change commands.
    void BitBtn1Click();
    // "打印": the report, titled "排纱".
    void AdvGlowButton4Click();
    // Writes the analysis of a jacquard file into RichEdit1 (a file that
    // fails its checks leaves the report as it was).
    void AnalyseYarnArrangement(std::span<const uint8_t> file);

    PatternDocument& shown_;
    FirstExporterService& exporter_;
    CommandRunner run_;
    QLineEdit* edtMaxFeed_ = nullptr;
    QLineEdit* edtMaxFinger_ = nullptr;
    QCheckBox* cbLoadFromFile_ = nullptr;
    QTextEdit* RichEdit1_ = nullptr;
};

} // namespace tav
