/*
 * Builds and runs the records list view. The constructor lays out the grids, the owner and member
 * lists, and a drawn record box of labels, lines and arrows, all placed in twips. It also hands
 * the four grids to a RecordBrowseGrids helper. Form_Load skins the window and asks the helper to
 * list the schemas. After that, every grid click, list click or keyboard move ends in
 * ShowRecordLinks, which refills the grids, the box and both lists for one record. The shared
 * filling_ flag keeps those refills from counting as new clicks.
 */
#include "browse/list/ListWindow.h"

#include "core/GuardedHandler.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/model/RecordLinks.h"
#include "core/LogBook.h"
#include "core/ProgramFolder.h"
#include "core/UiPort.h"
#include "look/chrome/ChromeFonts.h"
#include "look/controls/ControlTag.h"
#include "browse/widgets/TwipsRect.h"
#include "look/skin/Twips.h"
#include "look/skin/WindowSize.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <filesystem>

namespace qm::browse {

namespace {

// An arrow head pointing right or down, for the connectors of the box.
QPixmap arrowPicture(bool down) {
    // A 16-pixel transparent square holding a filled triangle, its tip at (14,8) for right or
    // (8,14) for down; the arrow label scales it to its 240-twip square.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPolygonF right{{3, 2}, {14, 8}, {3, 14}};
    const QPolygonF below{{2, 3}, {14, 3}, {8, 14}};
    painter.drawPolygon(down ? below : right);
    return picture;
}

// Left, top and width in twips of one record-box label; all of them are 255 twips high, set in
// buildControls.
struct BoxLabel {
    const char* name;
    int left, top, width;
};
// The box's four rows: name; id, type, length, mode; key, duplicates; area.
const BoxLabel kBoxLabels[] = {{"lblRecordname", 1200, 4680, 2835}, {"lbltableid", 1140, 5160, 720},
                               {"lbldn", 1980, 5160, 600},          {"lblreclen", 2700, 5160, 600},
                               {"lblrecmode", 3420, 5160, 675},     {"lblreckey", 1140, 5640, 2400},
                               {"lblDN2", 3660, 5640, 435},         {"lblareaname", 1200, 6120, 2835}};

}  // namespace

ListWindow::ListWindow(look::LookContext& look, ListWindowServices services)
    : look::SkinnedWindow(look, "frm_Listview", look::kSize850x510, "RECORDS LISTVIEW"),
      services_(std::move(services)) {
    setWindowTitle("Records Listview");
    buildControls();
    // Records the helper picks are shown through ShowRecordLinks, so grid clicks and list clicks
    // take the same path; the helper's handlers run through guarded, logged under this window's
    // module name.
    grids_ = std::make_unique<RecordBrowseGrids>(
        services_.schemaConnection, RecordBrowseGrids::Grids{*flxGrid0_, *flxGrid3_, *flxGrid4_, *flxgrid5_},
        RecordBrowseGrids::Hooks{[this](const std::string& record) { ShowRecordLinks(record); }, {}, services_.busy,
                                 [this](const char* handler, const std::function<void()>& body) {
                                     guarded(handler, body);
                                 }});
}

ListWindow::~ListWindow() = default;

void ListWindow::buildControls() {
    flxGrid0_ = new GridTable("FlxGrid0", "Select Schema Dictionary to list records below", 8.25, this);
    flxGrid0_->setGeometry(twipsRect(240, 720, 1935, 1095));
    flxGrid3_ = new GridTable("FlxGrid3", "Click Record to View details", 8.25, this);
    flxGrid3_->setGeometry(twipsRect(240, 1920, 1935, 1695));
    look::setTag(*flxGrid0_, "grid");
    look::setTag(*flxGrid3_, "grid");
    flxGrid4_ = new GridTable("FlxGrid4", "Record Details", 6.75, this);
    flxGrid4_->setGeometry(twipsRect(2280, 720, 3015, 2895));
    auto* frame3 = new QFrame(this);
    frame3->setObjectName("Frame3");
    frame3->setGeometry(twipsRect(5400, 720, 7095, 6735));
    flxgrid5_ = new GridTable("flxgrid5", "Record Layout", 6.75, frame3);
    flxgrid5_->setGeometry(twipsRect(120, 240, 6855, 6375));
    connect(flxGrid0_, &QTableWidget::cellClicked, this, [this] { FlxGrid0_Click(); });
    connect(flxGrid3_, &QTableWidget::cellClicked, this, [this] { FlxGrid3_Click(); });

    const auto list = [this](const char* name, const char* tip, QRect place) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        l->setToolTip(tip);
        l->setGeometry(place);
        look::setTag(*l, "listbox");
        return l;
    };
    fromList_ = list("FromList", "Parent Record", twipsRect(240, 3720, 1935, 615));
    toList_ = list("ToList", "Child Record", twipsRect(2880, 6600, 2415, 810));
    // A selection moved by the keyboard is a click. A press of the mouse is
    // taken before the list selects: the list it refills would otherwise
    // select the row under the pointer.
    connect(fromList_, &QListWidget::currentTextChanged, this, [this] { FromList_Click(); });
    connect(toList_, &QListWidget::currentTextChanged, this, [this] { ToList_Click(); });
    // Presses land on the viewports, not on the lists, so the filter watches those, and
    // eventFilter compares against list->viewport().
    fromList_->viewport()->installEventFilter(this);
    toList_->viewport()->installEventFilter(this);

    auto* box = new QFrame(this);
    box->setObjectName("box");
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setGeometry(twipsRect(1080, 4560, 3075, 1935));
    controls_["box"] = box;
    // For a horizontal line (y1 == y2) the width is the pixel length and the height is max(1, 0 +
    // 1) = 1; a vertical line is the mirror, one pixel wide. The +1 only counts along an axis of
    // zero length, where max would give 1 anyway.
    const auto line = [this](const char* name, int x1, int y1, int x2, int y2) {
        auto* l = new QFrame(this);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setGeometry(look::twipsToPixels(x1), look::twipsToPixels(y1),
                       std::max(1, look::twipsToPixels(x2 - x1) + (y1 == y2 ? 0 : 1)),
                       std::max(1, look::twipsToPixels(y2 - y1) + (x1 == x2 ? 0 : 1)));
        // Stored by name so control() and showRecordLinks can find it later.
        controls_[name] = l;
    };
    line("Line2", 1080, 5040, 4155, 5040);
    line("Line3", 1080, 5520, 4155, 5520);
    line("Line4", 1080, 6000, 4155, 6000);
    line("Line5", 1920, 5040, 1920, 5520);
    line("Line6", 2640, 5040, 2640, 5520);
    line("Line7", 3360, 5040, 3360, 5520);
    line("Line8", 3600, 5520, 3600, 6000);
    line("Line9", 2160, 3960, 2880, 3960);
    line("Line10", 2880, 3960, 2880, 4560);
    line("Line11", 2160, 6480, 2160, 6960);
    line("Line1", 2160, 6960, 2880, 6960);
    const auto arrow = [this](const char* name, int left, int top) {
        auto* a = new QLabel(this);
        a->setObjectName(name);
        a->setGeometry(twipsRect(left, top, 240, 240));
        a->setScaledContents(true);
        controls_[name] = a;
    };
    // Their pictures are set only in Form_Load, once the database exists. imgArrow1 points down
    // along Line10 into the box from the owners list, and imgArrow0 points right along Line1
    // toward the members list.
    arrow("imgArrow0", 2400, 6840);
    arrow("imgArrow1", 2760, 4200);

    for (const BoxLabel& b : kBoxLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(b.name);
        label->setGeometry(twipsRect(b.left, b.top, b.width, 255));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(look::buttonCaptionFont());
        look::setTag(*label, "ButtonLabel");
        controls_[b.name] = label;
    }
}

// at throws std::out_of_range for a name that buildControls did not make.
QWidget& ListWindow::control(const QString& name) const { return *controls_.at(name); }

// Every message is logged under the Form_Load handler name, as Form_Load is its only caller.
void ListWindow::trace(const std::string& message) const {
    services_.log.WriteProcessLog("Formlistview", "Form_Load", message);
}

void ListWindow::guarded(const char* handler, const std::function<void()>& body) {
    runGuarded(services_.log, services_.ui, "Formlistview", handler, body);
}

void ListWindow::Form_Load(QMdiArea& area) {
    trace("Entered form Formlistview.....");
    trace("loading skins.....");
    load(area);  // size name, centring, skin, colours
    resizeTwips(12750, 7650);
    moveTwips(500, 500);
    // The lists keep the system's window colour, not the skin's list colour.
    for (QListWidget* list : {fromList_, toList_}) {
        list->setStyleSheet({});
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        list->setPalette(palette);
    }
    std::error_code ec;
    // With no database file the window stays open but empty, with no arrow pictures and no schema
    // list. The error code makes a failed check count as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(services_.folder.database(), ec)) {
        services_.ui.inform("Please locate and extract IDMS Report File.");
        trace("Database does not exist.....");
        return;
    }
    static_cast<QLabel&>(control("imgArrow0")).setPixmap(arrowPicture(false));
    static_cast<QLabel&>(control("imgArrow1")).setPixmap(arrowPicture(true));
    trace("Initialize load....");
    // A failure while listing the schemas is logged and shown, and the grids keep whatever they
    // held before it.
    guarded("Form_Load", [this] { grids_->LoadSchemaList(); });
    trace("Done.....");
}

void ListWindow::LoadRecordsList(const std::string& schema) { grids_->LoadRecordsList(schema); }

void ListWindow::FlxGrid0_Click() { grids_->FlxGrid0_Click(); }

void ListWindow::FlxGrid3_Click() { grids_->FlxGrid3_Click(); }

// Reached on keyboard moves; currentItem may be null, and showListEntry then ignores it.
void ListWindow::listClick(QListWidget& list) { showListEntry(list, list.currentItem()); }

void ListWindow::showListEntry(QListWidget& list, const QListWidgetItem* item) {
    // Selection changes made while ShowRecordLinks refills the lists land here and are dropped.
    if (filling_) return;
    const std::string name = item ? item->text().toStdString() : std::string();
    if (name.empty()) return;
    // name is captured by reference, which holds because guarded runs the body before returning.
    guarded(&list == fromList_ ? "FromList_Click" : "ToList_Click", [this, &name] { ShowRecordLinks(name); });
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only left presses and double-clicks are taken; any other event or button goes to the base
    // filter.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return look::SkinnedWindow::eventFilter(watched, event);
    for (QListWidget* list : {fromList_, toList_}) {
        if (watched != list->viewport()) continue;
        const QListWidgetItem* item = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Returning false on empty space or a disabled list lets the list handle the press in its
        // usual way.
        if (!item || item->text().isEmpty() || !list->isEnabled()) return false;
        showListEntry(*list, item);
        // Eating the press stops the list from selecting the row itself, so the refill in
        // ShowRecordLinks cannot end up selecting whatever row lies under the pointer.
        return true;
    }
    return look::SkinnedWindow::eventFilter(watched, event);
}

void ListWindow::FromList_Click() { listClick(*fromList_); }

void ListWindow::ToList_Click() { listClick(*toList_); }

void ListWindow::ShowRecordLinks(const std::string& name) {
    // Refilling the lists moves their selection, which is no click.
    const bool outer = !filling_;
    filling_ = true;
    try {
        showRecordLinks(name);
    } catch (...) {
        // Cleared before rethrowing; otherwise one failure would leave every later list click
        // ignored.
        if (outer) filling_ = false;
        throw;
    }
    if (outer) filling_ = false;
}

void ListWindow::showRecordLinks(const std::string& name) {
    lists_.Init(fromList_);
    // Cleared first, so a record with no box row leaves all eight labels blank.
    for (const BoxLabel& b : kBoxLabels) static_cast<QLabel&>(control(b.name)).clear();

    grids_->showRecordGrids(name);
    // The record grid marks the record shown, whichever click showed it.
    grids_->markListedRecord(name);

    // Owners and members are looked up in the schema the grids currently list, not in the schema
    // the name came from.
    const RecordLinks links = recordLinks(services_.schemaConnection, grids_->listedSchema(), name);
    const auto showLinks = [this](QListWidget& list, const std::vector<std::string>& names,
                                  std::initializer_list<const char*> connector) {
        lists_.Init(&list);
        // An empty side is disabled and its arrow and two lines are hidden. For example, a record
        // with no owners shows nothing above the box, and presses on its list pass through
        // eventFilter.
        list.setEnabled(!names.empty());
        for (const char* part : connector) control(part).setVisible(!names.empty());
        for (const std::string& n : names) lists_.AddItem(QString::fromStdString(n));
    };
    showLinks(*fromList_, links.owners, {"imgArrow1", "Line9", "Line10"});
    if (links.box) {
        const RecordBox& b = *links.box;
        const std::pair<const char*, const std::string*> texts[] = {
            {"lblRecordname", &b.recordName}, {"lbltableid", &b.tableId}, {"lbldn", &b.recType},
            {"lblreclen", &b.recLen},         {"lblrecmode", &b.recMode}, {"lblreckey", &b.recKey},
            {"lblDN2", &b.dn},                {"lblareaname", &b.areaName}};
        for (const auto& [label, text] : texts)
            static_cast<QLabel&>(control(label)).setText(QString::fromStdString(*text));
    }
    showLinks(*toList_, links.members, {"imgArrow0", "Line1", "Line11"});
}

// unloaded_ makes the tool tip unload only once, even if close events repeat.
void ListWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        services_.popups.unloadToolTip();
    }
    look::SkinnedWindow::closeEvent(event);
}

}  // namespace qm::browse
