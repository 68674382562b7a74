#pragma once
// frm_Listview, "Records Listview": the schemas and the records of the
// chosen schema in two grids, the shown record's details and layout, and the
// record as a box with its owners above it ("Parent Record") and its members
// below it ("Child Record"). Clicking an owner or a member shows it in turn.

#include "browse/widgets/GridTable.h"
#include "browse/widgets/ListBoxHScroll.h"
#include "browse/widgets/RecordBrowseGrids.h"
#include "core/ShellWindows.h"
#include "look/chrome/SkinnedWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;

namespace qm {
class LogBook;
class ProgramFolder;
class UiPort;
namespace db { class Connection; }
}  // namespace qm

namespace qm::browse {

class PopupWindows;

struct ListWindowServices {
    const ProgramFolder& folder;
    const db::Connection& schemaConnection;
    const LogBook& log;
    UiPort& ui;
    std::function<std::unique_ptr<BusyScope>()> busy;
    PopupWindows& popups;
};

class ListWindow : public look::SkinnedWindow {
    Q_OBJECT
public:
    ListWindow(look::LookContext& look, ListWindowServices services);
    ~ListWindow() override;

    // Opens the window in the area, sets it up and lists the schemas.
    void Form_Load(QMdiArea& area);

    void LoadRecordsList(const std::string& schema);
    // Shows one record of the listed schema: box, grids and both lists.
    void ShowRecordLinks(const std::string& name);

    void FlxGrid0_Click();
    void FlxGrid3_Click();
    void FromList_Click();
    void ToList_Click();

    GridTable& FlxGrid0() const { return *flxGrid0_; }
    GridTable& FlxGrid3() const { return *flxGrid3_; }
    GridTable& FlxGrid4() const { return *flxGrid4_; }
    GridTable& flxgrid5() const { return *flxgrid5_; }
    QListWidget& FromList() const { return *fromList_; }
    QListWidget& ToList() const { return *toList_; }
    // A record-box label (lblRecordname, lbltableid, ...), a line or an arrow
    // (imgArrow0, imgArrow1) by name.
    QWidget& control(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showRecordLinks(const std::string& name);
    // Runs a handler; a failure it meets is logged and shown, and the window
    // keeps what was filled before it.
    void guarded(const char* handler, const std::function<void()>& body);
    void listClick(QListWidget& list);
    void showListEntry(QListWidget& list, const QListWidgetItem* item);
    void trace(const std::string& message) const;

    ListWindowServices services_;
    GridTable* flxGrid0_ = nullptr;
    GridTable* flxGrid3_ = nullptr;
    GridTable* flxGrid4_ = nullptr;
    GridTable* flxgrid5_ = nullptr;
    QListWidget* fromList_ = nullptr;
    QListWidget* toList_ = nullptr;
    std::map<QString, QWidget*> controls_;
    CLBHScroll lists_;
    std::unique_ptr<RecordBrowseGrids> grids_;
    bool filling_ = false;
    bool unloaded_ = false;
};

}  // namespace qm::browse
