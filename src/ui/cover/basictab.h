#pragma once

#include "ui/cover/covertab.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TWindowDialogs;

// "Basic": whether the cover is added, the cover picture and the text direction.
class TBasicTab : public TCoverTab {
    Q_OBJECT
public:
    TBasicTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent = nullptr);

    // Answers Browse.
    void setDialogs(TWindowDialogs *dialogs) { fDialogs = dialogs; }

    void fill() override;

private:
    void coverTyped();
    void browseCover();

    TWindowDialogs *fDialogs = nullptr;
    QCheckBox *chkAddCover;
    QLineEdit *edtCoverImage;
    QRadioButton *rbLeftToRight;
    QRadioButton *rbRightToLeft;
    QCheckBox *chkLockOrientation;
    QRadioButton *rbKeepVertical;
    QRadioButton *rbKeepHorizontal;
    QCheckBox *chkNeedFlipAudio;
};
