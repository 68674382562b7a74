#pragma once
// A picture button: a caption label over a stretched picture. A left press
// shows the pressed picture and caption colour, any release the released
// ones; pictures and colours are read at the moment of the event, so a
// skin or colour change shows at the next press.

#include "look/controls/ButtonLook.h"
#include "look/skin/SkinState.h"

#include <QObject>

class QLabel;

namespace qm::look {

class ImageControl;
class PictureCache;

class PictureButton : public QObject {
    Q_OBJECT
public:
    // Which control answers the mouse with the pressed look; with None
    // the pair keeps its look, and a click on its label still counts.
    enum class MouseMode { Label, LabelAndPicture, None };

    PictureButton(QLabel& caption, ImageControl& picture, MouseMode mode, const SkinState& skin,
                  const PictureCache& pictures);

    QLabel& caption() const { return caption_; }
    ImageControl& picture() const { return picture_; }
    void showLook(ButtonLook look);
    // A disabled button shows its caption greyed and takes no clicks.
    void setEnabled(bool enabled);
    bool isEnabled() const;

signals:
    void clicked();

private:
    void answer(bool press, MouseButton button);

    QLabel& caption_;
    ImageControl& picture_;
    const SkinState& skin_;
    const PictureCache& pictures_;
};

}  // namespace qm::look
