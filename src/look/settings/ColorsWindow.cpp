/*
 * Builds and runs the colour settings window: a palette and a solid-colour square to pick from, a
 * preview panel with one radio mark per colour target, and a panel of other settings. A pick
 * applies the colour to the preview controls that changesOf names for the current target and marks
 * a change in logic_, which decides storing, closing and whether anything changed. Form_Load fills
 * lists and stored values with loading_ set, so the handlers ignore that filling. A half-second
 * timer enables Apply and OK while changes are unsaved.
 */
#include "look/settings/ColorsWindow.h"

#include "core/FolderEntry.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "core/UiPort.h"
#include "look/chrome/ChromeFonts.h"
#include "look/chrome/ClickTracker.h"
#include "look/settings/ColourDialog.h"
#include "look/controls/CaptionFit.h"
#include "look/controls/ControlTag.h"
#include "look/controls/ImageControl.h"
#include "look/controls/PictureBox.h"
#include "look/chrome/PictureCache.h"
#include "look/skin/SkinSchemeList.h"
#include "look/skin/SkinsAndColors.h"
#include "look/skin/Twips.h"
#include "look/settings/VisioBackgrounds.h"
#include "look/chrome/WindowBackground.h"
#include "look/skin/WindowSize.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

#include <utility>

namespace qm::look {

namespace {

// The start-up form choices in list order; Form_Load selects the stored one by its text.
constexpr const char* kStartUpForms[] = {"Treeview", "Listview", "ConvertSQL", "Scheduler"};

// Each part is given in twips and converted to pixels on its own.
QRect pixels(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Every label gets the same 8.25-point font; its tag is Label unless another is given.
QLabel* addLabel(QWidget& parent, const QString& name, const QString& text, QRect geometry,
                 const QString& tag = "Label") {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    setTag(*label, tag);
    label->setFont(verdanaFont(8.25, false));
    label->setGeometry(geometry);
    return label;
}

ImageControl* addImage(QWidget& parent, const QString& name, const QString& toolTip, QPoint place,
                       const QPixmap& picture) {
    // With OwnSize the control takes the picture's size, so only its place is set.
    auto* image = new ImageControl(ImageControl::Fit::OwnSize, &parent);
    image->setObjectName(name);
    image->setToolTip(toolTip);
    image->move(place);
    image->setPicture(picture);
    return image;
}

// A plain click (left press and release) on the control runs the action.
template <typename Action>
void onClick(QWidget& control, QObject& context, Action action) {
    // With the window as context, the action stops running once the window is destroyed.
    QObject::connect(new ClickTracker(control), &ClickTracker::clicked, &context, action);
}

// The alpha channel is dropped.
Rgb rgbOf(const QColor& colour) { return {colour.red(), colour.green(), colour.blue()}; }

}  // namespace

ColorsWindow::ColorsWindow(LookContext& look, ColorsWindowServices services)
    : SkinnedWindow(look, kSettingsWindowName, kSize850x510, "SETTINGS"),
      services_(std::move(services)),
      logic_(look.skins, services_.settings, services_.localIni, services_.log, services_.ui) {
    setWindowTitle("Color Settings");
    dragFrom(lblCaption());
    buildColourSection();
    buildOtherSettings();

    // Every 500 ms updateButtons matches Apply and OK to whether the settings have changed. The
    // timer starts here, before Form_Load runs.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, this, &ColorsWindow::updateButtons);
    Timer1_->start();
}

void ColorsWindow::buildColourSection() {
    const PictureCache& cache = look().pictures;

    picColorPalette_ = new PictureBox(this);
    picColorPalette_->setObjectName("picColorPalette");
    // The square is a child of the palette box, so its geometry is relative to the palette and,
    // when shown, it lies over it.
    picColorPalette_->setGeometry(pixels(420, 810, 3015, 3015));
    picColorsSquare_ = new PictureBox(picColorPalette_);
    picColorsSquare_->setObjectName("picColorsSquare");
    picColorsSquare_->setGeometry(pixels(420, 660, 2115, 1605));
    picColorsSquare_->hide();

    // A press on the palette picks with any button, while a drag picks only with the left button
    // alone.
    connect(picColorPalette_, &PictureBox::pressed, this,
            [this](QPoint point, Qt::MouseButton, Qt::MouseButtons) { pickAt(*picColorPalette_, point); });
    connect(picColorPalette_, &PictureBox::moved, this, [this](QPoint point, Qt::MouseButtons buttons) {
        if (buttons != Qt::LeftButton) return;
        pickAt(*picColorPalette_, point);
        // The preview repaints while the drag goes on.
        QCoreApplication::processEvents();
    });
    connect(picColorsSquare_, &PictureBox::pressed, this,
            [this](QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
                // The square picks only on a left press with no other button held.
                if (button == Qt::LeftButton && buttons == Qt::LeftButton) pickAt(*picColorsSquare_, point);
            });
    // Releasing on either picker saves at once when Auto Apply is on.
    connect(picColorPalette_, &PictureBox::released, this, [this] { pickReleased(); });
    connect(picColorsSquare_, &PictureBox::released, this, [this] { pickReleased(); });

    // The two checks between the palette and the preview.
    const QPixmap& off = cache.picture(CacheElement::CheckOff);
    imgShowHideSolidColors_ =
        addImage(*this, "imgShowHideSolidColors", "Click here to show and hide the solid colors", {28, 262}, off);
    lblHideSolidColors_ = addLabel(*this, "lblHideSolidColors", "Show Solid Colors", {46, 261, 110, 18});
    lblHideSolidColors_->setToolTip("Click here to hide and show the solid colors palette");
    const QString autoTip = "Click here for all color changes to take effect immediately";
    imgAutoApply_ = addImage(*this, "imgAutoApply", autoTip, {160, 262}, off);
    auto* lblAutoApply = addLabel(*this, "lblAutoApply", "Auto Apply", {178, 261, 76, 18});
    lblAutoApply->setToolTip(autoTip);
    // The check picture and its label toggle the same setting.
    for (QWidget* control : {imgShowHideSolidColors_, static_cast<QWidget*>(lblHideSolidColors_)})
        onClick(*control, *this, [this] { toggleSolidColours(); });
    for (QWidget* control : {imgAutoApply_, static_cast<QWidget*>(lblAutoApply)})
        onClick(*control, *this, [this] { toggleAutoApply(); });

    // The preview: one row per target, its mark on the left, in screen order.
    picControls_ = new PictureBox(this);
    picControls_->setObjectName("picControls");
    picControls_->setGeometry(pixels(360, 4290, 3045, 3015));
    dragFrom(*picControls_);
    // kRowOrder maps screen rows to marks, putting mark 6 (the title) second. kRowOf below is its
    // inverse and gives each mark's row: mark 1 is row 2, mark 6 is row 1.
    constexpr int kRowOrder[] = {0, 6, 1, 2, 3, 4, 5};
    for (int row = 0; row < kColourTargetMarks; ++row) {
        const int mark = kRowOrder[row];
        auto* image = addImage(*picControls_, QString("imgSelected_%1").arg(mark),
                               "Click on these radio buttons to select what's to the right of them",
                               {6, 10 + row * 27}, cache.picture(CacheElement::RadioOff));
        onClick(*image, *this, [this, mark] { chooseTarget(mark); });
        // imgSelected_ is indexed by mark, not by row, and chooseTarget relies on that.
        imgSelected_[static_cast<std::size_t>(mark)] = image;
    }
    auto rowRect = [](int mark) {
        constexpr int kRowOf[] = {0, 2, 3, 4, 5, 6, 1};
        return QRect(28, 6 + kRowOf[mark] * 27, 168, 22);
    };
    auto* label = addLabel(*picControls_, "lblLabelColor", "Label Color", rowRect(0));
    onClick(*label, *this, [this] { chooseTarget(markOf(ColourTarget::Label)); });
    auto* title = addLabel(*picControls_, "lblTitleColor", "Title Color", rowRect(6), "TitleColor");
    title->setFont(verdanaFont(8.25, true));
    // Titles are light on a dark band: the sample shows on the band's colour (set as the window loads).
    title->setIndent(4);
    // Auto fill paints the Window colour set in showTitleSampleOnTheBand behind the text.
    title->setAutoFillBackground(true);
    onClick(*title, *this, [this] { chooseTarget(markOf(ColourTarget::TitleColor)); });

    auto* image1 = new ImageControl(ImageControl::Fit::Stretch, picControls_);
    image1->setObjectName("Image1");
    setTag(*image1, "Button");
    // The button sample is 40 pixels narrower than a row, and its caption sits 4 pixels in from
    // each side and 2 from top and bottom.
    image1->setGeometry(rowRect(1).adjusted(0, 0, -40, 0));
    image1->setPicture(cache.picture(CacheElement::ButtonUp));
    auto* buttonLabel = new QLabel("Button Text Color", picControls_);
    buttonLabel->setObjectName("lblButtonLabelColor");
    setTag(*buttonLabel, "ButtonLabel");
    buttonLabel->setAlignment(Qt::AlignCenter);
    buttonLabel->setGeometry(image1->geometry().adjusted(4, 2, -4, -2));
    // MouseMode::None keeps the sample's released look. The caption label is the PictureButton's
    // QObject parent and so owns it.
    new PictureButton(*buttonLabel, *image1, PictureButton::MouseMode::None, look().skins.state(), cache);
    for (QWidget* control : {static_cast<QWidget*>(image1), static_cast<QWidget*>(buttonLabel)})
        onClick(*control, *this, [this] { chooseTarget(markOf(ColourTarget::ButtonLabel)); });

    auto addTextBox = [&](const QString& name, const QString& text, ColourTarget target) {
        auto* box = new QLineEdit(text, picControls_);
        box->setObjectName(name);
        box->setGeometry(rowRect(markOf(target)));
        // A click on a text box selects its target, like a click on the other samples.
        onClick(*box, *this, [this, target] { chooseTarget(markOf(target)); });
    };
    addTextBox("txtTextBoxBackGroundColor", "Textbox Background Color", ColourTarget::TextboxBackgroundColor);
    addTextBox("txtTextBoxForeGroundColor", "Textbox Foreground Color", ColourTarget::TextboxForegroundColor);

    lstListBoxBackGroundColor_ = new QComboBox(picControls_);
    lstListBoxBackGroundColor_->setObjectName("lstListBoxBackGroundColor");
    lstListBoxBackGroundColor_->addItem("Listbox Background Color");
    lstListBoxBackGroundColor_->setGeometry(rowRect(markOf(ColourTarget::ListboxBackgroundColor)));
    // The list and the skin combo select their targets on focus, through eventFilter, rather than
    // through a click tracker.
    lstListBoxBackGroundColor_->installEventFilter(this);

    cboSkinSchemes_ = new QComboBox(picControls_);
    cboSkinSchemes_->setObjectName("cboSkinSchemes");
    cboSkinSchemes_->setGeometry(rowRect(markOf(ColourTarget::SkinSchemes)));
    cboSkinSchemes_->installEventFilter(this);
    // textActivated is emitted only for a user's choice, not for setCurrentIndex, so restoring the
    // list in chooseSkin does not call back.
    connect(cboSkinSchemes_, &QComboBox::textActivated, this, &ColorsWindow::chooseSkin);
}

void ColorsWindow::buildOtherSettings() {
    const PictureCache& cache = look().pictures;
    PicOthers_ = new PictureBox(this);
    PicOthers_->setObjectName("PicOthers");
    PicOthers_->setGeometry(pixels(3840, 810, 7995, 6495));
    QWidget& panel = *PicOthers_;

    addLabel(panel, "Label4", "IDMS REPORT FILE ", {16, 12, 300, 18});
    ReportLocation_ = addLabel(panel, "ReportLocation", "REPORT FILE HAS NOT BEEN SET", {16, 32, 400, 18});
    ReportLocation_->setToolTip("Current IDMS report in the system");
    addLabel(panel, "Label2", "VISIO FOLDER LOCATION", {16, 66, 300, 18});
    VisioLocation_ = addLabel(panel, "VisioLocation", "VISIO FOLDER LOCATION HAS NOT BEEN SET", {16, 86, 400, 18});
    VisioLocation_->setToolTip("Visio Files saved here");

    addLabel(panel, "Label3", "VISIO COLOR DIAGRAMS", {16, 122, 300, 18});
    imgVisioSet_ =
        addImage(panel, "imgVisioSet", "Click here to set visio color", {16, 144}, cache.picture(CacheElement::CheckOff));
    onClick(*imgVisioSet_, *this, [this] { toggleDiagramColour(); });
    addLabel(panel, "Label1", "Draw Diagram in random Colors", {36, 142, 300, 18});

    addLabel(panel, "Label6", "START-UP FORM", {16, 176, 300, 18});
    cboStartUpForm_ = new QComboBox(&panel);
    cboStartUpForm_->setObjectName("cboStartUpForm");
    cboStartUpForm_->setToolTip("Select Start up form");
    cboStartUpForm_->setGeometry(16, 196, 200, 22);
    connect(cboStartUpForm_, &QComboBox::textActivated, this, &ColorsWindow::chooseStartUpForm);

    addLabel(panel, "Label5", "VISIO BACKGROUND IMAGE", {16, 236, 180, 18});
    lblbackground_ = addLabel(panel, "lblbackground", "", {200, 236, 300, 18});
    picBackground_ = new PictureBox(&panel);
    picBackground_->setObjectName("picBackground");
    picBackground_->setToolTip("Select Visio background image");
    picBackground_->setGeometry(pixels(240, 4200, 7515, 1605));
    for (int i = 0; i < static_cast<int>(imgBackSelected_.size()); ++i) {
        const MarkPlace place = backgroundMarkPlace(i);
        auto* mark = addImage(*picBackground_, QString("imgBackSelected_%1").arg(i),
                              "Click on these radio buttons to select visio background",
                              {twipsToPixels(place.left), twipsToPixels(place.top)},
                              cache.picture(CacheElement::RadioOff));
        onClick(*mark, *this, [this, i] { chooseBackground(i); });
        imgBackSelected_[static_cast<std::size_t>(i)] = mark;
    }

    // The SET buttons and the three buttons of the window's foot, placed over the panel.
    const int panelLeft = 3840, panelTop = 810;
    // The report SET button shows no pressed look; the folder SET button shows it on its label
    // only.
    auto& report = addPictureButton("Changerpt", "imgChangerpt", "SET", {panelLeft + 6450, panelTop + 420, 1425, 345},
                                    PictureButton::MouseMode::None, verdanaFont(8.25, true));
    connect(&report, &PictureButton::clicked, this, &ColorsWindow::changerptfile);
    auto& visio = addPictureButton("ChangeVisio", "imgChangeVisio", "SET", {panelLeft + 6450, panelTop + 1230, 1425, 345},
                                   PictureButton::MouseMode::Label, verdanaFont(8.25, true));
    connect(&visio, &PictureButton::clicked, this, &ColorsWindow::changevisiolocation);

    const QFont own = font();
    const int foot = panelTop + 6000;
    auto& more = addPictureButton("lblWindowsColors", "imgWindowsColors", "More Colors",
                                  {panelLeft + 3000, foot, 1425, 345}, PictureButton::MouseMode::LabelAndPicture, own);
    more.caption().setToolTip("Click here to go to the Windows Colors screen");
    connect(&more, &PictureButton::clicked, this, &ColorsWindow::MoreColors);
    apply_ = &addPictureButton("lblApply", "imgApply", "Apply", {panelLeft + 4650, foot, 1425, 345},
                               PictureButton::MouseMode::LabelAndPicture, own);
    apply_->caption().setToolTip("Click here to apply your color changes and leave the window open");
    connect(apply_, &PictureButton::clicked, this, [this] { SaveChanges(); });
    save_ = &addPictureButton("lblSave", "imgSave", "OK", {panelLeft + 6300, foot, 1425, 345},
                              PictureButton::MouseMode::LabelAndPicture, sansSerifFont(9.75, true));
    save_->caption().setToolTip("Click here to apply your changes and close this window");
    // Queued: the click's own handling ends before the window goes.
    connect(
        save_, &PictureButton::clicked, this, [this] { if (SaveChanges()) unload(); }, Qt::QueuedConnection);
}

void ColorsWindow::Form_Load(QMdiArea& area) {
    // loading_ stays set until the end, so the list selections and the background choice made here
    // do not count as changes.
    loading_ = true;
    // The values the preview starts from, as the skin file gives them.
    const SkinState& scheme = look().skins.state();
    // The six skin colours, in the same order as current() lists the shown ones, are passed with
    // them to coloursToStore.
    loaded_ = {scheme.LabelForeColor,   scheme.TitleColor,       scheme.ButtonForeColor,
               scheme.TextBoxBackColor, scheme.TextBoxForeColor, scheme.ListBoxBackColor};
    load(area);
    // Without a scheme list the skin combo stays disabled.
    if (!LoadAllSkinSchemes()) cboSkinSchemes_->setEnabled(false);
    cboStartUpForm_->clear();
    for (const char* name : kStartUpForms) cboStartUpForm_->addItem(name);
    target_ = ColourTarget::Label;

    backgroundIndex_ = 0;
    // A failure partway through keeps whatever was set before it; if the read itself fails, labels
    // keep their default text and the background index stays 0.
    try {
        const StoredSettings stored = readStoredSettings(services_.schemaConnection);
        if (stored.ReportLocation) ReportLocation_->setText(QString::fromStdString(*stored.ReportLocation));
        if (stored.VisioLocation) VisioLocation_->setText(QString::fromStdString(*stored.VisioLocation));
        diagramColour_ = stored.DiagramColor;
        showCheck(*imgVisioSet_, diagramColour_);
        backgroundIndex_ = stored.BackgroundIndex;
    } catch (const std::exception&) {
        // The window opens with what it has.
    }
    // Runs even after a failure, so the marks show either the stored index or 0.
    chooseBackground(backgroundIndex_);
    try {
        // findText gives -1 for an unknown form, which clears the selection just as a read failure
        // does.
        cboStartUpForm_->setCurrentIndex(
            cboStartUpForm_->findText(QString::fromStdString(services_.settings.getstartupform())));
    } catch (const std::exception&) {
        cboStartUpForm_->setCurrentIndex(-1);
    }
    showTitleSampleOnTheBand();
    // Captions are fitted once all texts, stored locations included, are in place.
    fitCaptions(*this);
    loading_ = false;
}

void ColorsWindow::showTitleSampleOnTheBand() {
    // The sample is found by the object name given in buildColourSection.
    auto* sample = findChild<QLabel*>("lblTitleColor");
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, titleGround());
    sample->setPalette(palette);
}

void ColorsWindow::LoadINISettings() {
    SkinnedWindow::LoadINISettings();
    QPixmap mainBackground;
    // With no frame or no MDI area the panels get a null picture, which PictureBox does not draw.
    if (frame() && frame()->mdiArea()) mainBackground = windowBackground(*frame()->mdiArea()->window());
    picControls_->setPicture(mainBackground);
    PicOthers_->setPicture(mainBackground);
    loadBitmap(*picColorsSquare_, kColorSquareFile);
    loadBitmap(*picColorPalette_, kColorPickerFile);
    loadBitmap(*picBackground_, kVisioBackgroundStripFile);
    // Auto Apply comes from the stored settings; the solid colours always start hidden.
    setChecks({logic_.readAutoApply(), false});
    // Mark 0, the label colour, starts selected.
    chooseTarget(0);
}

void ColorsWindow::loadBitmap(PictureBox& box, std::string_view file) {
    const std::filesystem::path path = findEntry(services_.bitmaps, std::string(file));
    std::error_code ec;
    // A missing file leaves the box's picture as it was; the error code keeps is_regular_file from
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    try {
        box.setPicture(readPictureFile(path));
    } catch (const std::exception&) {
        // An unreadable picture leaves the box as designed.
    }
}

void ColorsWindow::showCheck(QWidget& image, bool ticked) {
    // Only image controls change picture; any other widget is left alone.
    if (auto* control = qobject_cast<ImageControl*>(&image))
        control->setPicture(look().pictures.picture(ticked ? CacheElement::CheckOn : CacheElement::CheckOff));
}

void ColorsWindow::setChecks(const SettingsChecks& checks) {
    autoApply_ = checks.autoApply;
    showCheck(*imgAutoApply_, autoApply_);
    solidColours_ = checks.solidColours;
    showCheck(*imgShowHideSolidColors_, solidColours_);
    lblHideSolidColors_->setText(solidColours_ ? "Hide Solid Colors" : "Show Solid Colors");
    // The square's visibility, the check's picture and the label's text all follow solidColours_.
    picColorsSquare_->setVisible(solidColours_);
}

bool ColorsWindow::LoadAllSkinSchemes() {
    try {
        const auto list = readSkinSchemeList(look().skins.skinsFolder(), look().skins.state());
        if (!list) return false;
        cboSkinSchemes_->clear();
        for (const auto& name : list->names) cboSkinSchemes_->addItem(QString::fromStdString(name));
        // With no selected skin the list has no current item.
        cboSkinSchemes_->setCurrentIndex(list->selected ? static_cast<int>(*list->selected) : -1);
        return true;
    } catch (const std::exception& error) {
        services_.log.WriteToErrorLog(kSettingsWindowName, "LoadAllSkinSchemesError", error.what(), 0, false, "", 0,
                                      services_.ui);
        return false;
    }
}

void ColorsWindow::chooseSkin(const QString& name) {
    // Ignores activations while Form_Load fills the window.
    if (loading_) return;
    const SkinState& state = look().skins.state();
    // Empty when skins are off, which restores no selection.
    const QString current = state.UseSkins ? QString::fromStdString(state.SkinScheme) : QString();
    // Cancelled, or the changes could not be stored: the list shows the old skin again.
    if (!logic_.chooseSkin(name.toStdString(), [this] { return this->current(); }))
        cboSkinSchemes_->setCurrentIndex(current.isEmpty() ? -1 : cboSkinSchemes_->findText(current, Qt::MatchFixedString));
}

void ColorsWindow::chooseStartUpForm(const QString& name) {
    // Ignores activations while Form_Load fills the window.
    if (loading_) return;
    logic_.storeStartUpForm(name.toStdString());
}

void ColorsWindow::chooseTarget(int mark) {
    // Every mark is redrawn, and only the chosen one shows RadioOn.
    for (int i = 0; i < kColourTargetMarks; ++i)
        static_cast<ImageControl*>(imgSelected_[static_cast<std::size_t>(i)])
            ->setPicture(look().pictures.picture(i == mark ? CacheElement::RadioOn : CacheElement::RadioOff));
    // A mark with no target still moves the radio picture but keeps target_.
    if (const auto target = targetOfMark(mark)) target_ = *target;
}

void ColorsWindow::chooseBackground(int index) {
    for (int i = 0; i < static_cast<int>(imgBackSelected_.size()); ++i)
        static_cast<ImageControl*>(imgBackSelected_[static_cast<std::size_t>(i)])
            ->setPicture(look().pictures.picture(i == index ? CacheElement::RadioOn : CacheElement::RadioOff));
    backgroundIndex_ = index;
    // During Form_Load this records the stored choice without counting it as a change.
    if (!loading_) logic_.markChanged();
    // An out-of-range index selects no mark and leaves the label's text as it was.
    if (index >= 0 && index < static_cast<int>(kVisioBackgroundNames.size()))
        lblbackground_->setText(QString::fromUtf8(backgroundNameOf(index).data()));
}

void ColorsWindow::applyColour(const std::vector<ColourChange>& changes, const QColor& colour) {
    for (const ColourChange& change : changes) {
        // Controls are found by object name, so the names from changesOf must match those given in
        // the builders; a name with no control is skipped.
        auto* control = findChild<QWidget*>(QString::fromUtf8(change.control.data(), change.control.size()));
        if (!control) continue;
        if (change.part == ColourPart::Text)
            setTextColour(*control, colour);
        else
            setBackColour(*control, colour);
    }
}

void ColorsWindow::pickAt(PictureBox& from, QPoint point) {
    // Outside the picture there is no colour to take; the pick still counts as a change.
    if (const auto colour = from.pixelAt(point)) applyColour(changesOf(target_, PickSource::PaletteOrSquare), *colour);
    logic_.markChanged();
}

void ColorsWindow::pickReleased() {
    if (autoApply_) SaveChanges();
}

void ColorsWindow::MoreColors() {
    ColourDialog& dialog = services_.dialog;
    // The dialog opens on the current colour of the control that dialogStartOf names for the
    // target, if it names one.
    if (const auto start = dialogStartOf(target_)) {
        if (const auto* control = findChild<QWidget*>(QString::fromUtf8(start->control.data(), start->control.size())))
            dialog.setColor(start->part == ColourPart::Text ? textColourOf(*control) : backColourOf(*control));
    }
    // A cancelled dialog changes nothing.
    if (!dialog.showColor(this)) return;
    applyColour(changesOf(target_, PickSource::ColourDialog), dialog.color());
    // With Auto Apply on, saving replaces marking the change.
    if (autoApply_)
        SaveChanges();
    else
        logic_.markChanged();
}

void ColorsWindow::toggleAutoApply() {
    autoApply_ = !autoApply_;
    showCheck(*imgAutoApply_, autoApply_);
    // Turning Auto Apply on saves what is shown at once; turning it off saves nothing.
    if (autoApply_) SaveChanges();
}

// Keeps Auto Apply and flips the solid colours, which also relabels the check and shows or hides
// the square.
void ColorsWindow::toggleSolidColours() { setChecks({autoApply_, !solidColours_}); }

void ColorsWindow::toggleDiagramColour() {
    // A value that could not be stored leaves the check as it was.
    if (logic_.storeDiagramColour(!diagramColour_)) diagramColour_ = !diagramColour_;
    showCheck(*imgVisioSet_, diagramColour_);
}

void ColorsWindow::changerptfile() {
    // true asks for the report file and false for the diagram folder; with no chooser set, both
    // SET buttons do nothing.
    if (services_.openChooser) services_.openChooser(true);
}

void ColorsWindow::changevisiolocation() {
    if (services_.openChooser) services_.openChooser(false);
}

void ColorsWindow::setReportLocation(const QString& text) { ReportLocation_->setText(text); }
void ColorsWindow::setVisioLocation(const QString& text) { VisioLocation_->setText(text); }

// The colours are read back from the preview controls, so what is stored is what is shown; a
// missing control gives a default Rgb.
SettingsToSave ColorsWindow::current() const {
    auto shown = [this](const char* name, ColourPart part) {
        const auto* control = findChild<QWidget*>(name);
        if (!control) return Rgb{};
        return rgbOf(part == ColourPart::Text ? textColourOf(*control) : backColourOf(*control));
    };
    SettingsToSave values;
    values.colours = coloursToStore({shown("lblLabelColor", ColourPart::Text), shown("lblTitleColor", ColourPart::Text),
                                     shown("lblButtonLabelColor", ColourPart::Text),
                                     shown("txtTextBoxBackGroundColor", ColourPart::Back),
                                     shown("txtTextBoxForeGroundColor", ColourPart::Text),
                                     shown("lstListBoxBackGroundColor", ColourPart::Back)},
                                    loaded_);
    values.BackgroundIndex = backgroundIndex_;
    // No selection stores an empty form name.
    values.startUpForm = cboStartUpForm_->currentIndex() < 0 ? "" : cboStartUpForm_->currentText().toStdString();
    return values;
}

// logic_ decides what is stored, and the result tells OK whether to close.
bool ColorsWindow::SaveChanges() { return logic_.SaveChanges(current()); }

void ColorsWindow::SaveINISettings() { logic_.SaveINISettings(Left(), Top(), autoApply_); }

void ColorsWindow::updateButtons() {
    // Both buttons follow SettingsChanged. The check skips controls already in the right state, so
    // the 500 ms tick changes nothing when nothing changed.
    for (PictureButton* button : {save_, apply_}) {
        const bool enable = logic_.SettingsChanged();
        if (button->picture().isEnabled() == enable) continue;
        button->picture().setEnabled(enable);
        button->caption().setEnabled(enable);
    }
}

bool ColorsWindow::agreeToClose() {
    // A close agreed here is not asked again in closeEvent.
    agreedToClose_ = logic_.mayClose([this] { return current(); });
    return agreedToClose_;
}

void ColorsWindow::closeEvent(QCloseEvent* event) {
    // exchange clears the flag, so an agreement covers only the next close. Without one, mayClose
    // decides, and a refusal keeps the window open.
    if (!std::exchange(agreedToClose_, false) && !logic_.mayClose([this] { return current(); })) {
        event->ignore();
        return;
    }
    // The position and the Auto Apply setting are stored on every accepted close.
    SaveINISettings();
    event->accept();
}

bool ColorsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Focus on the list or the skin combo selects that row's target, as a click does for the
        // other rows.
        if (watched == lstListBoxBackGroundColor_) chooseTarget(markOf(ColourTarget::ListboxBackgroundColor));
        if (watched == cboSkinSchemes_) chooseTarget(markOf(ColourTarget::SkinSchemes));
    }
    // Typed characters select nothing in the skin list.
    if (watched == cboSkinSchemes_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Printable keys are swallowed, so typing cannot change the skin; arrows and other keys
        // with no text still reach the combo.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) return true;
    }
    return SkinnedWindow::eventFilter(watched, event);
}

}  // namespace qm::look
