// The pattern editor's yarn arrangement page ("排纱", its tab hidden): the
// analysis of the file the first exporter makes of the editor's picture,
// and of a jacquard file the designer picks.
#include "core/base/file_io.h"
#include "core/machine/mvk_layout1_writer.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "output/export_data.h"
#include "support/editor_widgets.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::Click;
using test::Key;
using test::OnNextModalOf;
using test::PickFileInNextDialog;

// The main window's road to the first exporter.
class ExporterFrame : public test::FakeFrame {
public:
    bool RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) override {
        return tav::RunFirstExporter(this, picture, file, yarnText);
    }
};

Bitmap Picture(const std::vector<std::vector<int>>& rows) {
    Bitmap b = Bitmap::create(int(rows[0].size()), int(rows.size()), PixelFormat::pf8bit);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) b.row(int(y))[x] = uint8_t(rows[y][x]);
    return b;
}

QStringList Report(int feeders, const char* line) {
    QStringList l = {U("最优排纱列表:"), U("使用模数: %1").arg(feeders), "", "", U("手指<->纱线对应表: "),
                     "+------------+", U("纱钱分配表"), "--------+---------------------------------------------+",
                     U("手指编号|  使用颜色列表                               |"),
                     "--------+---------------------------------------------+", "",
                     "--------+-[A]---[B]---[C]---[D]---[E]---[F]---[G]---[H]"};
    for (int k = 1; k <= feeders; ++k) l << QString::asprintf("[No.%2d] |  ", k) + QString::fromUtf8(line);
    l << "--------+---------------------------------+";
    return l;
}

class YarnPage : public ::testing::Test {
protected:
    void SetUp() override {
        test::Ui().reset();
        // Bottom up: 20 (finger A), 21 (finger B) in yarn-change mode.
        ed = OpenPatternEditor(&frame, -1, 0, std::make_shared<const Bitmap>(Picture({{21, 21}, {20, 20}})), true);
        ASSERT_NE(ed, nullptr);
    }
    void TearDown() override {
        frame.CloseAll();
        test::Ui().reset();
    }
    void SetCounts(const QString& feeders, const QString& fingers) {
        for (auto [edit, text] : {std::pair{Widget<QLineEdit>(ed, "edtMaxFeed"), feeders}, {Widget<QLineEdit>(ed, "edtMaxFinger"), fingers}}) {
            Key(edit, Qt::Key_A, Qt::ControlModifier);
            test::Type(edit, text);
        }
    }
    QStringList ReportLines() const { return Widget<QTextEdit>(ed, "RichEdit1")->toPlainText().split('\n'); }
    // Analyses a jacquard file picked in the open dialog.
    void AnalyseFile(const std::string& path) {
        if (!Widget<QCheckBox>(ed, "cbLoadFromFile")->isChecked()) Click(Widget<QCheckBox>(ed, "cbLoadFromFile"));
        PickFileInNextDialog(path);
        Click(Widget<QPushButton>(ed, "AdvGlowButton1"));
    }
    // A layout-1 file of the editor's picture, written by the core.
    std::string WrittenFile() {
        const Bitmap p = Picture({{21, 21}, {20, 20}});
        TFirstExportJob job;
        job.front = &p;
        job.options.yarnChange = true;
        job.analysis = AnalyzeColors(p, nullptr);
        job.groups = CompleteGroups({}, p.height);
        ReadGroupTable(MakeGroupGrid(p, job.groups, 0, true), true, job.tables[0]);
        ByteBuffer file;
        EXPECT_TRUE(WriteJacquardFile(job, file));
        const std::string path = dir.file("picked.mvk");
        WriteFileAtomic(path, file.span());
        return path;
    }

    // The written file is rendered as the settings say: they are the test's own.
    test::UseTempXdg xdg;
    ExporterFrame frame;
    test::TempDir dir;
    TfrmEditGraph* ed = nullptr;
};

TEST_F(YarnPage, PageIsHiddenWithItsDefaults) {
    EXPECT_FALSE(Widget<QTabWidget>(ed, "tsTab")->isTabVisible(3));
    EXPECT_EQ(Widget<QTabWidget>(ed, "tsTab")->tabText(3), U("排纱"));
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtMaxFeed")->text(), "72");
    EXPECT_EQ(Widget<QLineEdit>(ed, "edtMaxFinger")->text(), "4");
    EXPECT_FALSE(Widget<QCheckBox>(ed, "cbLoadFromFile")->isChecked());
    EXPECT_TRUE(Widget<QTextEdit>(ed, "RichEdit1")->isReadOnly());
    EXPECT_EQ(Widget<QPushButton>(ed, "AdvGlowButton1")->text(), U("分析"));
}

TEST_F(YarnPage, AnalysesTheExportedFileAndAppendsItsYarnChangeCommands) {
    SetCounts("3", "1");
    const std::string path = dir.file("analysed.mvk");
    OnNextModalOf<TfrmExportData>([path](TfrmExportData* d) {
        Click(d->findChild<QCheckBox*>("cbEnableFeed"));
        PickFileInNextDialog(path);
        Click(d->findChild<QPushButton*>("BitBtn1"));
    });
    Click(Widget<QPushButton>(ed, "AdvGlowButton1"));
    // Only the first row of each pair counts: every feeder meets finger 1.
    QStringList expected = Report(3, "1     ");
    expected << U("自动间控制指令                            |")
             << "------------------------------------------+"
             << "B" << "A" << U("总模数: 2") << U("总行数: 2");
    EXPECT_EQ(ReportLines(), expected);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(YarnPage, CancelledExportLeavesTheReportAlone) {
    OnNextModalOf<TfrmExportData>([](TfrmExportData* d) { Click(d->findChild<QPushButton*>("BitBtn2")); });
    Click(Widget<QPushButton>(ed, "AdvGlowButton1"));
    EXPECT_TRUE(Widget<QTextEdit>(ed, "RichEdit1")->toPlainText().isEmpty());
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(YarnPage, AnalysesAPickedFile) {
    SetCounts("2", "2");
    AnalyseFile(WrittenFile());
    EXPECT_EQ(ReportLines(), Report(2, "1     "));
}

// The report's tables line up: each bar of a title row stands under the
// plus of the frame line, each feeder row's bar too, Chinese titles and
// Latin frames alike.
TEST_F(YarnPage, ReportTablesLineUp) {
    SetCounts("2", "2");
    AnalyseFile(WrittenFile());
    const QTextDocument* doc = Widget<QTextEdit>(ed, "RichEdit1")->document();
    // The left edge of the character at column of line.
    const auto x = [&](int line, int column) {
        QTextCursor c(doc->findBlockByNumber(line));
        c.setPosition(c.block().position() + column);
        return Widget<QTextEdit>(ed, "RichEdit1")->cursorRect(c).left();
    };
    const QStringList lines = ReportLines();
    const int frame = int(lines.indexOf("--------+---------------------------------------------+"));
    const int titles = frame + 1;
    ASSERT_TRUE(lines[titles].startsWith(U("手指编号|")));
    EXPECT_EQ(x(titles, 4), x(frame, 8));
    EXPECT_EQ(x(titles, int(lines[titles].size()) - 1), x(frame, int(lines[frame].size()) - 1));
    const int feeder = int(lines.indexOf(QStringLiteral("[No. 1] |  1     ")));
    ASSERT_GT(feeder, 0);
    EXPECT_EQ(x(feeder, 8), x(frame, 8));
}

// 从文件加载 reads no more than a jacquard file can hold: a valid file made
// into a sparse file of 3 GiB is refused at once, before it is read, and
// the report stays as it was.
TEST_F(YarnPage, FileFarLargerThanAJacquardFileIsRefusedBeforeItIsRead) {
    SetCounts("2", "2");
    const std::string path = WrittenFile();
    AnalyseFile(path);
    const QString before = Widget<QTextEdit>(ed, "RichEdit1")->toPlainText();
    std::filesystem::resize_file(path, uint64_t(3) << 30);
    test::Ui().reset();
    AnalyseFile(path);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().flags, 16);   // the error box, with the sizes
    EXPECT_NE(test::Ui().last().text.find(std::to_string(uint64_t(3) << 30)), std::string::npos);
    EXPECT_EQ(Widget<QTextEdit>(ed, "RichEdit1")->toPlainText(), before);
}

TEST_F(YarnPage, BadCountsAreRefusedAndLeaveTheReport) {
    const std::string path = WrittenFile();
    SetCounts("0", "4");
    AnalyseFile(path);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "请输入正确的路数!");
    EXPECT_EQ(test::Ui().last().flags, 32);
    EXPECT_TRUE(Widget<QTextEdit>(ed, "RichEdit1")->toPlainText().isEmpty());
    test::Ui().reset();
    SetCounts("7x", "4");
    AnalyseFile(path);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().flags, 16);   // the error box
    EXPECT_NE(test::Ui().last().text.find("7x"), std::string::npos);
}

} // namespace
} // namespace tav
