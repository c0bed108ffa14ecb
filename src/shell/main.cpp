/*
 * Builds the main window's layout: the library tree and the MDI area side by side in a splitter, a
 * fixed-height status bar of seven fixed-width panels, and the tree's pop-up menu and keys. The
 * constructor makes the command groups first and the menus, tool bar, status bar and tree after
 * them. The tables built there capture each group's pointer when they are made, so a group made
 * later would be captured as nullptr. Most of the frame's services pass straight on to
 * LibraryTree, LibraryCommands or a free helper of the same name.
 */
#include "shell/main.h"

#include "core/paint/raster.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/image_nav.h"
#include "editor/pixel_view.h"
#include "editor/status_text.h"
#include "output/export_data.h"
#include "output/export_doc.h"
#include "shell/child_commands.h"
#include "shell/filter_color.h"
#include "shell/help_commands.h"
#include "shell/import_commands.h"
#include "shell/import_state.h"
#include "shell/library_commands.h"
#include "shell/library_tree_model.h"
#include "shell/mdi_children.h"
#include "shell/new_pattern_store.h"
#include "shell/output_commands.h"
#include "shell/picture_file.h"
#include "shell/recent_libraries.h"
#include "shell/thumb.h"
#include "shell/window_commands.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>

namespace tav {

namespace {
// The panels of the status bar, left to right: the width, widened where
// the longest text written into the panel needs more, and the alignment.
struct PanelDef {
    // The panel's smallest width in pixels; BuildStatusBar raises it to the width the panel's
    // longest text needs.
    int width;
    Qt::Alignment align;
};
// Indexed by panel number, with one entry for each of the kStatusPanels panels.
constexpr PanelDef kPanels[TfrmMain::kStatusPanels] = {
    {150, Qt::AlignCenter},
    {30, Qt::AlignLeft | Qt::AlignVCenter},
    {120, Qt::AlignCenter},
    {100, Qt::AlignCenter},
    {100, Qt::AlignCenter},
    {100, Qt::AlignLeft | Qt::AlignVCenter},
    {100, Qt::AlignLeft | Qt::AlignVCenter},
};

// The longest text of each panel: its writers' format at the largest
// values, the pattern limits for positions and sizes.
QString LongestStatusText(int panel) {
    constexpr int kSide = kMaxPatternSide;
    switch (panel) {
    // Both coordinates and the pair at the largest side give the widest text panel 0 can show.
    case 0: return PointText(kSide, kSide, std::pair(kSide, kSide));
    case 2: return PointColorText(MakeColor(255, 255, 255));
    case 3: return ZoomText(PixelView::kMaxZoom);
    case 4: return PictureSizeText(kSide, kSide);
    // A picture that is no pattern may have every colour.
    case 5: return ColorCountText(int64_t(1) << 24);
    case 6: return SelectionSizeText(kSide, kSide);
    // Panel 1 has no text of its own, because the colour swatch covers it, so it keeps its table
    // width.
    default: return {};
    }
}
// Also sizes the swatch: 24 - 4 = 20 pixels high, placed 2 pixels down, so it is centred in the
// bar.
constexpr int kStatusBarHeight = 24;
// The splitter starts with 188 pixels for the tree and 948 - 188 = 760 for the MDI area.
constexpr int kTreeWidth = 188;
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    resize(948, 758);

    treeView1_ = new QTreeView;
    treeView1_->setObjectName("TreeView1");
    treeView1_->header()->hide();
    treeView1_->setIndentation(19);

    mdiArea_ = new QMdiArea;
    mdiArea_->setObjectName("MdiArea");
    // The frame's client area shows the grey-text colour (808080).
    mdiArea_->setBackground(QColor(0x80, 0x80, 0x80));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->addWidget(treeView1_);
    splitter_->addWidget(mdiArea_);
    // With a stretch of 0 the tree keeps its width when the window is resized, and the MDI area
    // takes the change.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kTreeWidth, 948 - kTreeWidth});
    setCentralWidget(splitter_);

    // Made before the command groups, which take the tree by reference.
    tree_ = new LibraryTree(treeView1_, *this, this);
    importState_ = new ImportState(this);
    // The commands' states follow the imports; files handed over meanwhile
    // open once the command that imported has returned, not inside it.
    connect(importState_, &ImportState::changed, this, [this] {
        ApplicationEvents1Idle();
        if (!IsImporting() && !waitingFiles_.isEmpty())
            QMetaObject::invokeMethod(this, [this] { OpenWaitingFiles(); }, Qt::QueuedConnection);
    });
    // Order matters: recent_ needs *library_, store_ needs the tree, the library and the import
    // state, and patterns_ and imports_ need *store_.
    library_ = new LibraryCommands(this, *mdiArea_, *tree_, *importState_);
    recent_ = new RecentLibraries(*library_, this);
    windows_ = new WindowCommands(mdiArea_, this);
    output_ = new OutputCommands(*tree_, *this, this);
    store_ = std::make_unique<NewPatternStore>(*tree_, *library_, *this, *importState_);
    patterns_ = new PatternCommands(*tree_, *store_, this);
    imports_ = new ImportCommands(*this, *this, *tree_, *store_, *importState_,
                                  [this](const QString& path) { OpenJacquardFile(path); }, this);
    children_ = new ChildCommands(*this, *this, this);
    help_ = new HelpCommands(this);
    // Must run after every group exists, since the entries' handlers hold the group pointers as
    // they are at this point.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildTree();
    // The navigator, made at start-up: the active editor's view is its target.
    frmImageNav_ = new TfrmImageNav(this);
    BuildCommandStates();

    // The pattern brush starts as an empty 8-bit picture.
    clipBitmap_.format = PixelFormat::pf8bit;
    // The user's data folder; a failure is of no consequence here.
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing, and ec is not read.
    std::filesystem::create_directories(DataDir() + "/data", ec);
    // Without this the window's dragEnterEvent and dropEvent receive no file drops.
    setAcceptDrops(true);
}

TfrmMain::~TfrmMain() = default;

bool TfrmMain::IsImporting() const { return importState_->IsImporting(); }

// QHash::value returns nullptr for a name that was never entered.
QAction* TfrmMain::Action(const char* name) const { return actions_.value(QString::fromLatin1(name)); }

void TfrmMain::NameAction(QAction* act, const char* name) {
    act->setObjectName(QString::fromLatin1(name));
    // A second action with the same name replaces the first in the index, so Action returns the
    // latest one.
    actions_.insert(act->objectName(), act);
}

// ---- Status bar ------------------------------------------------------------

void TfrmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("AdvOfficeStatusBar1");
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel;
        label->setObjectName(QString("StatusPanel%1").arg(i));
        label->setAlignment(kPanels[i].align);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // The longest text is set only so that sizeHint can measure it. For example, if panel 3's
        // widest zoom text needs 130 pixels, the panel becomes 130 wide instead of 100.
        label->setText(LongestStatusText(i));
        label->setFixedWidth(std::max(kPanels[i].width, label->sizeHint().width()));
        // The measured width stays fixed after the text is cleared, so later writes never resize
        // the bar.
        label->clear();
        bar->addWidget(label);
        panels_[i] = label;
    }
    panels_[0]->setText("0,0");

    // The colour swatch sits over panel 1 and stays hidden.
    shapePointColor_ = new QFrame(panels_[1]);
    shapePointColor_->setObjectName("ShapePointColor");
    // Uses the table width of panel 1, not the label's final width, so the swatch is 30 pixels
    // wide.
    shapePointColor_->setGeometry(0, 2, kPanels[1].width, kStatusBarHeight - 4);
    shapePointColor_->setAutoFillBackground(true);
    shapePointColor_->hide();
}

void TfrmMain::SetStatusText(int panel, const QString& text) {
    if (panel < 0 || panel >= kStatusPanels) return;
    panels_[panel]->setText(text);
}

void TfrmMain::ShowPointColor(TColor colour) {
    QPalette pal = shapePointColor_->palette();
    // The Window role is the colour drawn by autoFillBackground, which was set in BuildStatusBar.
    pal.setColor(QPalette::Window, QColor(ToQRgb(colour)));
    shapePointColor_->setPalette(pal);
    SetStatusText(2, PointColorText(colour));
}

// ---- The frame's services to its child windows ----------------------------------

void TfrmMain::OpenExportDoc(int pictureId) { tav::OpenExportDoc(*this, pictureId); }

TfrmEditGraph* TfrmMain::FindEditor(int pictureId, int face) const {
    return tav::FindEditor(*mdiArea_, pictureId, face);
}

QString TfrmMain::PictureFileFilter() { return tav::PictureFileFilter(); }

QImage TfrmMain::LoadPictureFile(const QString& path) { return tav::LoadPictureFile(path); }

bool TfrmMain::ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result) {
    // The guard lives until the dialog returns, so the colour mapping runs with the import state
    // held.
    const ImportState::Guard guard(*importState_);
    return tav::ShowFilterColor(picture, wholePalette, result, this);
}

bool TfrmMain::RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) {
    return tav::RunFirstExporter(this, picture, file, yarnText);
}

// ---- Library lifecycle (LibraryCommands does the work) ----------------------

const QString& TfrmMain::ProjectFile() const { return library_->ProjectFile(); }

// Asks face 0, then face 1, of each pattern in turn and stops at the first refusal. Editors closed
// before that point stay closed.
bool TfrmMain::CloseEditorsOf(const std::vector<int>& pictureIds) {
    for (int id : pictureIds) {
        for (int face : {0, 1}) {
            TfrmEditGraph* editor = FindEditor(id, face);
            // The window asked to close is the editor's parent widget; a null editor means the
            // face is not open.
            QWidget* window = editor ? editor->parentWidget() : nullptr;
            if (window && !window->close()) return false;
        }
    }
    return true;
}

// ---- Library tree ------------------------------------------------------------

void TfrmMain::BuildTree() {
    auto* popup = new QMenu(this);
    popup->setObjectName("PopupMenu1");
    // Each entry's name goes into the action index, and its handler is connected through
    // ConnectCommand.
    struct Item { const char* name; const char* caption; std::function<void()> handler; };
    const Item items[] = {
        {"N21", "刷新列表", [this] { tree_->N21Click(); }},
        {"L1", "增加分类(&L)", [this] { tree_->L1Click(); }},
        {"pmRemove", "删除(&D)", [this] { pmRemoveClick(); }},
        {"pmRename", "重命名(&R)", [this] { tree_->pmRenameClick(); }},
        {"pmEdit", "编辑(&E)", [this] { pmEditClick(); }},
        {"N12", "导出设置(&S)", Command(output_, &OutputCommands::N12Click)},
        {"pmExport", "分解图形(&E)", Command(output_, &OutputCommands::pmExportClick)},
        {"N7", "另存副本(&C)", Command(patterns_, &PatternCommands::muSaveAsCopyClick)},
        {"A3", "另存为图片(&A)..", Command(patterns_, &PatternCommands::A3Click)},
        {"I1", "导入图片(&I)", Command(imports_, &ImportCommands::I1Click)},
    };
    for (const Item& it : items) {
        QAction* a = popup->addAction(U(it.caption));
        NameAction(a, it.name);
        ConnectCommand(a, &QAction::triggered, this, it.handler);
    }
    // The command runs once the tree has finished with the double-click:
    // the tree first opens or closes the node itself, then the face that
    // opens leaves its pattern node expanded.
    ConnectCommand(treeView1_, &QTreeView::doubleClicked, this, &TfrmMain::TreeView1DblClick, GuardedRunner(),
                   Qt::QueuedConnection);
    treeView1_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates, so it is mapped from the
    // viewport to the screen.
    connect(treeView1_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& pos) {
        popup->popup(treeView1_->viewport()->mapToGlobal(pos));
    });
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), treeView1_);
    // WidgetShortcut limits Delete and Insert to the tree while it has focus, so the same keys in
    // other widgets do not reach these commands.
    del->setContext(Qt::WidgetShortcut);
    ConnectCommand(del, &QShortcut::activated, this, &TfrmMain::pmRemoveClick);
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), treeView1_);
    insert->setContext(Qt::WidgetShortcut);
    ConnectCommand(insert, &QShortcut::activated, imports_, &ImportCommands::muImportPicClick);
    // Moving the current node, by keyboard or by mouse, makes the open thumbnail lists follow it.
    ConnectCommand(treeView1_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmMain::TreeView1Change);
}

LibraryTreeModel* TfrmMain::TreeModel() const { return tree_->Model(); }
void TfrmMain::RefreshTree() { tree_->RefreshTree(); }
QModelIndex TfrmMain::SelectPictureNode(int pictureId) { return tree_->SelectPictureNode(pictureId); }
void TfrmMain::ExpandPatternNode(int pictureId, bool select) { tree_->ExpandPatternNode(pictureId, select); }
void TfrmMain::CollapsePatternNode(int pictureId) { tree_->CollapsePatternNode(pictureId); }
void TfrmMain::pmRemoveClick() { tree_->pmRemoveClick(); }
bool TfrmMain::DeletePattern(int pictureId) { return tree_->DeletePattern(pictureId); }

void TfrmMain::TreeView1Change(const QModelIndex& current) {
    const TLibNodeData* rec = TreeModel()->Record(current);
    // Every node of a pattern (the pattern, its faces, its settings)
    // stands for it; a class or the root for none.
    const bool pattern = rec && (rec->Kind == kNodePattern || rec->Kind == kNodeFront || rec->Kind == kNodeBack ||
                                 rec->Kind == kNodeParams);
    // -1 means no pattern is current, for example when a class node is current.
    const int id = pattern ? rec->Id : -1;
    // Only sub-windows whose widget is a TfrmThumb are told; qobject_cast gives nullptr for every
    // other child window.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (auto* list = qobject_cast<TfrmThumb*>(sub->widget())) list->FollowTree(id);
}

} // namespace tav
