#pragma once
// frmColors, the settings window: the skin scheme, the six scheme colours
// on a preview (picked from a palette, a solid-colour square or the colour
// dialog), Auto Apply, the drawing background, random diagram colours, the
// start-up window, and the report file and drawing folder through the
// chooser.

#include "look/skin/ColorSettings.h"
#include "look/skin/ColourTargets.h"
#include "look/skin/ReskinTick.h"
#include "look/chrome/SkinnedWindow.h"
#include "core/ClosingConsent.h"

#include <array>
#include <filesystem>
#include <functional>

class QComboBox;
class QLineEdit;
class QTimer;

namespace qm::look {

class ColourDialog;
class PictureBox;

struct ColorsWindowServices {
    const db::Connection& schemaConnection;
    const SettingsStore& settings;
    const LogBook& log;
    UiPort& ui;
    std::filesystem::path localIni;  // the INI folder's Local.Ini, made when first written
    std::filesystem::path bitmaps;   // the program folder's Bitmaps
    ColourDialog& dialog;            // the main window's colour dialog
    // Opens the folder and file chooser; true for the report file, false
    // for the drawing folder.
    std::function<void(bool reportFileMode)> openChooser;
};

class ColorsWindow : public SkinnedWindow, public ClosingConsent {
    Q_OBJECT
public:
    ColorsWindow(LookContext& look, ColorsWindowServices services);

    // Opens the window in the area and runs its whole loading sequence.
    void Form_Load(QMdiArea& area);

    // Stores the preview colours, the background and the start-up window.
    // False when the settings table could not be written (the error was shown).
    bool SaveChanges();
    void changerptfile();
    void changevisiolocation();
    bool LoadAllSkinSchemes();
    void LoadINISettings() override;
    void SaveINISettings();

    // The chooser writes the stored locations here.
    void setReportLocation(const QString& text);
    void setVisioLocation(const QString& text);

    // What the re-skin poll keeps over a reopening.
    SettingsChecks checks() const { return {autoApply_, solidColours_}; }
    void setChecks(const SettingsChecks& checks);

    bool SettingsChanged() const { return logic_.SettingsChanged(); }
    ColourTarget ColorTarget() const { return target_; }
    std::int32_t BackgroundIndex() const { return backgroundIndex_; }
    bool LoadingForm() const { return loading_; }

    // The user's choices, as the controls deliver them.
    void chooseTarget(int mark);
    void chooseBackground(int index);
    void pickAt(PictureBox& from, QPoint point);
    void MoreColors();
    void toggleAutoApply();
    void toggleSolidColours();
    void toggleDiagramColour();
    void chooseSkin(const QString& name);
    void chooseStartUpForm(const QString& name);

    // Asks "Save changes before exiting?" when there are unsaved changes.
    bool agreeToClose() override;
    void stayOpen() override { agreedToClose_ = false; }
    void agreeWithoutAsking() override { agreedToClose_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool agreedToClose_ = false;

    void buildColourSection();
    void buildOtherSettings();
    void showCheck(QWidget& image, bool ticked);
    void applyColour(const std::vector<ColourChange>& changes, const QColor& colour);
    void pickReleased();
    void updateButtons();
    void loadBitmap(PictureBox& box, std::string_view file);
    void showTitleSampleOnTheBand();
    SettingsToSave current() const;

    ColorsWindowServices services_;
    ColorSettings logic_;
    SchemeColours loaded_{};
    ColourTarget target_ = ColourTarget::Label;
    std::int32_t backgroundIndex_ = 0;
    bool loading_ = false;
    bool autoApply_ = false;
    bool solidColours_ = false;
    bool diagramColour_ = false;

    PictureBox* picControls_ = nullptr;
    PictureBox* PicOthers_ = nullptr;
    PictureBox* picColorPalette_ = nullptr;
    PictureBox* picColorsSquare_ = nullptr;
    PictureBox* picBackground_ = nullptr;
    std::array<QWidget*, kColourTargetMarks> imgSelected_{};
    std::array<QWidget*, 18> imgBackSelected_{};
    QWidget* imgAutoApply_ = nullptr;
    QWidget* imgShowHideSolidColors_ = nullptr;
    QWidget* imgVisioSet_ = nullptr;
    QLabel* lblHideSolidColors_ = nullptr;
    QLabel* lblbackground_ = nullptr;
    QLabel* ReportLocation_ = nullptr;
    QLabel* VisioLocation_ = nullptr;
    QComboBox* cboSkinSchemes_ = nullptr;
    QComboBox* cboStartUpForm_ = nullptr;
    QComboBox* lstListBoxBackGroundColor_ = nullptr;
    PictureButton* apply_ = nullptr;
    PictureButton* save_ = nullptr;
    QTimer* Timer1_ = nullptr;
};

}  // namespace qm::look
